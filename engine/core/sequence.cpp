/*
 * Implements suspending, nesting and stopping of coroutine sequences. Each awaitable writes what
 * it waits for into the shared SequenceRoot, whose leaf names the innermost frame. A nested
 * sequence borrows its parent's root and hands control back when it ends. Handles hold the root
 * weakly, so one whose root is gone reads as not running.
 */
#include "engine/core/sequence.h"

#include "engine/core/engine.h"
#include "engine/core/frame_pool.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

#include <cstdlib>

namespace engine {
namespace detail {

void* SequencePromise::operator new(std::size_t size) { return frame_pool::Allocate(size); }

void SequencePromise::operator delete(void* frame, std::size_t size) noexcept {
  frame_pool::Free(frame, size);
}

Sequence SequencePromise::get_return_object() noexcept {
  return Sequence(SequenceCoroutine::from_promise(*this));
}

// The ended frame stays suspended here until it is destroyed. A nested one makes its parent the
// leaf and resumes it directly; the outermost marks the root done, and the no-op handle returns
// control to whoever resumed the sequence.
std::coroutine_handle<> SequencePromise::FinalAwaiter::await_suspend(SequenceCoroutine h) noexcept {
  SequencePromise& p = h.promise();
  if (p.parent) {
    p.root->leaf = p.parent;
    return p.parent;
  }
  if (p.root) {
    p.root->done = true;
    p.root->wait = WaitKind::None;
  }
  return std::noop_coroutine();
}

void SequencePromise::unhandled_exception() noexcept {
  Log::Error("a sequence threw an exception; sequences must not throw");
  std::abort();
}

SequenceRoot::~SequenceRoot() { Destroy(); }

void SequenceRoot::Destroy() {
  done = true;
  wait = WaitKind::None;
  predicate = nullptr;
  // top is emptied before destroy() runs, so a destructor in the dying frame that leads back here
  // finds nothing to destroy twice.
  if (top) {
    // Destroying the outermost frame destroys the nested ones it holds.
    std::exchange(top, {}).destroy();
  }
  leaf = {};
}

void BeginWait(SequenceCoroutine h, WaitKind kind) {
  SequenceRoot* root = h.promise().root;
  assert(root && "a sequence must be started with StartSequence before it can wait");
  root->leaf = h;
  root->wait = kind;
  // Between frames (start-up code, tests) a wait belongs to the frame just ended,
  // so the next frame already counts towards it.
  const Engine& engine = Engine::Current();
  // At frameCount 7, a wait begun inside the frame stores 7, one begun between frames stores 6.
  root->waitFrame = static_cast<int64_t>(engine.frameCount()) - (engine.inFrame() ? 0 : 1);
}

}  // namespace detail

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// The child is still suspended at its start, and returning its handle runs it at once in the
// parent's place. It needs the root first, because its own first wait reads it.
std::coroutine_handle<> Sequence::Awaiter::await_suspend(detail::SequenceCoroutine parent) noexcept {
  detail::SequencePromise& p = child.promise();
  p.root = parent.promise().root;
  p.parent = parent;
  p.root->leaf = child;
  return child;
}

bool SequenceHandle::IsRunning() const {
  auto root = root_.lock();
  return root && !root->done;
}

void SequenceHandle::Stop() {
  auto root = root_.lock();
  if (!root || root->done) return;
  root->stopRequested = true;
  if (!root->running) root->Destroy();  // a running one is destroyed as soon as it suspends
}

void SequenceSlot::Start(Component& owner, Sequence sequence) {
  handle_.Stop();
  handle_ = owner.StartSequence(std::move(sequence));
}

void Wait::await_suspend(detail::SequenceCoroutine h) const noexcept {
  detail::BeginWait(h, detail::WaitKind::GameTime);
  h.promise().root->remaining = seconds;
}

void WaitRealtime::await_suspend(detail::SequenceCoroutine h) const noexcept {
  detail::BeginWait(h, detail::WaitKind::RealTime);
  h.promise().root->remaining = seconds;
}

void NextFrame::await_suspend(detail::SequenceCoroutine h) const noexcept {
  detail::BeginWait(h, detail::WaitKind::NextFrame);
}

void EndOfFrame::await_suspend(detail::SequenceCoroutine h) const noexcept {
  detail::BeginWait(h, detail::WaitKind::EndOfFrame);
}

void WaitUntil::await_suspend(detail::SequenceCoroutine h) noexcept {
  detail::BeginWait(h, detail::WaitKind::Until);
  h.promise().root->predicate = std::move(condition);
  h.promise().root->untilValue = true;
}

void WaitWhile::await_suspend(detail::SequenceCoroutine h) noexcept {
  // Shares the Until kind with WaitUntil; the false untilValue makes it resume once the condition
  // turns false.
  detail::BeginWait(h, detail::WaitKind::Until);
  h.promise().root->predicate = std::move(condition);
  h.promise().root->untilValue = false;
}

// An expired root counts as ended, so waiting on a default handle goes straight on.
bool WaitFor::await_ready() const noexcept {
  auto root = other.lock();
  return !root || root->done;
}

void WaitFor::await_suspend(detail::SequenceCoroutine h) noexcept {
  detail::BeginWait(h, detail::WaitKind::Other);
  h.promise().root->other = other;
}

}  // namespace engine
