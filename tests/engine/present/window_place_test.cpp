#include "engine/present/window_place.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace engine {
namespace {

class WindowPlaceFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("cooravel-place-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string Write(const std::string& text) {
    const std::string path = (dir_ / "window.txt").string();
    std::ofstream(path) << text;
    return path;
  }
  std::filesystem::path dir_;
  LogCapture log_;
};

TEST_F(WindowPlaceFile, ASavedPlaceComesBackAndAMissingFileIsAFirstRun) {
  EXPECT_FALSE(LoadWindowPlace((dir_ / "none.txt").string()));
  EXPECT_TRUE(log_.Lines().empty());  // nothing to warn about on a first run
  const std::string path = (dir_ / "window.txt").string();
  ASSERT_TRUE(SaveWindowPlace(path, {-40, 25, 1000, 560, true}));
  const std::optional<WindowPlace> back = LoadWindowPlace(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->x, -40);  // left of the main screen, on a second one
  EXPECT_EQ(back->y, 25);
  EXPECT_EQ(back->width, 1000);
  EXPECT_EQ(back->height, 560);
  EXPECT_TRUE(back->fullScreen);
}

TEST_F(WindowPlaceFile, APlaceThatMakesNoSenseIsIgnoredWithAWarning) {
  const char* bad[] = {
      "",                       // empty
      "10 20 800",              // cut short
      "10 20 800 600 0 7",      // something after it
      "10 20 8 600 0",          // narrower than any window
      "10 20 800 90000 0",      // taller than any screen
      "99999999 20 800 600 0",  // far beyond any screen
      "10 20 800 600 2",        // full screen is 0 or 1
      "x y 800 600 0",          // not numbers
  };
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    log_.Clear();
    EXPECT_FALSE(LoadWindowPlace(Write(text)));
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0].level, LogLevel::Warning);
  }
}

TEST_F(WindowPlaceFile, AnUnwritablePlaceIsReportedNotCrashedOn) {
  EXPECT_FALSE(SaveWindowPlace((dir_ / "no-such-folder" / "window.txt").string(), {0, 0, 800, 600, false}));
  EXPECT_TRUE(log_.AnyLineHas("cannot write the window place"));
}

TEST(WindowPlace, AStoredPlaceCountsOnlyWhenMostOfTheWindowIsOnADisplay) {
  // A main screen and a second one to its right, lower down.
  const ScreenRect displays[] = {{0, 0, 1280, 1024}, {1280, 200, 1920, 1080}};
  struct Case {
    WindowPlace place;
    bool used;
  };
  const Case cases[] = {
      {{100, 50, 540, 960}, true},    {{30000, 30000, 540, 960}, false},  // where no display is any more
      {{1000, 0, 540, 960}, true},     // 280 of 540 columns on the main screen
      {{1100, 900, 540, 960}, false},  // a corner on each screen, most of it on neither
      {{1500, 300, 540, 960}, true},   // on the second screen
      {{-600, 0, 540, 960}, false},    // left of every screen
      {{-40, 25, 1000, 560}, true},    // a little off the left edge
      {{0, 0, 4000, 4000}, false},     // larger than any screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MostlyOnADisplay(c.place, displays), c.used) << c.place.x << "," << c.place.y;
  }
  EXPECT_FALSE(MostlyOnADisplay({0, 0, 540, 960}, {}));
}

TEST(WindowPlace, AFirstWindowShrinksToFitAShortDisplayKeepingItsShape) {
  struct Case {
    ScreenRect usable;
    WindowSize expected;
  };
  const Case cases[] = {
      {{0, 0, 1080, 1920}, {540, 960}},  // fits: unchanged
      {{0, 0, 1920, 1080}, {540, 960}},  // 960 is under nine tenths of 1080
      {{0, 0, 1600, 900}, {455, 810}},   // a 900-point screen: 810 high, still 9:16
      {{0, 27, 1366, 741}, {375, 666}},  // a laptop with a panel: its usable height counts
      {{0, 0, 500, 2000}, {450, 800}},   // too narrow: the width decides
      {{0, 0, 0, 0}, {540, 960}},        // no known display: nothing changes
  };
  for (const auto& c : cases) {
    const WindowSize got = FitWindowToDisplay(540, 960, c.usable);
    EXPECT_EQ(got.width, c.expected.width) << c.usable.width << "x" << c.usable.height;
    EXPECT_EQ(got.height, c.expected.height) << c.usable.width << "x" << c.usable.height;
  }
}

}  // namespace
}  // namespace engine
