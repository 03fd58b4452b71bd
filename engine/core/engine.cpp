#include "engine/core/engine.h"

#include "engine/core/frame_pool.h"
#include "engine/core/log.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cassert>
#include <chrono>

namespace engine {
namespace {

Engine* g_current = nullptr;

// The clock's zero is arbitrary but it never runs backwards, so AdvanceTime uses the difference
// between two readings.
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  assert(!g_current && "only one Engine may exist at a time");
  g_current = this;
}

Engine::~Engine() {
  // Sequences first: their frames may hold pointers into components.
  for (auto& s : sequences_) s->Destroy();
  sequences_.clear();
  for (const auto& o : objects_) {
    // Roots are enough, as DestroyTreeNow goes down to the children itself.
    if (!o->transform().parent() && !o->dead_) DestroyTreeNow(o.get());
  }
  // These lists hold plain pointers into what objects_ owns, so objects_ is emptied after them.
  components_.clear();
  updating_.clear();
  lateUpdating_.clear();
  fixedUpdating_.clear();
  startQueue_.clear();
  objects_.clear();
  // Cleared last, because the callbacks above may still call Engine::Current().
  g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no Engine exists; create one before using scene objects");
  return *g_current;
}

bool Engine::HasCurrent() { return g_current != nullptr; }

void Engine::SetScreenSize(int width, int height) {
  options_.screenWidth = std::max(1, width);
  options_.screenHeight = std::max(1, height);
}

// ---- the loop ---------------------------------------------------------------

void Engine::Step() {
  inFrame_ = true;
  walked_ = 0;
  RunHooks(FramePhase::BeforeInput);
  input_.BeginFrame();
  RunHooks(FramePhase::AfterInput);
  AdvanceTime();
  RunStarts();
  RunPhysics();
  RunStep(updating_, Component::kSkipUpdate, &Component::Update);
  TickSequences(false);
  RunStep(lateUpdating_, Component::kSkipLateUpdate, &Component::LateUpdate);
  RunHooks(FramePhase::Late);
  RunHooks(FramePhase::Render);
  // Placed after rendering and before Sweep: code resumed here can still reach objects destroyed
  // this frame, and a scene it asks for loads in this same frame.
  TickSequences(true);
  RunHooks(FramePhase::EndOfFrame);
  Sweep();
  DoSceneLoad();
  walkedLastFrame_ = walked_;
  inFrame_ = false;
  // Counted at the very end, so frameCount() is 0 throughout the first Step.
  ++frameCount_;
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !quit_; ++i) Step();
}

bool Engine::RunOneFrame(Platform& platform) {
  // Events are pumped before the step so that BeginFrame can apply them in it. After a Quit()
  // during the step, that frame is still presented and the next call returns false.
  if (quit_ || !platform.PumpEvents(*this)) return false;
  Step();
  platform.EndFrame(*this);
  return true;
}

#if defined(__EMSCRIPTEN__)
namespace {

struct BrowserLoop {
  Engine* engine;
  Platform* platform;
  int64_t maxFrames;
  int64_t frames = 0;
};

void BrowserFrame(void* arg) {
  auto* loop = static_cast<BrowserLoop*>(arg);
  const bool more = loop->engine->RunOneFrame(*loop->platform) &&
                    (loop->maxFrames <= 0 || ++loop->frames < loop->maxFrames);
  if (!more) {
    emscripten_cancel_main_loop();
    // The page decides what a stopped game shows (a still canvas would look like a hang).
    EM_ASM({
      if (Module['onLoopEnded']) Module['onLoopEnded']();
    });
  }
}

}  // namespace

