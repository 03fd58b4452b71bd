#pragma once
// Scene objects: a named GameObject with a transform and components, the
// component lifecycle, and Ref<T>, the handle that reads as none once the
// engine has destroyed what it points at.

#include "engine/core/frame_pool.h"
#include "engine/core/math.h"
#include "engine/core/sequence.h"
#include "engine/core/transform.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class Object;

namespace detail {
// Shared by an object and every Ref to it; the engine clears `object` when the
// object is really destroyed, so a Ref never dangles. Counted by hand, without atomics: scene
// objects and their handles live on the main loop's thread only, and a locked count at every
// handle copy stalled a level's build (thousands of handles) on the stores before it.
struct Anchor {
  Object* object = nullptr;
  uint32_t holders = 1;
};
Anchor* NewAnchor(Object* object);
void FreeAnchor(Anchor* anchor) noexcept;
inline void Hold(Anchor* a) {
  if (a) ++a->holders;
}
inline void Release(Anchor* a) noexcept {
  if (a && --a->holders == 0) FreeAnchor(a);
}
}  // namespace detail

// Base of everything the engine can destroy.
class Object {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Objects and components come from the recycled block pool: a level's build makes thousands
  // and its end frees them all, and the heap's own lists made that a large share of the build.
  static void* operator new(std::size_t size);
  static void operator delete(void* block, std::size_t size) noexcept;

  uint64_t instanceId() const { return id_; }
  // True once Destroy was called (the object still works until the frame ends).
  bool isDestroying() const { return destroying_; }

 private:
  friend class Engine;
  template <class T>
  friend class Ref;
  detail::Anchor* anchor();

  detail::Anchor* anchor_ = nullptr;  // one of its holders
  uint64_t id_ = 0;
  bool destroying_ = false;
};

// A handle to an engine object that reads as none after the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like assigning none
  Ref(T* object) {        // NOLINT: a raw pointer from the engine converts freely
    if (object) {
      anchor_ = static_cast<Object*>(object)->anchor();
      detail::Hold(anchor_);
    }
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT
  Ref(const Ref& other) : anchor_(other.anchor_) { detail::Hold(anchor_); }
  Ref(Ref&& other) noexcept : anchor_(std::exchange(other.anchor_, nullptr)) {}
  Ref& operator=(const Ref& other) {
    detail::Hold(other.anchor_);
    detail::Release(anchor_);
    anchor_ = other.anchor_;
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      detail::Release(anchor_);
      anchor_ = std::exchange(other.anchor_, nullptr);
    }
    return *this;
  }
  ~Ref() { detail::Release(anchor_); }

  T* get() const {
    return anchor_ && anchor_->object ? static_cast<T*>(static_cast<Object*>(anchor_->object)) : nullptr;
  }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its object was destroyed, or never set; test it first");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }  // NOLINT: lets a Ref stand where a pointer is asked
  void reset() { detail::Release(std::exchange(anchor_, nullptr)); }

 private:
  detail::Anchor* anchor_ = nullptr;
};

struct PointerEvent {
  Vector2 position;       // screen pixels, origin bottom-left
  Vector2 pressPosition;  // where the press began
  int button = 0;
};

// Pointer receivers: a component that inherits one of these gets the event
// when the pointer acts on its object (or on a child without a receiver).
class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(const PointerEvent& e) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(const PointerEvent& e) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// Base of every behaviour attached to a GameObject. The engine calls, in this
// order over a component's life: Awake (once, when its object is first active),
// OnEnable, Start (once, at the start of the frame after it was enabled), then
// FixedUpdate/Update/LateUpdate every frame while enabled and active, OnDisable,
// and OnDestroy when the object goes at the end of a frame.
class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Runs a sequence owned by this component: it runs at once up to its first
  // wait and then on the main loop. It stops when the component is destroyed or
  // its object is deactivated. Refused (empty handle, warning) on an inactive object.
  SequenceHandle StartSequence(Sequence sequence);
  void StopAllSequences();
  // Room for `count` sequences at once, for a component that starts its first ones in the
  // middle of play (a steady frame reaches no heap).
  void ReserveSequences(size_t count) { sequences_.reserve(count); }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions only tell the loop that this class has no such step, so it
  // stops calling them; an override must not call the base version.
  virtual void FixedUpdate() { skip_ |= kSkipFixedUpdate; }
  virtual void Update() { skip_ |= kSkipUpdate; }
  virtual void LateUpdate() { skip_ |= kSkipLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  // Trigger zones (physics): the other party's component that owns the collider.
  virtual void OnTriggerEnter2D(Component* /*other*/) {}
  virtual void OnTriggerExit2D(Component* /*other*/) {}

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
  std::vector<std::weak_ptr<detail::SequenceRoot>> sequences_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool startQueued_ = false;
  static constexpr uint8_t kSkipFixedUpdate = 1, kSkipUpdate = 2, kSkipLateUpdate = 4;
  uint8_t skip_ = 0;
  uint8_t listed_ = 0;    // the step lists it is in (the same bits)
  bool pending_ = false;  // waiting for its construction scope to close
  bool dead_ = false;     // swept: about to be deleted
};

class GameObject final : public Object {
 public:
  // Makes an object in the loaded scene, under `parent` when given.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return *tag_; }
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return *tag_ == tag; }
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Adds a component. `init` runs before Awake, so a builder can set fields
  // that Awake reads.
  template <class T, class Init>
  requires std::is_invocable_v<Init, T&> T* AddComponent(Init&& init) {
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    init(*raw);
    Attach(std::move(owned));
    return raw;
  }
  template <class T>
  T* AddComponent() {
    return AddComponent<T>([](T&) {});
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
    }
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const frame_pool::Vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The object's path from its root, "Canvas/StartScreen/Play".
  std::string Path() const;

 private:
  friend class Engine;
  friend class Transform;
  friend void DontDestroyOnLoad(GameObject*);
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool wasActive);
  void CacheActive();  // recomputes activeInHierarchy_ for this object and its children
  template <class T>
  void AddComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;

  std::string name_;
  // A game has a handful of tags and thousands of objects: each object points at the one kept
  // copy of its tag (which keeps the object a cache line smaller and quicker to build).
  const std::string* tag_;
  Transform transform_;
  frame_pool::Vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf_ of this object and every parent
  bool persistent_ = false;        // survives scene loads (roots only)
  bool dead_ = false;
};

// Marks an object (with its children) or one component for destruction at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

// ---- templates ------------------------------------------------------------

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_.childCount(); ++i) {
    if (T* t = transform_.GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  AddComponentsInChildren(out, includeInactive);
  return out;
}

// Depth first, an object's own before its children's: one list for the whole walk, not one
// made and copied at every object (a level's tree is hundreds of objects).
template <class T>
void GameObject::AddComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return;
  for (const auto& c : components_) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroying()) out.push_back(t);
  }
  for (int i = 0; i < transform_.childCount(); ++i)
    transform_.GetChild(i)->gameObject()->AddComponentsInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = &transform_; t; t = t->parent()) {
    if (T* c = t->gameObject()->GetComponent<T>()) return c;
  }
  return nullptr;
}

}  // namespace engine
