#pragma once
// The level scene with a data folder of its own and a camera renderer, as the game
// runs it: for the tests that read the photos and screenshots it writes.

#include "tests/level/level_run_fixture.h"

#include "engine/present/picture_renderer.h"
#include "engine/ui/rect_transform.h"
#include "menus/photo_lab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace photo_test {

namespace fs = std::filesystem;

// A fresh data folder per test, named so parallel runs never share one.
inline fs::path MakeDataFolder() {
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

}  // namespace photo_test
