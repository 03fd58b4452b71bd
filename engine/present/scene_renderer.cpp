/*
 * Turns the scene into calls on one canvas between BeginFrame and EndFrame: the world first, if
 * there is a camera, then the interface in pixels. Both passes walk game objects and their
 * components, choose the drawing by dynamic_cast, set the sorting before they draw and share
 * DrawSkeleton. Draw stores the camera's culling mask before either pass reads it, and the point
 * and vertex buffers are reused from one item to the next, so a renderer handles one view at a
 * time. Pushed transforms are popped before the next item begins.
 */
#include "engine/present/scene_renderer.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/renderers.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

Affine2 ToAffine2(const Affine& m) { return {m.a, m.b, m.c, m.d, m.tx, m.ty}; }

// The destroying flag tested here is the component's own; DrawWorld and DrawInterfaceTree test the
// object's flag separately.
bool Visible(const Component& c) {
  return c.enabled() && c.gameObject()->activeInHierarchy() && !c.isDestroying();
}

// What an attachment's shape depends on beyond its place and size, so a picture is
// never taken for another attachment's that came to live at the same address.
std::uint32_t ShapeTag(const Attachment& a) {
  std::uint32_t h = static_cast<std::uint32_t>(a.shape) * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(a.points.size()) * 0x85EBCA77u;
  const auto mix = [&h](float v) {
    // The float's bits are copied with memcpy because reading them through a cast pointer would
    // break the aliasing rules. The step depends on order, so swapping two values generally gives
    // another tag.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 0x01000193u;
  };
  mix(a.cornerRadius);
  mix(a.lineWidth);
  // The points are sampled, not hashed in full: their count, the first x and the last y go in. The
  // check is needed because front and back are undefined on an empty vector.
  if (!a.points.empty()) {
    mix(a.points.front().x);
    mix(a.points.back().y);
  }
  return h;
}

// A filled shape's outline is a darker tone of its own colour, so a tint or a fade
// changes both alike (and a picture made in white keeps the outline's shade).
constexpr float kOutlineShade = 0.45f;

Color OutlineColor(Color fill) {
  // Alpha is kept, so the outline fades with the fill: (1, 0.5, 0) at alpha 0.8 gives (0.45,
  // 0.225, 0) at alpha 0.8.
  return {fill.r * kOutlineShade, fill.g * kOutlineShade, fill.b * kOutlineShade, fill.a};
}

void DrawAttachmentShape(const Attachment& a, Canvas& canvas, Color color) {
  // Circles, ellipses and rects keep their outline inside their size, so a rim never
  // grows a shape; a polygon's runs along its edge.
  const float line = a.lineWidth;
  const Color outline = OutlineColor(color);
  switch (a.shape) {
    case ShapeKind::Circle: {
      const float r = a.size.x * 0.5f;
      const float w = std::min(line, r);
      canvas.FillCircle({0, 0}, r - w, color);
      if (w > 0) canvas.FillRing({0, 0}, r - w, r, outline);
      break;
    }
    case ShapeKind::Ellipse: {
      const Vector2 radii = a.size * 0.5f;
      // The outline goes down first as a whole ellipse; the smaller fill then covers all but the
      // rim.
      if (line > 0) canvas.FillEllipse({0, 0}, radii, outline);
      canvas.FillEllipse({0, 0}, {radii.x - line, radii.y - line}, color);
      break;
    }
    case ShapeKind::Polygon:
      // Fewer than three points enclose no area.
      if (a.points.size() < 3) break;
      canvas.FillPolygon(a.points, color);
      if (line > 0) {
        StrokeStyle style;
        style.width = line;
        style.color = style.endColor = outline;
        canvas.StrokePolyline(a.points, style, true);
      }
      break;
    case ShapeKind::RoundedRect: {
      const Rect box{-a.size.x * 0.5f, -a.size.y * 0.5f, a.size.x, a.size.y};
      if (line > 0) canvas.FillRoundedRect(box, a.cornerRadius, outline);
      const Rect inside{box.x + line, box.y + line, box.width - 2 * line, box.height - 2 * line};
      if (inside.width > 0 && inside.height > 0)
        canvas.FillRoundedRect(inside, std::max(a.cornerRadius - line, 0.0f), color);
      break;
    }
    case ShapeKind::Stroke:
      if (a.points.size() >= 2) {
        StrokeStyle style;
        // A stroke without a width still gets a thin one. It has no fill to set off, so it takes
        // the plain colour and not the outline's shade.
        style.width = line > 0 ? line : 0.05f;
        style.color = style.endColor = color;
        style.cap = LineCap::Round;
        canvas.StrokePolyline(a.points, style);
      }
      break;
  }
}

}  // namespace

