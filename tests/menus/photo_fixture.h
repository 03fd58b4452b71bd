#pragma once
// The level scene with a data folder of its own and a camera renderer, as the game
// runs it: for the tests that read the photos and screenshots it writes.

#include "tests/level/level_run_fixture.h"
#include "tests/support/data_folder.h"

#include "engine/present/picture_renderer.h"
#include "engine/ui/rect_transform.h"
#include "menus/photo_lab.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace photo_test {

namespace fs = std::filesystem;

using test_support::DataFolder;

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
