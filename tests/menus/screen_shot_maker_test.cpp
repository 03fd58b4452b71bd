// The C key's screenshot pairs, read back from the files, numbered across runs.

#include "menus/screen_shot_maker.h"

#include "photo_fixture.h"

#include "engine/core/log.h"
#include "engine/render/png.h"
#include "engine/store/settings_store.h"
#include "frame/saved_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using namespace photo_test;

class ScreenShots : public Photos {
 protected:
  void PressC() {
    engine_.input().QueueKeyDown(engine::Key::C);
    engine_.Step();
    engine_.input().QueueKeyUp(engine::Key::C);
    for (int i = 0; i < 8 && Maker().IsRunning(); ++i) engine_.Step();
    ASSERT_FALSE(Maker().IsRunning());
  }
  ScreenShotMaker& Maker() { return *engine::FindObjectOfType<ScreenShotMaker>(); }
  std::string File(const char* prefix, int n) const {
    return (data_ / (std::string(prefix) + std::to_string(n) + ".png")).string();
  }
  // The picture is an RGB file of the size of its preset and shows the level scene
  // (not one flat colour).
  void ExpectScreenshot(const std::string& path, const engine::RenderTexture& preset) {
    engine::RgbaImage png;
    int channels = 0;
    ASSERT_TRUE(engine::ReadPng(path, png, &channels)) << path;
    EXPECT_EQ(channels, 3) << path;
    EXPECT_EQ(png.width, preset.width) << path;
    EXPECT_EQ(png.height, preset.height) << path;
    EXPECT_NE(png.At(png.width / 2, png.height / 8), png.At(png.width / 2, png.height * 7 / 8)) << path;
  }
};

TEST_F(ScreenShots, TwoPressesMakePairsOneAndTwoAndARestartGoesOnWithThree) {
  const fs::path db = data_ / "prefs.db";
  {
    engine::ScopedPrefs stored(engine::SettingsStore::Open(db));
    EnterScene();
    engine::LogCapture log;
    PressC();
    EXPECT_TRUE(log.Contains("Screenshots saved to: " + File("iPadPro_", 1)));
    PressC();
    ExpectScreenshot(File("iPhonePlus_", 1), *Maker().iPhonePlus);
    ExpectScreenshot(File("iPadPro_", 1), *Maker().iPadPro);
    ExpectScreenshot(File("iPhonePlus_", 2), *Maker().iPhonePlus);
    ExpectScreenshot(File("iPadPro_", 2), *Maker().iPadPro);
    EXPECT_TRUE(Maker().camera->targetTexture.empty()) << "the camera goes back to the screen";
    // The game is killed here: nothing else writes the settings to disk.
  }
  engine::ScopedPrefs stored(engine::SettingsStore::Open(db));
  EXPECT_EQ(saved::Get(saved::ScreenShotNumber), 2);
  EnterScene();
  PressC();
  EXPECT_TRUE(fs::exists(File("iPhonePlus_", 3)));
  EXPECT_TRUE(fs::exists(File("iPadPro_", 3)));
  EXPECT_FALSE(fs::exists(File("iPhonePlus_", 4)));
}

// The interface is laid out for each size: the phone and the tablet are not one picture
// stretched, so the same element lands at different fractions of the height.
TEST_F(ScreenShots, TheInterfaceIsLaidOutForEachSize) {
  EnterScene();
  PressC();
  engine::RgbaImage phone, tablet;
  ASSERT_TRUE(engine::ReadPng(File("iPhonePlus_", 1), phone));
  ASSERT_TRUE(engine::ReadPng(File("iPadPro_", 1), tablet));
  // Scaled to the same width, the taller phone picture differs from the tablet's.
  int differing = 0;
  for (int y = 0; y < 100; ++y) {
    const int py = phone.height * y / 100, ty = tablet.height * y / 100;
    for (int x = 0; x < 100; ++x) {
      const engine::Rgba8 a = phone.At(phone.width * x / 100, py), b = tablet.At(tablet.width * x / 100, ty);
      differing += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90 ? 1 : 0;
    }
  }
  EXPECT_GT(differing, 100);
}

TEST_F(ScreenShots, AFailedWriteKeepsTheNumber) {
  EnterScene();
  fs::create_directory(File("iPhonePlus_", 1) + ".tmp");  // the file cannot be put in place
  engine::LogCapture log;
  PressC();
  EXPECT_TRUE(log.AnyLineHas("screenshots: " + File("iPhonePlus_", 1) + " was not saved"));
  EXPECT_FALSE(fs::exists(File("iPadPro_", 1)));
  EXPECT_EQ(saved::Get(saved::ScreenShotNumber), 0);
  EXPECT_TRUE(Maker().camera->targetTexture.empty());
}

}  // namespace
