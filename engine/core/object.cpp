#include "engine/core/object.h"

#include "engine/core/engine.h"
#include "engine/core/frame_pool.h"
#include "engine/core/log.h"

#include <functional>
#include <unordered_set>

namespace engine {
namespace {
struct StringHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
}  // namespace

namespace detail {

namespace {

// Anchors are 16 bytes and a level's build makes thousands: they come four to a cache line from
// chunks of their own (the block pool's smallest block is a whole line), and a freed one waits
// for the next, linked through its object pointer. Main loop's thread only, like the objects.
// Under the address sanitizer each is a heap block of its own, so a use after its end is caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleAnchors = false;
#else
constexpr bool kRecycleAnchors = true;
#endif
constexpr std::size_t kAnchorsPerChunk = 256;
Anchor* g_freeAnchors = nullptr;

}  // namespace

Anchor* NewAnchor(Object* object) {
  if (!kRecycleAnchors) return new Anchor{object, 1};
  if (!g_freeAnchors) {
    // Chunks stay to the end of the process.
    auto* chunk = static_cast<Anchor*>(::operator new(sizeof(Anchor) * kAnchorsPerChunk));
    for (std::size_t i = kAnchorsPerChunk; i-- > 0;) {
      chunk[i].object = reinterpret_cast<Object*>(g_freeAnchors);
      g_freeAnchors = &chunk[i];
    }
  }
  Anchor* a = g_freeAnchors;
  g_freeAnchors = reinterpret_cast<Anchor*>(a->object);
  a->object = object;
  a->holders = 1;
  return a;
}

void FreeAnchor(Anchor* anchor) noexcept {
  if (!kRecycleAnchors) {
    delete anchor;
    return;
  }
  anchor->object = reinterpret_cast<Object*>(g_freeAnchors);
  g_freeAnchors = anchor;
}

}  // namespace detail

Object::~Object() {
  if (anchor_) {
    anchor_->object = nullptr;
    detail::Release(anchor_);
  }
}

void* Object::operator new(std::size_t size) { return frame_pool::Allocate(size); }

void Object::operator delete(void* block, std::size_t size) noexcept { frame_pool::Free(block, size); }

detail::Anchor* Object::anchor() {
  if (!anchor_) anchor_ = detail::NewAnchor(this);
  return anchor_;
}

// ---- Component -------------------------------------------------------------

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Engine& engine = Engine::Current();
  if (enabled) {
    engine.ActivateComponent(this);
  } else {
    engine.DeactivateComponent(this, /*stopSequences=*/false);
  }
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  detail::SequenceCoroutine h = sequence.Release();
  if (!h) return {};
  if (!gameObject_->activeInHierarchy() || isDestroying()) {
    Log::Warning("sequence not started: object \"" + gameObject_->name() +
                 "\" is inactive or being destroyed");
    h.destroy();
    return {};
  }
  auto root = std::allocate_shared<detail::SequenceRoot>(frame_pool::Allocator<detail::SequenceRoot>());
  root->top = h;
  root->leaf = h;
  root->owner = this;
  h.promise().root = root.get();
  // Finished ones are dropped only when the list is full, before it would grow: dropping them
  // at every start made a component that starts many (a fruit starting each shell's rhythm)
  // quadratic, and the list grows exactly when it did.
  if (sequences_.size() == sequences_.capacity()) {
    std::erase_if(sequences_, [](const std::weak_ptr<detail::SequenceRoot>& w) {
      auto r = w.lock();
      return !r || r->done;
    });
  }
  sequences_.push_back(root);
  Engine::Current().StartSequenceRoot(root);
  return SequenceHandle(root);
}

void Component::StopAllSequences() {
  // The list is moved out first, so code that runs during a stop can start sequences without
  // disturbing this loop.
  auto roots = std::move(sequences_);
  sequences_.clear();
  for (auto& w : roots) SequenceHandle(w).Stop();
  // The list keeps its room for the next run, unless a stop started something meanwhile.
  roots.clear();
  if (sequences_.empty()) sequences_ = std::move(roots);
}

// ---- GameObject ------------------------------------------------------------

namespace {

// Every tag ever given, kept to the end of the process (node-based: the strings never move).
// Scene objects live on the main loop's thread only.
std::unordered_set<std::string, StringHash, std::equal_to<>>& Tags() {
  static auto* tags = new std::unordered_set<std::string, StringHash, std::equal_to<>>{"Untagged"};
  return *tags;
}

const std::string* UntaggedTag() {
  static const std::string* untagged = &*Tags().find(std::string_view("Untagged"));
  return untagged;
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), tag_(UntaggedTag()), transform_(this) {}

void GameObject::SetTag(std::string_view tag) {
  auto& tags = Tags();
  auto it = tags.find(tag);
  if (it == tags.end()) it = tags.emplace(tag).first;
  tag_ = &*it;
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return Engine::Current().CreateObject(std::move(name), parent);
}

void GameObject::CacheActive() {
  const Transform* parent = transform_.parent();
  activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  // Children read their parent's cached flag, so this object's own must be written before
  // descending.
  for (const Transform* child : transform_.children_) child->gameObject()->CacheActive();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Taken before the flag changes, since RefreshActive overwrites the cache and needs the old
  // value to detect a flip. Under an inactive parent both are false and the Engine isn't told.
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  RefreshActive(wasActive);
}

void GameObject::RefreshActive(bool wasActive) {
  CacheActive();
  const bool now = activeInHierarchy();
  if (now == wasActive) return;
  Engine& engine = Engine::Current();
  if (now) {
    engine.ActivateTree(this);
  } else {
    engine.DeactivateTree(this);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  if (components_.capacity() == 0) components_.reserve(frame_pool::kFirstRoom<std::unique_ptr<Component>>);
  components_.push_back(std::move(component));
  Engine::Current().ComponentAdded(raw);
}

std::string GameObject::Path() const {
  std::string path = name_;
  for (const Transform* t = transform_.parent(); t; t = t->parent())
    path = t->gameObject()->name() + "/" + path;
  return path;
}

void Destroy(GameObject* object) {
  if (object) Engine::Current().MarkDestroy(object);
}

void Destroy(Component* component) {
  if (component) Engine::Current().MarkDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
  // The flag goes on the root even when a child is passed, so the request covers the whole tree.
  if (object) object->transform().root()->gameObject()->persistent_ = true;
}

}  // namespace engine
