#include "content/skeletons/skeleton_library.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/engine.h"
#include "engine/gfx/camera.h"
#include "engine/present/screenshot.h"
#include "engine/render/png.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace engine {
namespace {

// The bird's rig draws visibly, and differently for two skins.
TEST(SkeletonRender, BirdDrawsAndSkinsDiffer) {
  content::SkeletonLibrary library;
  library.LoadAll(content::SkeletonLibrary::DefaultDirectory());
  SkeletonAnimation::SetDataProvider([&](std::string_view name) { return library.Find(name); });
  EngineOptions o;
  o.fixedDeltaTime = 1.0 / 60;
  Engine engine(o);
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>([](Camera& c) {
    c.orthographicSize = 1.2f;
    c.backgroundColor = Color::black();
  });
  auto* bird = GameObject::Create("bird")->AddComponent<SkeletonAnimation>([](SkeletonAnimation& s) {
    s.skeletonName = "bird";
    s.initialSkin = "pigeon";
    s.startingAnimation = "run";
  });
  engine.RunFrames(10);

  auto covered = [](const RgbaImage& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) n += img.At(x, y).r + img.At(x, y).g + img.At(x, y).b > 30;
    return n;
  };
  RgbaImage pigeon, army;
  ASSERT_TRUE(RenderScene(engine, 300, 300, pigeon));
  bird->skeleton().SetSkin("army_chicken");
  bird->ApplyNow();
  ASSERT_TRUE(RenderScene(engine, 300, 300, army));
  EXPECT_GT(covered(pigeon), 300 * 300 / 20);
  EXPECT_NE(pigeon.pixels, army.pixels);
  if (const char* dir = std::getenv("COORAVEL_TEST_PNG_DIR")) {
    (void)WritePng(std::string(dir) + "/bird_pigeon.png", pigeon);
    (void)WritePng(std::string(dir) + "/bird_army.png", army);
  }
  SkeletonAnimation::SetDataProvider(nullptr);
}

}  // namespace
}  // namespace engine