void SceneRenderer::DrawSkeleton(const SkeletonAnimation& anim, const Affine2& placement, float now) {
  if (!anim.valid()) return;
  const Skeleton& skeleton = anim.skeleton();
  // On a canvas the interface's own draw order places it; in the world its sorting layer does.
  if (!anim.screenSpace) canvas_.SetSorting(anim.sortingLayer, anim.sortingOrder);
  // The scale is applied before the placement, in the skeleton's own coordinates. An anim.scale of
  // 2 with a skeleton.scale.x of -1 gives -2: twice as wide and mirrored.
  const Affine2 root =
      placement * Affine2::Scale({anim.scale * skeleton.scale.x, anim.scale * skeleton.scale.y});
  const auto& slots = skeleton.Slots();
  // Slots are drawn in list order, so later ones go over earlier ones. The index i also picks the
  // slot's final colour, while the bone is found through the slot's own bone index.
  for (size_t i = 0; i < slots.size(); ++i) {
    const Attachment* a = slots[i].GetAttachment();
    if (!a) continue;
    const Bone& bone = skeleton.Bones()[static_cast<size_t>(slots[i].BoneIndex())];
    // Bone axes are the columns (a, c) and (b, d).
    const Affine2 boneMatrix{bone.a, bone.c, bone.b, bone.d, bone.world.x, bone.world.y};
    const Color color = Tinted(Tinted(a->color, skeleton.FinalColor(static_cast<int>(i))), anim.color);
    // Skipped before the transform is pushed, which keeps pushes and pops paired.
    if (color.a <= 0.001f) continue;
    // Read from the right: the attachment's offset and rotation within its bone, then the bone
    // within the skeleton, then the skeleton's placement.
    canvas_.PushTransform(root * boneMatrix * Affine2::TRS(a->offset, a->rotation, {1, 1}));
    // An image name the library does not hold falls through to the drawn shape.
    if (!a->image.empty() && SpriteLibrary::Has(a->image)) {
      canvas_.DrawSprite(a->image, {a->size * 0.5f, color, now});
    } else {
      // The shape is drawn once as a picture and then turned and moved with its bone.
      canvas_.DrawPictured(a, a->size * 0.5f, color,
                           {[](void* attachment, Canvas& canvas, Color tint) {
                              // The callback carries a plain void pointer, so const is cast away
                              // to pass the attachment and put back here; drawing only reads it.
                              DrawAttachmentShape(*static_cast<const Attachment*>(attachment), canvas, tint);
                            },
                            const_cast<Attachment*>(a)},
                           ShapeTag(*a));
    }
    canvas_.PopTransform();
  }
}

void SceneRenderer::Render(const Engine& engine) { Draw(engine, Camera::main()); }

void SceneRenderer::RenderView(const Engine& engine, const Camera& camera) { Draw(engine, &camera); }

void SceneRenderer::Draw(const Engine& engine, const Camera* camera) {
  // With no camera the mask takes every layer, the background is black and the world pass is
  // skipped, but the frame is still begun and ended around the interface.
  cullingMask_ = camera ? camera->cullingMask : kAllLayers;
  canvas_.BeginFrame(camera ? camera->backgroundColor : Color::black());
  if (camera) {
    const Vector3 p = camera->transform().position();
    canvas_.SetCamera({{p.x, p.y}, camera->orthographicSize, camera->transform().rotation()});
    DrawWorld(engine);
  }
  DrawInterface(engine);
  canvas_.EndFrame();
}

// Interface canvases draw above the world, in their sort order, each element in
// hierarchy order, in screen pixels through its layout.
void SceneRenderer::DrawInterface(const Engine& engine) {
  canvas_.SetSpace(Space::Pixels);
  const float now = static_cast<float>(engine.time());
  // One counter runs through all the canvases, so canvases with equal sort orders still keep the
  // order of this list.
  int order = 0;
  for (const ui::Canvas* uiCanvas : ui::Canvas::ActiveInDrawOrder()) {
    if (!Visible(*uiCanvas)) continue;
    const int layer = kInterfaceLayer + uiCanvas->sortingOrder();
    DrawInterfaceTree(*uiCanvas->gameObject(), layer, order, now);
  }
}

