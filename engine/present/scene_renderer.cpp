#include "engine/present/scene_renderer.h"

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