// A page's script must return for the browser to draw and deliver input, so the browser calls
// one frame at a time (at its display rate) instead. This never returns: the caller's stack,
// with everything the loop uses, stays as it is for the page's lifetime.
void Engine::Run(Platform& platform, int64_t maxFrames) {
  // Static because the browser keeps passing its address to BrowserFrame.
  static BrowserLoop loop{this, &platform, maxFrames};
  emscripten_set_main_loop_arg(&BrowserFrame, &loop, 0, /*simulate_infinite_loop=*/1);
}
#else
void Engine::Run(Platform& platform, int64_t maxFrames) {
  for (int64_t n = 0; (maxFrames <= 0 || n < maxFrames) && RunOneFrame(platform); ++n) {
  }
}
#endif

// Moves three clocks. After a 0.25 s stall with maxDeltaTime 0.1 and a time scale of 0.5,
// realtime_ gains 0.25, unscaledTime_ 0.1 and time_ 0.05.
void Engine::AdvanceTime() {
  double real;
  if (options_.fixedDeltaTime > 0) {
    real = options_.fixedDeltaTime;
  } else {
    const double now = SteadySeconds();
    // The first measured frame has no earlier reading and counts as zero seconds.
    real = lastRealSeconds_ < 0 ? 0.0 : now - lastRealSeconds_;
    lastRealSeconds_ = now;
  }
  realtime_ += real;
  // A fixed step is clamped as well: 0.5 with a maximum of 0.1 advances the game by 0.1.
  const double clamped = std::min(real, options_.maxDeltaTime);
  unscaledDeltaTime_ = static_cast<float>(clamped);
  deltaTime_ = static_cast<float>(clamped * timeScale_);
  unscaledTime_ += clamped;
  time_ += clamped * timeScale_;
}