void SceneRenderer::DrawInterfaceTree(const GameObject& object, int layer, int& order, float now) {
  // Returning here drops the whole subtree, unlike a culled layer, which hides only the object's
  // own components.
  if (!object.activeInHierarchy() || object.isDestroying()) return;
  // Culled elements still hand on to their children, which carry layers of their own.
  const bool drawn = (cullingMask_ & LayerBit(object.layer)) != 0;
  for (const auto& component : object.components()) {
    if (!drawn) break;
    const Component* c = component.get();
    if (!Visible(*c)) continue;
    auto* graphic = dynamic_cast<const ui::Graphic*>(c);
    auto* anim = dynamic_cast<const SkeletonAnimation*>(c);
    if (!graphic && !(anim && anim->screenSpace)) continue;
    const ui::UiLayout layout = ui::ComputeLayout(object);
    if (!layout.canvas) continue;
    const Affine2 toScreen = ToAffine2(layout.toScreen);
    // The number is taken before the transparency test, so a faded element may leave a gap; only
    // the relative order counts. A skeleton relies on this call, as DrawSkeleton sets no sorting
    // for screen-space ones.
    canvas_.SetSorting(layer, order++);
    if (anim) {
      DrawSkeleton(*anim, toScreen, now);
      continue;
    }
    const ui::Rect& r = layout.rect;
    const Color color = graphic->EffectiveColor();
    if (color.a <= 0.001f) continue;
    canvas_.PushTransform(toScreen);
    if (auto* image = dynamic_cast<const ui::Image*>(graphic)) {
      // A filled image at amount 1 or more is whole and needs no mask.
      const bool filled = image->type == ui::ImageType::Filled && image->fillAmount() < 1;
      if (filled) {
        FillMask mask;
        mask.method = image->fillMethod == ui::FillMethod::Horizontal ? FillMethod::Horizontal
                      : image->fillMethod == ui::FillMethod::Vertical ? FillMethod::Vertical
                                                                      : FillMethod::Radial360;
        mask.amount = image->fillAmount();
        mask.bounds = {r.min.x, r.min.y, r.width(), r.height()};
        canvas_.BeginFill(mask);
      }
      if (!image->sprite.empty()) {
        // Sprites are drawn around the origin with half sizes, so the origin moves to the rect's
        // centre: for x from -20 to 60 that is 20, with a half width of 40.
        canvas_.PushTransform(Affine2::Translate(r.center()));
        canvas_.DrawSprite(image->sprite, {r.size() * 0.5f, color, now});
        canvas_.PopTransform();
      } else {
        canvas_.FillRect({r.min.x, r.min.y, r.width(), r.height()}, color);
      }
      if (filled) canvas_.EndFill();
    } else if (auto* text = dynamic_cast<const ui::Text*>(graphic)) {
      if (!text->text.empty()) {
        TextStyle style;
        style.size = static_cast<float>(text->fontSize);
        style.color = color;
        style.wrapWidth = r.width();
        // This relies on the alignment values running row by row, three to a row. Value 5 gives
        // column 2 and row 1: right-aligned, middle, anchored at the right edge and half the
        // height.
        const int a = static_cast<int>(text->alignment);
        const int column = a % 3, row = a / 3;  // upper, middle, lower rows
        style.hAlign = column == 0 ? HAlign::Left : column == 1 ? HAlign::Center : HAlign::Right;
        style.vAlign = row == 0 ? VAlign::Top : row == 1 ? VAlign::Middle : VAlign::Bottom;
        const Vector2 anchor{column == 0   ? r.min.x
                             : column == 1 ? r.center().x
                                           : r.max.x,
                             row == 0   ? r.max.y
                             : row == 1 ? r.center().y
                                        : r.min.y};
        canvas_.DrawText(text->text, anchor, style);
      }
    }
    canvas_.PopTransform();
  }
  // Children come after their parent's components and so draw over them.
  const Transform& t = object.transform();
  for (int i = 0; i < t.childCount(); ++i) DrawInterfaceTree(*t.GetChild(i)->gameObject(), layer, order, now);
}

