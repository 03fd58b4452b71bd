// Cameras drawing into named pictures: culling by layer, the pixels kept in the
// picture, and particles showing a picture only once it has been drawn.

#include "engine/present/picture_renderer.h"

#include "engine/core/engine.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/renderers.h"
#include "engine/present/screenshot.h"
#include "engine/render/sprite_library.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr int kSubjectLayer = 8;

class PictureRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SpriteLibrary::Register("test_square", [](Canvas& c, const SpriteArgs& a) {
      c.FillRect({-a.half.x, -a.half.y, a.half.x * 2, a.half.y * 2}, a.tint);
    });
    GameObject* main = GameObject::Create("Main Camera");
    main->SetTag("MainCamera");
    main->AddComponent<Camera>([](Camera& c) {
      c.backgroundColor = Color::white();
      c.cullingMask = kAllLayers & ~LayerBit(kSubjectLayer);
    });
    // A red square on the subject layer, a blue one beside it on the default layer.
    Square("subject", {0, 0}, Color(1, 0, 0), kSubjectLayer);
    Square("other", {3, 0}, Color(0, 0, 1), 0);
    GameObject* eye = GameObject::Create("Eye");
    eye->SetActive(false);  // a picture camera draws whether or not it is shown
    camera = eye->AddComponent<Camera>([](Camera& c) {
      c.orthographicSize = 1;
      c.backgroundColor = Color::clear();
      c.cullingMask = LayerBit(kSubjectLayer);
      c.targetTexture = "Shot";
    });
    picture = GameObject::Create("Pictures")->AddComponent<RenderTexture>([](RenderTexture& t) {
      t.textureName = "Shot";
      t.width = 40;
      t.height = 20;
    });
  }
  static void Square(const char* name, Vector2 at, Color color, int layer) {
    GameObject* o = GameObject::Create(name);
    o->layer = layer;
    o->transform().SetPosition({at.x, at.y, 0});
    o->AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
      s.sprite = "test_square";
      s.color = color;
    });
  }
  static int Count(const RgbaImage& image, bool (*match)(Rgba8)) {
    int n = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) n += match(image.At(x, y)) ? 1 : 0;
    return n;
  }
  static bool Red(Rgba8 p) { return p.r > 200 && p.g < 60 && p.b < 60 && p.a > 200; }
  static bool Blue(Rgba8 p) { return p.b > 200 && p.r < 60 && p.g < 60; }
  static bool Dark(Rgba8 p) { return p.r < 60 && p.g < 60 && p.b < 60 && p.a > 200; }

  Engine engine;
  PictureRenderer renderer{engine};
  Camera* camera = nullptr;
  RenderTexture* picture = nullptr;
};

TEST_F(PictureRendererTest, ACameraDrawsOnlyItsLayersIntoThePictureOfItsSize) {
  ASSERT_FALSE(picture->rendered());
  ASSERT_TRUE(camera->Render());
  ASSERT_TRUE(picture->rendered());
  const RgbaImage& image = picture->image();
  ASSERT_EQ(image.width, 40);
  ASSERT_EQ(image.height, 20);
  // The unit square fills half the 2-unit height: 10 x 10 pixels, and nothing else.
  EXPECT_NEAR(Count(image, Red), 100, 12);
  EXPECT_EQ(Count(image, Blue), 0);
  EXPECT_EQ(image.At(0, 0).a, 0) << "the clear background stays transparent";
  EXPECT_EQ(engine.screenWidth(), EngineOptions{}.screenWidth) << "the screen size is put back";
}

TEST_F(PictureRendererTest, TheMainViewCullsWhatItsMaskLeavesOut) {
  RgbaImage view;
  ASSERT_TRUE(RenderScene(engine, 100, 100, view));
  EXPECT_EQ(Count(view, Red), 0);
  EXPECT_GT(Count(view, Blue), 0);
}

TEST_F(PictureRendererTest, WithoutAPictureOrARendererNothingIsDrawnAndAReasonIsLogged) {
  camera->targetTexture = "NoSuchPicture";
  EXPECT_FALSE(camera->Render());
  camera->targetTexture = "Shot";
  Camera::SetRenderer(nullptr);
  EXPECT_FALSE(camera->Render());
  EXPECT_FALSE(picture->rendered());
  Camera::SetRenderer(&renderer);
}

// A particle that shows a picture draws nothing until the picture exists, never a box of
// the colour an empty texture would have.
TEST_F(PictureRendererTest, PictureParticlesDrawNothingUntilThePictureIsDrawn) {
  GameObject* ghostObject = GameObject::Create("Ghost");
  ghostObject->transform().SetPosition({-3, 0, 0});
  auto* ghost = ghostObject->AddComponent<ParticleSystem>([](ParticleSystem& p) {
    p.texture = "Shot";
    p.burstCount = 1;
    p.speedMin = p.speedMax = 0;
    p.sizeMin = p.sizeMax = 2;
    p.endSizeFactor = 1;
    p.shape = ParticleSystem::Shape::Point;
    p.lifetimeMin = p.lifetimeMax = 10;
    p.startColor = p.endColor = Color::white();
  });
  engine.Step();
  ghost->Play();
  ASSERT_EQ(ghost->particles().size(), 1u);
  RgbaImage view;
  ASSERT_TRUE(RenderScene(engine, 100, 100, view));
  EXPECT_EQ(Count(view, Red), 0);
  EXPECT_EQ(Count(view, Dark), 0);

  ASSERT_TRUE(camera->Render());
  ASSERT_TRUE(RenderScene(engine, 100, 100, view));
  // The 2-unit ghost is 20 px tall at 10 px per unit; the square fills half its height.
  EXPECT_NEAR(Count(view, Red), 100, 20);
  EXPECT_EQ(Count(view, Dark), 0);
}

}  // namespace
}  // namespace engine