// Listing follows Start directly, so a component's first Update comes in the same frame as its
// Start and not before it.
void Engine::RunStarts() {
  if (startQueue_.empty()) return;
  // Starts queued by these starts wait for the next frame.
  starting_.swap(startQueue_);
  for (Component* c : starting_) {
    c->startQueued_ = false;
    // The component's state may have changed since it was queued. One skipped for being disabled
    // has startQueued_ cleared already, so enabling it again queues it anew.
    if (c->dead_ || c->started_ || c->isDestroying() || !c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->Start();
    // Start itself may have disabled or destroyed the component, so its state is checked again.
    if (!c->dead_ && !c->isDestroying() && c->isActiveAndEnabled()) List(c);
  }
  starting_.clear();
}

void Engine::RunPhysics() {
  if (options_.physicsStep <= 0) return;
  // With nothing that steps with physics the steps are only counted off, not run: the clock
  // of the steps keeps its phase for whatever joins later.
  const bool idle = physicsHooks_ == 0 && fixedUpdating_.empty();
  // The scaled delta feeds the steps, so a time scale of 0 halts physics too.
  physicsAccumulator_ += deltaTime_;
  // At most five steps a frame: a slow frame must not snowball into slower ones.
  int steps = 0;
  // The tolerance absorbs rounding: 0.02 stored as a float is about 4.5e-10 below the double, and
  // a first frame of that length still gets its step.
  while (physicsAccumulator_ >= options_.physicsStep - 1e-9 && steps < 5) {
    physicsAccumulator_ -= options_.physicsStep;
    ++steps;
    if (idle) continue;
    RunHooks(FramePhase::Physics);
    RunStep(fixedUpdating_, Component::kSkipFixedUpdate, &Component::FixedUpdate);
  }
  // Drops the backlog at the cap: with a step of 0.02, a delta of 0.2 runs five steps and the
  // remaining 0.1 is discarded.
  if (steps == 5) physicsAccumulator_ = 0;
}

// Calls one per-frame step on every component in `list`. A component whose class turns out
// not to have the step leaves the list, so steady frames only visit components that do work.
void Engine::RunStep(std::vector<Component*>& list, uint8_t skipFlag, void (Component::*step)()) {
  // Tells List and Unlist which list is being walked, so they can correct walkAt_ when they change
  // it.
  walking_ = &list;
  bool prune = false;
  for (walkAt_ = 0; walkAt_ < static_cast<std::ptrdiff_t>(list.size());
       ++walkAt_) {  // the step may change the list
    Component* c = list[static_cast<size_t>(walkAt_)];
    ++walked_;
    if (c->dead_) continue;
    (c->*step)();
    if (c->skip_ & skipFlag) prune = true;
  }
  walking_ = nullptr;
  // Erasing waits until the walk is over, so no index shifts under the loop. The flag stays in
  // skip_, which keeps List from taking the component back.
  if (prune) {
    std::erase_if(list, [skipFlag](Component* c) {
      if ((c->skip_ & skipFlag) == 0) return false;
      c->listed_ &= static_cast<uint8_t>(~skipFlag);
      return true;
    });
  }
}

namespace {

struct StepList {
  std::vector<Component*>* list;
  uint8_t flag;
};

// Ids rise in creation order, so a list sorted by id is in that order and can be searched by
// halves.
bool ById(const Component* a, uint64_t id) { return a->instanceId() < id; }

}  // namespace

void Engine::List(Component* c) {
  const StepList lists[] = {{&updating_, Component::kSkipUpdate},
                            {&lateUpdating_, Component::kSkipLateUpdate},
                            {&fixedUpdating_, Component::kSkipFixedUpdate}};
  for (const auto& [list, flag] : lists) {
    // Passes over steps the class lacks and lists already joined, so a repeated call changes
    // nothing.
    if ((c->skip_ | c->listed_) & flag) continue;
    const auto at = std::lower_bound(list->begin(), list->end(), c->instanceId(), ById);
    const std::ptrdiff_t index = at - list->begin();
    // With the walker at 3, an insert at 1 pushes the current component to 4 and walkAt_ follows,
    // so it does not run twice; the newcomer waits for the next walk. One inserted after the
    // walker is still visited in this walk.
    list->insert(at, c);
    c->listed_ |= flag;
    // Joining ahead of the walker: the walker's place moves with what it was on.
    if (list == walking_ && index <= walkAt_) ++walkAt_;
  }
}

void Engine::Unlist(Component* c) {
  const StepList lists[] = {{&updating_, Component::kSkipUpdate},
                            {&lateUpdating_, Component::kSkipLateUpdate},
                            {&fixedUpdating_, Component::kSkipFixedUpdate}};
  for (const auto& [list, flag] : lists) {
    if ((c->listed_ & flag) == 0) continue;
    const auto at = std::lower_bound(list->begin(), list->end(), c->instanceId(), ById);
    if (at == list->end() || *at != c) continue;
    const std::ptrdiff_t index = at - list->begin();
    // If the walker is at 0 and that entry leaves, walkAt_ becomes -1 and the loop's increment
    // returns it to 0, where the next component now sits.
    list->erase(at);
    c->listed_ &= static_cast<uint8_t>(~flag);
    // Leaving at or before the walker: it steps back so that it does not skip the next one.
    if (list == walking_ && index <= walkAt_) --walkAt_;
  }
}

// Besides answering, this counts timed waits down, so asking twice in one regular pass would
// shorten them.
bool Engine::SequenceReady(detail::SequenceRoot& root, bool endOfFrame) const {
  using detail::WaitKind;
  // Resuming a coroutine that is not suspended is undefined, hence the check on running.
  if (root.done || root.running) return false;
  if (endOfFrame) return root.wait == WaitKind::EndOfFrame;
  // Counting starts once the frame number has passed waitFrame: with waitFrame 7, a timed wait
  // first loses a delta in frame 8.
  if (root.wait == WaitKind::EndOfFrame || static_cast<int64_t>(frameCount_) <= root.waitFrame) return false;
  switch (root.wait) {
    case WaitKind::GameTime:
      root.remaining -= deltaTime_;
      return root.remaining <= 1e-7;
    case WaitKind::RealTime:
      // Goes on at a time scale of 0, where GameTime stands still, but takes off at most
      // maxDeltaTime a frame.
      root.remaining -= unscaledDeltaTime_;
      return root.remaining <= 1e-7;
    case WaitKind::NextFrame:
    case WaitKind::None:
      return true;
    case WaitKind::Until:
      return !root.predicate || root.predicate() == root.untilValue;
    case WaitKind::Other: {
      auto other = root.other.lock();
      // A sequence that no longer exists counts as finished, so nothing waits on it forever.
      return !other || other->done;
    }
    case WaitKind::EndOfFrame:
      return false;
  }
  return false;
}

void Engine::TickSequences(bool endOfFrame) {
  // Sequences started while this pass runs wait for the next frame.
  const size_t count = sequences_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!SequenceReady(*sequences_[i], endOfFrame)) continue;
    // Held while it runs: the sequence may start others, which can move the list.
    std::shared_ptr<detail::SequenceRoot> root = sequences_[i];
    // Cleared before resuming, so that a wait set by the resumed code is not wiped out afterwards.
    root->wait = detail::WaitKind::None;
    root->predicate = nullptr;
    root->running = true;
    root->leaf.resume();
    root->running = false;
    // Acted on once resume has returned, since a coroutine's frame must not be destroyed while it
    // executes.
    if (root->stopRequested) root->Destroy();
  }
  // Finished roots leave after the loop, which keeps the indexes below count valid.
  std::erase_if(sequences_, [](const auto& r) { return r->done; });
}

