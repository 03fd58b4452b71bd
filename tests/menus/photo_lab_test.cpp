// The share photo and the screenshot key, made by the real level scene and read back
// from the PNG files they write.

#include "menus/photo_lab.h"

#include "tests/level/level_run_fixture.h"

#include "engine/core/log.h"
#include "engine/present/picture_renderer.h"
#include "engine/present/screenshot.h"
#include "engine/render/png.h"
#include "engine/ui/rect_transform.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "level/final_screen.h"
#include "menus/screen_shot_maker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A fresh data folder per test, named so parallel runs never share one.
fs::path MakeDataFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const fs::path dir =
      fs::temp_directory_path() / ("cooravel_photos_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Made before the engine, which reads the folder's name; removed after it.
struct DataFolder {
  fs::path data_ = MakeDataFolder();
  ~DataFolder() {
    std::error_code ignored;
    fs::permissions(data_, fs::perms::owner_all, ignored);
    fs::remove_all(data_, ignored);
  }
  engine::EngineOptions WithData() const {
    engine::EngineOptions o;
    o.fixedDeltaTime = o.maxDeltaTime = 0.125;  // as the level run's fixture steps
    o.dataPath = data_.string();
    return o;
  }
};

class Photos : protected DataFolder, public LevelRunTest {
 protected:
  Photos() : LevelRunTest(WithData()), pictures_(engine_) {}

  PhotoLab& Lab() { return *Gameplay::Instance()->photoLab; }
  std::string PhotoFile() const { return (data_ / "pigeon_photo.png").string(); }

  // The centre of an element of the photo panel, in photo pixels (top row 0).
  engine::Vector2 PhotoPixelOf(engine::Component& element) {
    engine::RenderTexture& photo = *Lab().photo;
    const int w = engine_.screenWidth(), h = engine_.screenHeight();
    engine_.SetScreenSize(photo.width, photo.height);
    const engine::Vector2 c =
        element.gameObject()->GetComponent<engine::ui::RectTransform>()->screenRect().center();
    engine_.SetScreenSize(w, h);
    return {c.x, static_cast<float>(photo.height) - c.y};
  }

  engine::PictureRenderer pictures_;
};

// An earned star is drawn gold, one not earned nearly black.
bool Gold(engine::Rgba8 p) { return p.r > 200 && p.g > 140 && p.b < 120; }
bool Dark(engine::Rgba8 p) { return p.r < 80 && p.g < 80 && p.b < 80; }

// ---- the level photo ----------------------------------------------------------------

struct StarCase {
  const char* name;
  int32_t stars;
  std::vector<bool> lit;
};

class LevelPhoto : public Photos, public ::testing::WithParamInterface<StarCase> {};

TEST_P(LevelPhoto, IsAnRgbPictureOfThePhotoSizeWithTheStarsAsEarned) {
  const StarCase& c = GetParam();
  Gameplay& g = EnterScene();
  engine::LogCapture log;
  InFrame([&] {
    Lab().gameObject()->SetActive(true);
    Lab().SharePhotoLevels(4, c.stars, "Hey! I passed level 5 in Cooravel!");
  });
  EXPECT_FALSE(Lab().gameObject()->activeSelf()) << "the panel hides once the photo is saved";
  EXPECT_TRUE(log.AnyLineHas("Photo saved to: " + PhotoFile()));
  EXPECT_EQ(Lab().sharedText(), "Hey! I passed level 5 in Cooravel!");
  EXPECT_EQ(Lab().levelCompleted->text, "LEVEL: 5");

  engine::RgbaImage png;
  int channels = 0;
  ASSERT_TRUE(engine::ReadPng(PhotoFile(), png, &channels));
  EXPECT_EQ(channels, 3);
  EXPECT_EQ(png.width, Lab().photo->width);
  EXPECT_EQ(png.height, Lab().photo->height);
  for (size_t i = 0; i < c.lit.size(); ++i) {
    const engine::Vector2 p = PhotoPixelOf(*Lab().starSkeletons.at(i));
    const engine::Rgba8 pixel = png.At(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_TRUE(c.lit[i] ? Gold(pixel) : Dark(pixel))
        << "star " << i << (c.lit[i] ? " should be lit" : " should be black") << ": " << int{pixel.r} << ","
        << int{pixel.g} << "," << int{pixel.b};
  }
  (void)g;
}

INSTANTIATE_TEST_SUITE_P(Stars, LevelPhoto,
                         ::testing::Values(StarCase{"Three", 3, {true, true, true}},
                                           StarCase{"None", 0, {false, false, false}},
                                           StarCase{"One", 1, {true, false, false}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(Photos, TheMainViewDoesNotShowThePanelWhileItIsUp) {
  EnterScene();
  engine::RgbaImage before, during;
  ASSERT_TRUE(engine::RenderScene(engine_, 270, 480, before));
  Lab().gameObject()->SetActive(true);
  ASSERT_TRUE(engine::RenderScene(engine_, 270, 480, during));
  EXPECT_EQ(before.pixels, during.pixels);
}

TEST_F(Photos, TheEndScreenShareMakesThePhotoOfTheLevelWon) {
  engine::Prefs::SetInt("lastLevelUnlocked", 3);
  engine::Prefs::SetString("stars", "2210");
  Gameplay& g = EnterScene();
  g.SetLevelNumber(2);
  InFrame([&] { g.finalScreen->ShareTapped(); });
  EXPECT_TRUE(fs::exists(PhotoFile()));
  EXPECT_EQ(Lab().levelCompleted->text, "LEVEL: 3");
  EXPECT_EQ(Lab().sharedText(), "Hey! I passed level 3 in Cooravel!");
  EXPECT_FALSE(Lab().gameObject()->activeSelf());
}

// An unwritable data folder: read-only, and for a user the mode bits do not stop (root),
// the temporary file's name taken by a folder.
TEST_F(Photos, AFailedWriteLogsHidesThePanelAndKeepsTheOldPhoto) {
  Gameplay& g = EnterScene();
  {
    std::ofstream old(PhotoFile(), std::ios::binary);
    old << "the previous photo";
  }
  fs::create_directory(PhotoFile() + ".tmp");
  fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
  const int32_t coins = MainManager::GetInstance()->GetCoins();
  engine::LogCapture log;
  InFrame([&] {
    Lab().gameObject()->SetActive(true);
    Lab().SharePhotoLevels(0, 3, "Hey! I passed level 1 in Cooravel!");
  });
  EXPECT_FALSE(Lab().gameObject()->activeSelf());
  EXPECT_TRUE(log.AnyLineHas("photo: the photo was not saved to " + PhotoFile()));
  EXPECT_FALSE(log.AnyLineHas("Photo saved to:"));
  EXPECT_EQ(Lab().sharedText(), "") << "nothing is shared without a photo";
  std::ifstream old(PhotoFile(), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the previous photo");
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins);
  EXPECT_TRUE(g.IsPaused());
}

}  // namespace