// The object list is walked flat, without recursion into children, so each object answers for its
// own layer. Overlap is left to the sorting set for each component.
void SceneRenderer::DrawWorld(const Engine& engine) {
  canvas_.SetSpace(Space::World);
  const float now = static_cast<float>(engine.time());
  for (const auto& object : engine.objects()) {
    if (!object->activeInHierarchy() || object->isDestroying()) continue;
    if ((cullingMask_ & LayerBit(object->layer)) == 0) continue;
    for (const auto& component : object->components()) {
      const Component* c = component.get();
      if (!Visible(*c)) continue;
      if (auto* sprite = dynamic_cast<const SpriteRenderer*>(c)) {
        canvas_.SetSorting(sprite->sortingLayer, sprite->sortingOrder);
        Affine2 m = ToAffine2(object->transform().LocalToWorld());
        // Moves the sprite's centre so that its pivot lands on the object's origin. A 2 by 4
        // sprite with pivot (0.5, 0) gets the offset (0, 2), which puts its bottom edge there.
        const Vector2 offset{(0.5f - sprite->pivot.x) * sprite->size.x,
                             (0.5f - sprite->pivot.y) * sprite->size.y};
        // The flip is applied first, about the sprite's centre, so mirroring does not move its
        // box.
        m = m * Affine2::Translate(offset) *
            Affine2::Scale({sprite->flipX ? -1.0f : 1.0f, sprite->flipY ? -1.0f : 1.0f});
        canvas_.PushTransform(m);
        canvas_.DrawSprite(sprite->sprite, {sprite->size * 0.5f, sprite->color, now});
        canvas_.PopTransform();
      } else if (auto* line = dynamic_cast<const LineRenderer*>(c)) {
        if (line->positions.size() < 2) continue;
        canvas_.SetSorting(line->sortingLayer, line->sortingOrder);
        const Affine m = object->transform().LocalToWorld();
        // Clearing keeps the vector's capacity, so later lines can reuse the memory.
        points_.clear();
        for (const Vector3& p : line->positions)
          points_.push_back(line->useWorldSpace ? p.xy() : m.Apply(p).xy());
        StrokeStyle style;
        style.width = line->startWidth;
        style.endWidth = line->endWidth;
        style.color = Tinted(line->startColor, line->color);
        style.endColor = Tinted(line->endColor, line->color);
        // The colours are compared before tinting: both ends get the same tint, which cannot make
        // equal colours differ.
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
          // Vertices past the end of the colour list count as white and show the renderer's tint
          // alone: with four vertices and two colours, the last two.
          const Color base = i < colors.size() ? colors[i] : Color::white();
          vertices_.push_back({m.Apply(v[i]).xy(), Tinted(base, mesh->color)});
        }
        canvas_.DrawMesh(vertices_, mesh->mesh.triangles);
      } else if (auto* anim = dynamic_cast<const SkeletonAnimation*>(c)) {
        // Screen-space skeletons are left to the interface pass, which places them by their
        // layout.
        if (!anim->screenSpace) DrawSkeleton(*anim, ToAffine2(object->transform().LocalToWorld()), now);
      } else if (auto* ps = dynamic_cast<const ParticleSystem*>(c)) {
        canvas_.SetSorting(ps->sortingLayer, ps->sortingOrder);
        // A texture takes precedence over a sprite; the continue moves on to the object's next
        // component.
        if (!ps->texture.empty()) {
          DrawPictureParticles(*ps);
          continue;
        }
        for (const auto& p : ps->particles()) {
          // A lifetime of zero or less counts as fully aged, which avoids the division and shows
          // the end size and colour. Halfway through its life, a particle of size 2 with an end
          // factor of 0.5 is 2 * 0.75 = 1.5 across.
          const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
          const float size = p.size * math::LerpUnclamped(1, ps->endSizeFactor, t);
          const Color color = Color::Lerp(ps->startColor, ps->endColor, t);
          if (ps->sprite.empty()) {
            canvas_.FillCircle(p.position.xy(), size * 0.5f, color);
          } else {
            // The size goes into the transform, so a particle's picture is the same at every
            // size it passes through (the art draws in its box).
            canvas_.PushTransform(Affine2::TRS(p.position.xy(), p.rotation, {size * 0.5f, size * 0.5f}));
            canvas_.DrawSprite(ps->sprite, {{1, 1}, color, now}, /*anySize=*/true);
            canvas_.PopTransform();
          }
        }
      }
    }
  }
}

// Particles that show a camera's picture: nothing at all until the picture has been
// drawn, so a ghost never shows as an empty (black) box.
void SceneRenderer::DrawPictureParticles(const ParticleSystem& ps) {
  if (ps.particles().empty()) return;
  const RenderTexture* picture = RenderTexture::Find(ps.texture);
  if (picture == nullptr || !picture->rendered()) return;
  const RgbaImage& image = picture->image();
  // The particle's size sets the picture's height, and the width follows the image's proportions.
  // A 400x200 image at size 1 has aspect 2 and fills a box 2 wide and 1 high, starting at (-1,
  // -0.5).
  const float aspect = static_cast<float>(image.width) / static_cast<float>(image.height);
  for (const auto& p : ps.particles()) {
    const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
    const float size = p.size * math::LerpUnclamped(1, ps.endSizeFactor, t);
    const Color color = Color::Lerp(ps.startColor, ps.endColor, t);
    canvas_.PushTransform(Affine2::TRS(p.position.xy(), p.rotation, {1, 1}));
    canvas_.DrawPicture(image, picture->version(), {-size * aspect * 0.5f, -size * 0.5f, size * aspect, size},
                        color);
    canvas_.PopTransform();
  }
}

}  // namespace engine