// The first stretch runs inside this call. The root is listed before it runs, so sequences it
// starts come after it in the resume order.
void Engine::StartSequenceRoot(const std::shared_ptr<detail::SequenceRoot>& root) {
  sequences_.push_back(root);
  root->running = true;
  root->top.resume();
  root->running = false;
  if (root->stopRequested) root->Destroy();
}

// Finished roots can stay listed until TickSequences removes them, so they are left out here.
size_t Engine::liveSequenceCount() const {
  return static_cast<size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](const auto& r) { return !r->done; }));
}

// ---- hooks ------------------------------------------------------------------

Engine::HookId Engine::AddHook(FramePhase phase, std::function<void()> hook) {
  hooks_.push_back({nextHook_, phase, std::move(hook)});
  // RunPhysics reads this count to decide whether it is idle, so RemoveHook has to lower it again.
  if (phase == FramePhase::Physics) ++physicsHooks_;
  return nextHook_++;
}

void Engine::RemoveHook(HookId id) {
  std::erase_if(hooks_, [this, id](const Hook& h) {
    if (h.id != id) return false;
    if (h.phase == FramePhase::Physics) --physicsHooks_;
    return true;
  });
}

// Hooks of one phase run in the order they were added.
void Engine::RunHooks(FramePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase == phase) hooks_[i].fn();
  }
}

// ---- objects and lifecycle ----------------------------------------------------

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* o = owned.get();
  o->id_ = nextId_++;
  objects_.push_back(std::move(owned));
  if (parent) {
    o->transform_.parent_ = parent;
    Transform::Moved();
    if (parent->children_.capacity() == 0) parent->children_.reserve(frame_pool::kFirstRoom<Transform*>);
    parent->children_.push_back(&o->transform_);
    o->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  }
  return o;
}

void Engine::ComponentAdded(Component* c) {
  c->id_ = nextId_++;
  components_.push_back(c);
  // Added to an object already gone: it never falls on its own, so the next sweep looks at
  // every component.
  if (c->gameObject_->dead_) partOnFallen_ = true;
  if (constructionDepth_ > 0) {
    c->pending_ = true;
    pendingConstruction_.push_back(c);
    return;
  }
  ActivateComponent(c);
}

