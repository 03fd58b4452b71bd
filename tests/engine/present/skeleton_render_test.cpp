/*
 * Draws skeletons through the whole path from skeleton data to pixels. A data provider set on
 * SkeletonAnimation resolves a skeleton name to its data, an engine runs a few frames to pose it,
 * and RenderScene() makes the image that is examined. One test compares two skins of a rig from
 * the content library; the other builds tiny rigs from JSON and samples single pixels. The
 * provider is shared by the whole class, so it is set before the animation is created and cleared
 * at the end.
 */
#include "content/skeletons/skeleton_library.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/engine.h"
#include "engine/gfx/camera.h"
#include "engine/present/screenshot.h"
#include "engine/render/png.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace engine {
namespace {

// The bird's rig draws visibly, and differently for two skins.
TEST(SkeletonRender, BirdDrawsAndSkinsDiffer) {
  content::SkeletonLibrary library;
  library.LoadAll(content::SkeletonLibrary::DefaultDirectory());
  // The lambda holds a reference to the local library, so it must not be called once this test has
  // returned.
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

  // Comparison binds tighter than +=, so a pixel adds 1 when its three channels sum to more than
  // 30, and black background adds 0.
  auto covered = [](const RgbaImage& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) n += img.At(x, y).r + img.At(x, y).g + img.At(x, y).b > 30;
    return n;
  };
  RgbaImage pigeon, army;
  ASSERT_TRUE(RenderScene(engine, 300, 300, pigeon));
  bird->skeleton().SetSkin("army_chicken");
  // No frame runs between the two pictures, so the new skin is applied by hand and the difference
  // cannot come from the animation moving on.
  bird->ApplyNow();
  ASSERT_TRUE(RenderScene(engine, 300, 300, army));
  // The threshold is 4500 pixels, a twentieth of the image.
  EXPECT_GT(covered(pigeon), 300 * 300 / 20);
  EXPECT_NE(pigeon.pixels, army.pixels);
  // The pictures are saved for viewing on request; a failed write does not affect the result.
  if (const char* dir = std::getenv("COORAVEL_TEST_PNG_DIR")) {
    (void)WritePng(std::string(dir) + "/bird_pigeon.png", pigeon);
    (void)WritePng(std::string(dir) + "/bird_army.png", army);
  }
  SkeletonAnimation::SetDataProvider(nullptr);
}

// A filled shape that names a line width wears a darker rim at its edge; without one it
// is filled to the edge. Both with pictures (made once in white, then tinted) and drawn as
// shapes every frame.
TEST(SkeletonRender, FilledShapesDrawTheirOutline) {
  struct Case {
    const char* shape;  // the attachment's fields but its line
    bool pictures;
  };
  const Case cases[] = {
      {R"("shape": "circle", "radius": 0.8)", true},
      {R"("shape": "circle", "radius": 0.8)", false},
      {R"("shape": "ellipse", "width": 1.6, "height": 1.2)", true},
      {R"("shape": "rect", "width": 1.6, "height": 1.2, "corner": 0.2)", true},
      {R"("shape": "polygon", "points": [-0.8, -0.6, 0.8, -0.6, 0.8, 0.6, -0.8, 0.6])", true},
      {R"("shape": "polygon", "points": [-0.8, -0.6, 0.8, -0.6, 0.8, 0.6, -0.8, 0.6])", false},
  };
  for (const Case& c : cases) {
    for (const bool outlined : {false, true}) {
      SCOPED_TRACE(std::string(c.shape) + (outlined ? " with a line" : " without") +
                   (c.pictures ? ", pictures" : ", shapes"));
      // The shape's fields go in after the colour, and the line width follows when wanted. The six
      // closing braces end the attachment, its slot, the attachments, the default skin, the skins
      // and the document.
      const std::string json = std::string(R"({"bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
        "skins": {"default": {"attachments": {"s": {"a": {"color": "ffffff", )") +
                               c.shape + (outlined ? R"(, "line": 0.1)" : "") + "}}}}}}";
      std::string error;
      // Declared before the engine, so it is destroyed after it and outlasts the animation that
      // uses it.
      std::unique_ptr<SkeletonData> data = SkeletonData::Parse(json, "outline.json", &error);
      ASSERT_NE(data, nullptr) << error;
      // The same data is returned whatever the name, so "outline" below need not exist in a
      // library.
      SkeletonAnimation::SetDataProvider([&](std::string_view) { return data.get(); });
      EngineOptions o;
      o.fixedDeltaTime = 1.0 / 60;
      Engine engine(o);
      GameObject* cam = GameObject::Create("Main Camera");
      cam->SetTag("MainCamera");
      cam->AddComponent<Camera>([](Camera& cm) {
        cm.orthographicSize = 1.2f;  // 125 px a unit on 300 px
        cm.backgroundColor = Color::black();
      });
      GameObject::Create("shape")->AddComponent<SkeletonAnimation>(
          [](SkeletonAnimation& s) { s.skeletonName = "outline"; });
      engine.RunFrames(2);
      CanvasDef def;
      def.pictures = c.pictures;
      RgbaImage image;
      ASSERT_TRUE(RenderScene(engine, 300, 300, image, def));
      // The centre, and a point 0.78 units right of it: inside the shape, on its rim.
      EXPECT_GT(image.At(150, 150).r, 240);
      // The shapes reach 0.8 units, or 100 pixels, to the right. A line of 0.1 is 12.5 pixels
      // wide, so a point 97 pixels out falls on it.
      const int rim = image.At(150 + 97, 150).r;
      if (outlined) {
        // The lower bound tells the rim from the black background, the upper one from the white
        // fill.
        EXPECT_GT(rim, 80);
        EXPECT_LT(rim, 150);
      } else {
        EXPECT_GT(rim, 240);
      }
      SkeletonAnimation::SetDataProvider(nullptr);
    }
  }
}

}  // namespace
}  // namespace engine
