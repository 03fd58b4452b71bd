#pragma once
// Timed sequences as C++20 coroutines, resumed by the main loop:
//
//   Sequence Component::FadeSequence() {
//     co_await Wait(0.25);            // game seconds (scaled by the time scale)
//     co_await WaitRealtime(0.05);    // real seconds
//     co_await NextFrame();
//     co_await WaitUntil([&] { return done; });
//     co_await OtherSequence();       // runs the nested sequence to its end
//     co_await EndOfFrame();
//   }
//
// A wait of d seconds resumes in the first frame whose accumulated frame time since
// the wait began reaches d: at 0.1 s frames a 0.25 s wait started in frame 0 resumes
// in frame 3. A sequence is owned by the component that started it.
//
// With g++ 12, a lambda that captures something with a destructor (a Ref, a string)
// and is written inside the co_await expression is destroyed twice; name the awaiter
// first (`engine::WaitUntil ready([ref] {...}); co_await ready;`).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Component;
class Sequence;

namespace detail {

enum class WaitKind : uint8_t { None, GameTime, RealTime, NextFrame, Until, EndOfFrame, Other };

struct SequenceRoot;

struct SequencePromise {
  SequenceRoot* root = nullptr;
  std::coroutine_handle<SequencePromise> parent;

  // Frames come from the recycled pool: worms, pecks and effects start the same sequences all
  // game long, and a steady frame must not reach the heap.
  static void* operator new(std::size_t size);
  static void operator delete(void* frame, std::size_t size) noexcept;

  Sequence get_return_object() noexcept;
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<SequencePromise> h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept;
};

using SequenceCoroutine = std::coroutine_handle<SequencePromise>;

// The bookkeeping of one started sequence: its outermost frame, the innermost
// frame that is waiting, and what it waits for.
struct SequenceRoot {
  SequenceCoroutine top;
  SequenceCoroutine leaf;
  Component* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double remaining = 0;    // seconds left for time waits
  int64_t waitFrame = 0;   // the frame the wait began in; it is not ticked in that frame
  bool untilValue = true;  // Until: resume when predicate() == untilValue
  std::function<bool()> predicate;
  std::weak_ptr<SequenceRoot> other;
  bool done = false;
  bool running = false;
  bool stopRequested = false;

  ~SequenceRoot();
  void Destroy();
};

void BeginWait(SequenceCoroutine h, WaitKind kind);

}  // namespace detail

// The return type of a sequence coroutine. Moving it into StartSequence runs it;
// co_await-ing it inside another sequence runs it nested.
class [[nodiscard]] Sequence {
 public:
  using promise_type = detail::SequencePromise;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  struct Awaiter {
    detail::SequenceCoroutine child;
    bool await_ready() const noexcept { return !child || child.done(); }
    std::coroutine_handle<> await_suspend(detail::SequenceCoroutine parent) noexcept;
    void await_resume() noexcept {}
  };
  // Runs the nested sequence now; the caller goes on when it has ended.
  Awaiter operator co_await() & noexcept { return {handle_}; }
  Awaiter operator co_await() && noexcept { return {handle_}; }

  detail::SequenceCoroutine Release() { return std::exchange(handle_, {}); }

 private:
  friend struct detail::SequencePromise;
  explicit Sequence(detail::SequenceCoroutine h) : handle_(h) {}
  detail::SequenceCoroutine handle_;
};

// A handle to a started sequence: stop it, ask whether it still runs. It reads
// as not running once the sequence ended, was stopped or its owner went away.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<detail::SequenceRoot> root) : root_(std::move(root)) {}
  bool IsRunning() const;
  void Stop();

 private:
  friend struct WaitFor;
  std::weak_ptr<detail::SequenceRoot> root_;
};

// One slot for a sequence that must never run twice at once: starting puts the
// new run in place of the old one.
class SequenceSlot {
 public:
  void Start(Component& owner, Sequence sequence);
  void Stop() { handle_.Stop(); }
  bool IsRunning() const { return handle_.IsRunning(); }
  const SequenceHandle& handle() const { return handle_; }

 private:
  SequenceHandle handle_;
};

// ---- awaitables --------------------------------------------------------------

struct Wait {
  explicit Wait(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::SequenceCoroutine h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitRealtime {
  explicit WaitRealtime(double seconds) : seconds(seconds) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::SequenceCoroutine h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::SequenceCoroutine h) const noexcept;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::SequenceCoroutine h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes in the first frame (after this one) in which the condition holds.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::SequenceCoroutine h) noexcept;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  explicit WaitWhile(std::function<bool()> condition) : condition(std::move(condition)) {}
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(detail::SequenceCoroutine h) noexcept;
  void await_resume() const noexcept {}
};

// Resumes once another started sequence has ended (at once if it is not running).
struct WaitFor {
  explicit WaitFor(const SequenceHandle& handle) : other(handle.root_) {}
  std::weak_ptr<detail::SequenceRoot> other;
  bool await_ready() const noexcept;
  void await_suspend(detail::SequenceCoroutine h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
