/*
 * Renders small scenes to an image and judges them by counting red pixels in the left and right
 * halves. The fixture supplies a red disc sprite and a black camera view, and the tests add
 * objects whose place and area are known in advance. With 10 units of height on 200 pixels, a unit
 * is 20 pixels, and expected counts follow from that.
 */
#include "engine/present/scene_renderer.h"

#include "engine/core/engine.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/renderers.h"
#include "engine/present/screenshot.h"
#include "engine/render/canvas.h"
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class SceneRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteLibrary::Register("test_disc", [](Canvas& c, const SpriteArgs& a) {
      // The radius is half the shorter side, so a sprite size of {2, 2} gives a disc of radius 1.
      c.FillCircle({0, 0}, std::min(a.half.x, a.half.y), Tinted(Color(1, 0, 0), a.tint));
    });
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>([](Camera& c) {
      // This is half the visible height: 5 gives 10 units from top to bottom.
      c.orthographicSize = 5;
      c.backgroundColor = Color::black();
    });
  }
  // Counts red pixels per horizontal half of a picture.
  static std::pair<int, int> RedHalves(const RgbaImage& image) {
    int left = 0, right = 0;
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        const Rgba8 p = image.At(x, y);
        // Dim pixels, such as a blended edge against black, fall outside these limits, which is
        // why the area checks allow a tolerance.
        if (p.r > 200 && p.g < 60) (x < image.width / 2 ? left : right)++;
      }
    }
    return {left, right};
  }
  // Constructed with the fixture, before SetUp() creates the camera object.
  Engine engine;
};

TEST_F(SceneRendererTest, SpriteLandsWhereItsObjectIs) {
  GameObject* o = GameObject::Create("disc");
  o->AddComponent<SpriteRenderer>([](SpriteRenderer& s) {
    s.sprite = "test_disc";
    s.size = {2, 2};
  });
  // The centre lands at pixel 100 + 2 * 20 = 140, so the disc spans 120 to 160 and stays clear of
  // the left half.
  o->transform().SetPosition({2, 0, 0});  // right of centre
  RgbaImage image;
  ASSERT_TRUE(RenderScene(engine, 200, 200, image));
  auto [left, right] = RedHalves(image);
  EXPECT_EQ(left, 0);
  // A disc of radius 1 at 20 px per unit: about pi * 20^2 pixels.
  EXPECT_NEAR(right, 3.14159 * 400, 3.14159 * 400 * 0.08);

  o->SetActive(false);
  ASSERT_TRUE(RenderScene(engine, 200, 200, image));
  EXPECT_EQ(RedHalves(image).second, 0);
}

TEST_F(SceneRendererTest, ParentTransformScalesAndMovesChildren) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform().SetPosition({-2, 0, 0});
  parent->transform().SetLocalScale({2, 2, 1});
  GameObject* child = GameObject::Create("child", &parent->transform());
  // The child keeps its local origin, so it appears at the parent's x of -2, around pixel 60.
  child->AddComponent<SpriteRenderer>([](SpriteRenderer& s) { s.sprite = "test_disc"; });
  RgbaImage image;
  ASSERT_TRUE(RenderScene(engine, 200, 200, image));
  auto [left, right] = RedHalves(image);
  EXPECT_EQ(right, 0);
  EXPECT_NEAR(left, 3.14159 * 400, 3.14159 * 400 * 0.08);  // radius 0.5 scaled by 2
}

TEST_F(SceneRendererTest, LineAndMeshDraw) {
  GameObject* o = GameObject::Create("beam");
  o->AddComponent<LineRenderer>([](LineRenderer& l) {
    // At x = 1 the beam covers pixels 115 to 125, all in the right half, while the quad below
    // covers 20 to 60. Each half therefore measures one renderer.
    l.positions = {{1, -3, 0}, {1, 3, 0}};
    l.startWidth = l.endWidth = 0.5f;
    l.startColor = l.endColor = Color(1, 0, 0);
  });
  GameObject* m = GameObject::Create("quad");
  m->AddComponent<MeshRenderer>([](MeshRenderer& r) {
    r.mesh.vertices = {{-4, -1, 0}, {-2, -1, 0}, {-2, 1, 0}, {-4, 1, 0}};
    // Two triangles sharing the diagonal from vertex 0 to vertex 2 make up the quad.
    r.mesh.triangles = {0, 1, 2, 0, 2, 3};
    r.color = Color(1, 0, 0);
  });
  RgbaImage image;
  ASSERT_TRUE(RenderScene(engine, 200, 200, image));
  auto [left, right] = RedHalves(image);
  EXPECT_NEAR(right, 0.5 * 6 * 400, 120);  // 0.5 x 6 units at 20 px a unit
  EXPECT_NEAR(left, 2 * 2 * 400, 120);
}

}  // namespace
}  // namespace engine
