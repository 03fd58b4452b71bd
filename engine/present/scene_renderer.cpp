#include "engine/present/scene_renderer.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderers.h"
#include "engine/render/sprite_library.h"

namespace engine {
namespace {

Affine2 ToAffine2(const Affine& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

bool Visible(const Component& c) {
  return c.enabled() && c.gameObject()->activeInHierarchy() && !c.isDestroying();
}

}  // namespace

void SceneRenderer::DrawSkeleton(const SkeletonAnimation& anim, const Affine2& placement, float now) {
  if (!anim.valid()) return;
  const Skeleton& skeleton = const_cast<SkeletonAnimation&>(anim).skeleton();
  canvas_.SetSorting(anim.sortingLayer, anim.sortingOrder);
  const Affine2 root =
      placement * Affine2::Scale({anim.scale * skeleton.scale.x, anim.scale * skeleton.scale.y});
  const auto& slots = skeleton.Slots();
  for (size_t i = 0; i < slots.size(); ++i) {
    const Attachment* a = slots[i].GetAttachment();
    if (!a) continue;
    const Bone& bone = skeleton.Bones()[static_cast<size_t>(slots[i].BoneIndex())];
    // Bone axes are the columns (a, c) and (b, d).
    const Affine2 boneMatrix{bone.a, bone.c, bone.b, bone.d, bone.world.x, bone.world.y};
    const Color color = Tinted(Tinted(a->color, skeleton.FinalColor(static_cast<int>(i))), anim.color);
    if (color.a <= 0.001f) continue;
    canvas_.PushTransform(root * boneMatrix * Affine2::TRS(a->offset, a->rotation, {1, 1}));
    if (!a->image.empty() && SpriteLibrary::Has(a->image)) {
      SpriteLibrary::Draw(a->image, canvas_, {a->size * 0.5f, color, now});
    } else {
      switch (a->shape) {
        case ShapeKind::Circle:
          canvas_.FillCircle({0, 0}, a->size.x * 0.5f, color);
          break;
        case ShapeKind::Ellipse:
          canvas_.FillEllipse({0, 0}, a->size * 0.5f, color);
          break;
        case ShapeKind::Polygon:
          if (a->points.size() >= 3) canvas_.FillPolygon(a->points, color);
          break;
        case ShapeKind::RoundedRect:
          canvas_.FillRoundedRect({-a->size.x * 0.5f, -a->size.y * 0.5f, a->size.x, a->size.y},
                                  a->cornerRadius, color);
          break;
        case ShapeKind::Stroke:
          if (a->points.size() >= 2) {
            StrokeStyle style;
            style.width = a->lineWidth > 0 ? a->lineWidth : 0.05f;
            style.color = style.endColor = color;
            style.cap = LineCap::Round;
            canvas_.StrokePolyline(a->points, style);
          }
          break;
      }
    }
    canvas_.PopTransform();
  }
}

void SceneRenderer::Render(const Engine& engine) {
  const Camera* camera = Camera::main();
  canvas_.BeginFrame(camera ? camera->backgroundColor : Color::black());
  if (camera) {
    const Vector3 p = camera->transform().position();
    canvas_.SetCamera({{p.x, p.y}, camera->orthographicSize, camera->transform().rotation()});
    DrawWorld(engine);
  }
  canvas_.EndFrame();
}

void SceneRenderer::DrawWorld(const Engine& engine) {
  canvas_.SetSpace(Space::World);
  const float now = static_cast<float>(engine.time());
  for (const auto& object : engine.objects()) {
    if (!object->activeInHierarchy() || object->isDestroying()) continue;
    for (const auto& component : object->components()) {
      const Component* c = component.get();
      if (!Visible(*c)) continue;
      if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
        canvas_.SetSorting(sprite->sortingLayer, sprite->sortingOrder);
        Affine2 m = ToAffine2(object->transform().LocalToWorld());
        const Vector2 offset{(0.5f - sprite->pivot.x) * sprite->size.x,
                             (0.5f - sprite->pivot.y) * sprite->size.y};
        m = m * Affine2::Translate(offset) *
            Affine2::Scale({sprite->flipX ? -1.0f : 1.0f, sprite->flipY ? -1.0f : 1.0f});
        canvas_.PushTransform(m);
        SpriteLibrary::Draw(sprite->sprite, canvas_, {sprite->size * 0.5f, sprite->color, now});
        canvas_.PopTransform();
      } else if (auto* line = dynamic_cast<const LineRenderer*>(c)) {
        if (line->positions.size() < 2) continue;
        canvas_.SetSorting(line->sortingLayer, line->sortingOrder);
        const Affine m = object->transform().LocalToWorld();
        points_.clear();
        for (const Vector3& p : line->positions)
          points_.push_back(line->useWorldSpace ? p.xy() : m.Apply(p).xy());
        StrokeStyle style;
        style.width = line->startWidth;
        style.endWidth = line->endWidth;
        style.color = Tinted(line->startColor, line->color);
        style.endColor = Tinted(line->endColor, line->color);
        style.gradient = !(line->startColor == line->endColor);
        style.cap = LineCap::Round;
        canvas_.StrokePolyline(points_, style);
      } else if (auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
        if (mesh->mesh.vertices.empty()) continue;
        canvas_.SetSorting(mesh->sortingLayer, mesh->sortingOrder);
        const Affine m = object->transform().LocalToWorld();
        vertices_.clear();
        const auto& v = mesh->mesh.vertices;
        const auto& colors = mesh->mesh.colors;
        for (size_t i = 0; i < v.size(); ++i) {
          const Color base = i < colors.size() ? colors[i] : Color::white();
          vertices_.push_back({m.Apply(v[i]).xy(), Tinted(base, mesh->color)});
        }
        canvas_.DrawMesh(vertices_, mesh->mesh.triangles);
      } else if (auto* anim = dynamic_cast<const SkeletonAnimation*>(c)) {
        if (!anim->screenSpace) DrawSkeleton(*anim, ToAffine2(object->transform().LocalToWorld()), now);
      } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c)) {
        canvas_.SetSorting(ps->sortingLayer, ps->sortingOrder);
        for (const auto& p : ps->particles()) {
          const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
          const float size = p.size * math::LerpUnclamped(1, ps->endSizeFactor, t);
          const Color color = Color::Lerp(ps->startColor, ps->endColor, t);
          if (ps->sprite.empty()) {
            canvas_.FillCircle(p.position.xy(), size * 0.5f, color);
          } else {
            canvas_.PushTransform(Affine2::TRS(p.position.xy(), p.rotation, {1, 1}));
            SpriteLibrary::Draw(ps->sprite, canvas_, {{size * 0.5f, size * 0.5f}, color, now});
            canvas_.PopTransform();
          }
        }
      }
    }
  }
}

}  // namespace engine
