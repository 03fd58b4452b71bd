#include "frame/object_copy.h"

#include "frame/line_renderer.h"
#include "frame/mesh_filter.h"
#include "frame/skeleton_animation.h"
#include "frame/sprite_renderer.h"

namespace {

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
  CopyPart<SpriteRenderer>(source, *copy, [](const SpriteRenderer& a, SpriteRenderer& b) {
    b.sprite = a.sprite;
    b.color = a.color;
    b.sortingOrder = a.sortingOrder;
  });
  CopyPart<MeshFilter>(source, *copy, [](const MeshFilter& a, MeshFilter& b) {
    b.vertices = a.vertices;
    b.boundsMin = a.boundsMin;
    b.boundsMax = a.boundsMax;
    b.color = a.color;
    b.sortingOrder = a.sortingOrder;
  });
  CopyPart<LineRenderer>(source, *copy,
                         [](const LineRenderer& a, LineRenderer& b) { b.positions = a.positions; });
  CopyPart<SkeletonAnimation>(source, *copy, [](const SkeletonAnimation& a, SkeletonAnimation& b) {
    b.skin = a.skin;
    b.timeScale = a.timeScale;
    const auto current = a.Current(0);
    if (!current.name.empty()) b.SetAnimation(0, current.name, current.loop);
  });
  for (int i = 0; i < from.childCount(); ++i) CopyObject(*from.GetChild(i)->gameObject(), &to);
  copy->SetActive(source.activeSelf());
  return copy;
}
