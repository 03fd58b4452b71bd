// The skins list: every bird keeps inside its card through its whole looping animation, the
// worn one (larger, dancing) and the armed ones included. Drawn off screen for the cards in
// view, and measured from the pose for every skin.

#include "tests/menus/menu_scene_fixture.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/present/screenshot.h"
#include "menus/skin_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::ui::Rect;

class SkinsRender : public MenuSceneTest {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;

  // Drawn as shapes: two pictures of one scene then differ only where the scene does (picture
  // pages filled in another order could change a few texels elsewhere).
  engine::RgbaImage Render() {
    engine::RgbaImage out;
    engine::CanvasDef def;
    def.pictures = false;
    EXPECT_TRUE(engine::RenderScene(engine_, kWidth, kHeight, out, def));
    return out;
  }
  // The box of the pixels that `a` and `b` do not share, in screen pixels (y up); empty: none.
  static Rect Changed(const engine::RgbaImage& a, const engine::RgbaImage& b) {
    Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        const engine::Rgba8 p = a.At(x, y), q = b.At(x, y);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 24) continue;
        const float sx = static_cast<float>(x), sy = static_cast<float>(a.height - 1 - y);
        r.min = {std::min(r.min.x, sx), std::min(r.min.y, sy)};
        r.max = {std::max(r.max.x, sx + 1), std::max(r.max.y, sy + 1)};
      }
    }
    return r;
  }
};

TEST_F(SkinsRender, EveryBirdStaysInsideItsCardThroughItsAnimation) {
  Enter([] { engine::Prefs::SetInt("skinUnlocked1", 1); });
  engine_.SetScreenSize(kWidth, kHeight);
  OpenSkins();
  // The worn dancer, an owned bird, a locked one (their rows are on screen).
  const int cards[] = {0, 1, 7};
  for (const int card : cards) {
    auto* bird = engine_.FindByPath(Card(card) + "/Bird")->GetComponent<engine::SkeletonAnimation>();
    ASSERT_NE(bird, nullptr);
    engine::ui::RectTransform::InvalidateLayouts();
    const Rect box = engine_.FindByPath(Card(card))->GetComponent<engine::ui::RectTransform>()->screenRect();
    Rect reach{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    // A second of frames: every pose of the dance (the measure from the pose below goes further).
    for (int frame = 0; frame < 8; ++frame) {
      engine_.Step();
      const engine::RgbaImage with = Render();
      bird->SetEnabled(false);
      const engine::RgbaImage without = Render();
      bird->SetEnabled(true);
      const Rect r = Changed(with, without);
      reach.min = {std::min(reach.min.x, r.min.x), std::min(reach.min.y, r.min.y)};
      reach.max = {std::max(reach.max.x, r.max.x), std::max(reach.max.y, r.max.y)};
    }
    SCOPED_TRACE("card " + std::to_string(card));
    ASSERT_LT(reach.min.x, reach.max.x) << "the bird was never drawn";
    EXPECT_GE(reach.min.x, box.min.x);
    EXPECT_LE(reach.max.x, box.max.x);
    EXPECT_GE(reach.min.y, box.min.y);
    EXPECT_LE(reach.max.y, box.max.y);
  }
}

// The bird's drawn extent on screen, from its pose: every attachment's outline through its
// bone and the picture's placement, as the renderer draws it.
Rect BirdExtent(const engine::SkeletonAnimation& bird) {
  const engine::ui::UiLayout layout = engine::ui::ComputeLayout(*bird.gameObject());
  const engine::Skeleton& skeleton = bird.skeleton();
  const engine::Affine2 toScreen{layout.toScreen.a, layout.toScreen.b,  layout.toScreen.c,
                                 layout.toScreen.d, layout.toScreen.tx, layout.toScreen.ty};
  const engine::Affine2 root =
      toScreen * engine::Affine2::Scale({bird.scale * skeleton.scale.x, bird.scale * skeleton.scale.y});
  Rect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  const auto add = [&r](engine::Vector2 p) {
    r.min = {std::min(r.min.x, p.x), std::min(r.min.y, p.y)};
    r.max = {std::max(r.max.x, p.x), std::max(r.max.y, p.y)};
  };
  for (const engine::Slot& slot : skeleton.Slots()) {
    const engine::Attachment* a = slot.GetAttachment();
    if (!a || slot.color.a <= 0.001f) continue;
    const engine::Bone& bone = skeleton.Bones()[static_cast<size_t>(slot.BoneIndex())];
    const engine::Affine2 m = root *
                              engine::Affine2{bone.a, bone.c, bone.b, bone.d, bone.world.x, bone.world.y} *
                              engine::Affine2::TRS(a->offset, a->rotation, {1, 1});
    std::vector<engine::Vector2> outline;
    const engine::Vector2 h = a->size * 0.5f;
    switch (a->shape) {
      case engine::ShapeKind::Polygon:
      case engine::ShapeKind::Stroke: {
        const float w = a->shape == engine::ShapeKind::Stroke ? a->lineWidth * 0.5f : 0;
        for (const engine::Vector2 p : a->points)
          for (const engine::Vector2 d : {engine::Vector2{-w, -w}, {w, -w}, {w, w}, {-w, w}})
            outline.push_back(p + d);
        break;
      }
      case engine::ShapeKind::RoundedRect:
        outline = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        break;
      default:  // a circle or an ellipse: sixteen points round it are close enough
        for (int k = 0; k < 16; ++k) {
          const float t = static_cast<float>(k) * 3.14159265f / 8;
          outline.push_back({h.x * std::cos(t), h.y * std::sin(t)});
        }
    }
    for (const engine::Vector2 p : outline) add(m.Apply(p));
  }
  return r;
}

// Every skin, worn (dancing, larger) and not, in its card through two seconds of its loop.
TEST_F(SkinsRender, EverySkinStaysInsideItsCardWornOrNot) {
  Enter([] {
    for (int i = 1; i < SkinManager::skinsCount; ++i)
      engine::Prefs::SetInt("skinUnlocked" + std::to_string(i), 1);
  });
  engine_.SetScreenSize(kWidth, kHeight);
  Skins& skins = OpenSkins();
  SkinManager& manager = *SkinManager::GetInstance();
  for (int worn = 0; worn < SkinManager::skinsCount; ++worn) {
    manager.SetCurrentSkin(worn);
    // Shown again: the list rebuilds its cards for the new worn skin.
    skins.gameObject()->SetActive(false);
    skins.gameObject()->SetActive(true);
    // The worn card and the next, in the other pose: how far inside its card each bird keeps
    // at its closest over the frames (negative: out of it).
    const int cards[] = {worn, (worn + 1) % SkinManager::skinsCount};
    for (const int card : cards) {
      float margin = 1e9f;
      for (int frame = 0; frame < 16; ++frame) {
        engine_.Step();
        engine::ui::RectTransform::InvalidateLayouts();
        const Rect box =
            engine_.FindByPath(Card(card))->GetComponent<engine::ui::RectTransform>()->screenRect();
        const Rect r =
            BirdExtent(*engine_.FindByPath(Card(card) + "/Bird")->GetComponent<engine::SkeletonAnimation>());
        margin = std::min(
            {margin, r.min.x - box.min.x, box.max.x - r.max.x, r.min.y - box.min.y, box.max.y - r.max.y});
      }
      EXPECT_GE(margin, 0) << "skin " << worn << " worn, card " << card;
    }
  }
}

}  // namespace