// Takes a component as far as its state allows. Each stage sets its flag before its callback, so a
// callback that leads back here does not run the stage twice.
void Engine::ActivateComponent(Component* c) {
  if (c->pending_ || c->dead_ || c->isDestroying() || !c->gameObject_->activeInHierarchy()) return;
  // Does not look at enabled_: a disabled component on an active object still gets its Awake.
  if (!c->awoken_) {
    c->awoken_ = true;
    c->Awake();
    // Awake may have destroyed the component or deactivated its object, and OnEnable must not
    // follow then.
    if (c->isDestroying() || !c->gameObject_->activeInHierarchy()) return;
  }
  if (c->enabled_ && !c->enableCalled_) {
    c->enableCalled_ = true;
    c->OnEnable();
    QueueStart(c);
    // A component that had its Start earlier returns to the lists at once; a new one waits for
    // RunStarts.
    if (c->started_ && c->enableCalled_ && !c->isDestroying()) List(c);
  }
}

void Engine::DeactivateComponent(Component* c, bool stopSequences) {
  Unlist(c);
  if (c->enableCalled_) {
    // Cleared before the callback, so each OnEnable is matched by one OnDisable even if OnDisable
    // leads back here.
    c->enableCalled_ = false;
    c->OnDisable();
  }
  if (stopSequences) c->StopAllSequences();
}

void Engine::QueueStart(Component* c) {
  if (c->started_ || c->startQueued_) return;
  c->startQueued_ = true;
  startQueue_.push_back(c);
}

// Children switched off themselves are passed over with everything below them. ActivateComponent
// tests activeInHierarchy(), so those flags must be up to date before this call.
void Engine::ActivateTree(GameObject* o) {
  // Index loops: a callback may add components or children as we go.
  for (size_t i = 0; i < o->components_.size(); ++i) ActivateComponent(o->components_[i].get());
  for (size_t i = 0; i < o->transform_.children_.size(); ++i) {
    GameObject* child = o->transform_.children_[i]->gameObject();
    if (child->activeSelf_) ActivateTree(child);
  }
}

void Engine::DeactivateTree(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) DeactivateComponent(o->components_[i].get(), true);
  for (size_t i = 0; i < o->transform_.children_.size(); ++i) {
    GameObject* child = o->transform_.children_[i]->gameObject();
    if (child->activeSelf_) DeactivateTree(child);
  }
}

Engine::ConstructionScope::ConstructionScope() { ++Engine::Current().constructionDepth_; }

Engine::ConstructionScope::~ConstructionScope() {
  Engine& e = Engine::Current();
  // Inner scopes only count; closing the outermost one releases the waiting components.
  if (--e.constructionDepth_ == 0) e.EndConstruction();
}

void Engine::EndConstruction() {
  // Awake and OnEnable in the order the components were added. The list's room is kept for the
  // next build (a level's thousands of components); an Awake that builds more in a scope of its
  // own meanwhile gets a list of its own.
  std::vector<Component*> pending;
  pending.swap(spareConstruction_);
  pending.swap(pendingConstruction_);
  for (Component* c : pending) c->pending_ = false;
  for (Component* c : pending) ActivateComponent(c);
  pending.clear();
  if (pending.capacity() > spareConstruction_.capacity()) spareConstruction_.swap(pending);
}

// Children are queued ahead of their parent, so Sweep destroys from the leaves up and finds them
// dead when the parent's turn comes. A second call on the same object does nothing.
void Engine::MarkDestroy(GameObject* o) {
  if (o->destroying_ || o->dead_) return;
  o->destroying_ = true;
  for (auto& c : o->components_) c->destroying_ = true;
  for (Transform* child : o->transform_.children_) MarkDestroy(child->gameObject());
  destroyQueue_.push_back(o);
  sweepNeeded_ = true;
}

void Engine::MarkDestroy(Component* c) {
  if (c->destroying_ || c->dead_) return;
  c->destroying_ = true;
  destroyQueue_.push_back(c);
  sweepNeeded_ = true;
}

