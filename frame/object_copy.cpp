/*
 * Rebuilds a scene object as a new one: its name, local placement, layer, active flag and four
 * kinds of drawing component, then its children by recursion. CopyObject walks the tree, while
 * CopyPart handles one component type at a time with a small function that lists the fields to
 * carry over. A field that is not listed keeps the new component's default.
 */
#include "frame/object_copy.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/gfx/renderers.h"

namespace {

// A source without a T adds nothing to the copy. The enabled flag is carried over here for each
// type, so the fill functions need not do it.
template <class T, class Fill>
void CopyPart(const engine::GameObject& from, engine::GameObject& to, Fill fill) {
  if (const T* part = from.GetComponent<T>()) {
    to.AddComponent<T>([&](T& copy) {
      fill(*part, copy);
      copy.SetEnabled(part->enabled());
    });
  }
}

}  // namespace

engine::GameObject* CopyObject(const engine::GameObject& source, engine::Transform* parent) {
  engine::GameObject* copy = engine::GameObject::Create(source.name(), parent);
  const engine::Transform& from = source.transform();
  engine::Transform& to = copy->transform();
  to.SetLocalPosition(from.localPosition());
  to.SetLocalRotation(from.localRotation());
  to.SetLocalScale(from.localScale());
  copy->layer = source.layer;
  CopyPart<engine::SpriteRenderer>(source, *copy,
                                   [](const engine::SpriteRenderer& a, engine::SpriteRenderer& b) {
                                     b.sprite = a.sprite;
                                     b.size = a.size;
                                     b.pivot = a.pivot;
                                     b.color = a.color;
                                     b.sortingLayer = a.sortingLayer;
                                     b.sortingOrder = a.sortingOrder;
                                   });
  CopyPart<engine::MeshRenderer>(source, *copy, [](const engine::MeshRenderer& a, engine::MeshRenderer& b) {
    b.mesh = a.mesh;
    b.color = a.color;
    b.sortingOrder = a.sortingOrder;
  });
  CopyPart<engine::LineRenderer>(source, *copy, [](const engine::LineRenderer& a, engine::LineRenderer& b) {
    b.positions = a.positions;
    b.useWorldSpace = a.useWorldSpace;
    b.startWidth = a.startWidth;
    b.endWidth = a.endWidth;
    b.startColor = a.startColor;
    b.endColor = a.endColor;
    b.color = a.color;
    b.sortingLayer = a.sortingLayer;
    b.sortingOrder = a.sortingOrder;
  });
  CopyPart<engine::SkeletonAnimation>(
      source, *copy, [](const engine::SkeletonAnimation& a, engine::SkeletonAnimation& b) {
        b.skeletonName = a.skeletonName;
        // The skin worn now may differ from the one the rig was set up with, so a valid rig gives
        // its live skin name. The cast is there because the source is const; only the name is
        // read.
        b.initialSkin =
            a.valid() ? const_cast<engine::SkeletonAnimation&>(a).skeleton().SkinName() : a.initialSkin;
        b.timeScale = a.timeScale;
        b.scale = a.scale;
        b.sortingLayer = a.sortingLayer;
        b.color = a.color;
        // Track 0 alone is carried over, by name and loop flag, so the copy starts that animation
        // afresh without its queue. When nothing is playing, the copy's starting animation stays
        // at its default.
        const auto current = a.Current(0);
        if (!current.name.empty()) {
          b.startingAnimation = std::string(current.name);
          b.startingLoop = current.loop;
        }
      });
  for (int i = 0; i < from.childCount(); ++i) CopyObject(*from.GetChild(i)->gameObject(), &to);
  // Set last, once the components and children are in place. This is the object's own flag, so a
  // source that is hidden only by its parent still gives an active copy.
  copy->SetActive(source.activeSelf());
  return copy;
}