void Engine::DestroyTreeNow(GameObject* o) {
  if (o->dead_) return;
  o->dead_ = true;
  o->destroying_ = true;
  fallenObjects_.push_back(o);
  if (o->transform_.parent_ && !o->transform_.parent_->gameObject()->dead_) fallen_.push_back(o);
  for (auto& c : o->components_) {
    if (c->dead_) continue;
    c->destroying_ = true;
    DeactivateComponent(c.get(), true);
    if (c->awoken_) c->OnDestroy();
    c->dead_ = true;
    fallenParts_.push_back(c.get());
  }
  // Children may be added by OnDestroy callbacks; index loop.
  for (size_t i = 0; i < o->transform_.children_.size(); ++i)
    DestroyTreeNow(o->transform_.children_[i]->gameObject());
  sweepNeeded_ = true;
}

void Engine::DestroyComponentNow(Component* c) {
  if (c->dead_) return;
  DeactivateComponent(c, true);
  if (c->awoken_) c->OnDestroy();
  c->dead_ = true;
  fallenParts_.push_back(c);
  lostParts_.push_back(c->gameObject_);
  sweepNeeded_ = true;
}

void Engine::Sweep() {
  if (!sweepNeeded_) return;
  // OnDestroy may destroy more; run until nothing new is queued.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (Object* item : queue) {
      if (auto* o = dynamic_cast<GameObject*>(item)) {
        DestroyTreeNow(o);
      } else if (auto* c = dynamic_cast<Component*>(item)) {
        DestroyComponentNow(c);
      }
    }
  }
  sweepNeeded_ = false;
  const auto gone = [](Component* c) { return c->dead_ || c->gameObject_->dead_; };
  if (partOnFallen_ || fallenParts_.size() > kFewFallenParts) {
    std::erase_if(components_, gone);
    std::erase_if(updating_, gone);
    std::erase_if(lateUpdating_, gone);
    std::erase_if(fixedUpdating_, gone);
  } else {
    // A few fell (a piece of a seed, a sound): each is found by its id, as these lists are in
    // creation order, instead of looking at each of thousands of components.
    for (Component* c : fallenParts_) {
      for (std::vector<Component*>* list : {&components_, &updating_, &lateUpdating_, &fixedUpdating_}) {
        const auto at = std::lower_bound(list->begin(), list->end(), c->instanceId(), ById);
        if (at != list->end() && *at == c) list->erase(at);
      }
    }
  }
  fallenParts_.clear();
  partOnFallen_ = false;
  std::erase_if(startQueue_, [](Component* c) { return c->dead_ || c->gameObject_->dead_; });
  std::erase_if(pendingConstruction_, [](Component* c) { return c->dead_ || c->gameObject_->dead_; });
  // Unlink dead subtrees from live parents, then delete. Only the trees and components that
  // fell since the last sweep are looked at: most sweeps take one small tree out of thousands.
  for (GameObject* o : fallen_) {
    // Its parent may have fallen after it.
    if (o->transform_.parent_ && !o->transform_.parent_->gameObject()->dead_)
      o->transform_.DetachFromParent();
  }
  fallen_.clear();
  for (GameObject* o : lostParts_) {
    if (!o->dead_) std::erase_if(o->components_, [](const auto& c) { return c->dead_; });
  }
  lostParts_.clear();
  if (fallenObjects_.size() > kFewFallenParts) {
    std::erase_if(objects_, [](const auto& o) { return o->dead_; });
  } else {
    // In creation order, as a look at every object deletes them.
    std::sort(fallenObjects_.begin(), fallenObjects_.end(),
              [](const GameObject* a, const GameObject* b) { return a->instanceId() < b->instanceId(); });
    for (GameObject* o : fallenObjects_) {
      const auto at = std::lower_bound(objects_.begin(), objects_.end(), o->instanceId(),
                                       [](const auto& p, uint64_t id) { return p->instanceId() < id; });
      if (at != objects_.end() && at->get() == o) objects_.erase(at);
    }
  }
  fallenObjects_.clear();
}

}  // namespace engine
