// The share photo and the screenshot key, made by the real level scene and read back
// from the PNG files they write.

#include "menus/photo_lab.h"

#include "photo_fixture.h"

#include "engine/core/log.h"
#include "engine/present/screenshot.h"
#include "engine/render/png.h"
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

using namespace photo_test;

// An earned star is drawn gold, one not earned nearly black.
bool Gold(engine::Rgba8 p) { return p.r > 200 && p.g > 140 && p.b < 120; }
// No colour passes both tests and a middle tone passes neither, so a star drawn in some other
// colour fails whichever result the row expects.
bool Dark(engine::Rgba8 p) { return p.r < 80 && p.g < 80 && p.b < 80; }

// ---- the level photo ----------------------------------------------------------------

struct StarCase {
  const char* name;
  int32_t stars;
  // Entry i belongs to starSkeletons[i]; the earned stars fill from the first, so one star lights
  // index 0.
  std::vector<bool> lit;
};

class LevelPhoto : public Photos, public ::testing::WithParamInterface<StarCase> {};

// Makes the photo through the panel, then reads the PNG back and samples one pixel at the centre
// of each star.
TEST_P(LevelPhoto, IsAnRgbPictureOfThePhotoSizeWithTheStarsAsEarned) {
  const StarCase& c = GetParam();
  Gameplay& g = EnterScene();
  engine::LogCapture log;
  InFrame([&] {
    // The caller switches the panel on, and the share hides it again after saving.
    Lab().gameObject()->SetActive(true);
    // Levels count from 0 here, so 4 is shown as "LEVEL: 5". The shared text is kept as passed in,
    // so its own 5 has to come from the caller.
    Lab().SharePhotoLevels(4, c.stars, "Hey! I passed level 5 in Cooravel!");
  });
  EXPECT_FALSE(Lab().gameObject()->activeSelf()) << "the panel hides once the photo is saved";
  EXPECT_TRUE(log.AnyLineHas("Photo saved to: " + PhotoFile()));
  EXPECT_EQ(Lab().sharedText(), "Hey! I passed level 5 in Cooravel!");
  EXPECT_EQ(Lab().levelCompleted->text, "LEVEL: 5");

  engine::RgbaImage png;
  int channels = 0;
  ASSERT_TRUE(engine::ReadPng(PhotoFile(), png, &channels));
  // Three channels mean the file carries no alpha, although the image it is read into has room for
  // it.
  EXPECT_EQ(channels, 3);
  EXPECT_EQ(png.width, Lab().photo->width);
  EXPECT_EQ(png.height, Lab().photo->height);
  for (size_t i = 0; i < c.lit.size(); ++i) {
    // PhotoPixelOf lays the panel out at the photo's size and turns the y axis over, because
    // screen y grows upwards and PNG rows grow downwards. In a photo 1000 pixels high, a centre at
    // y 900 is row 100.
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

// ---- the Feeding photo -----------------------------------------------------------------

TEST_F(Photos, AFeedingPhotoShowsTheFlockOfItsSizeInItsSkinsAllInOnePose) {
  EnterScene();
  // Three different skins, so a bird given the wrong one or a changed order shows up in the
  // comparison by index.
  const std::vector<std::string> skins = {"crow", "parrot", "kiwi"};
  engine::LogCapture log;
  InFrame([&] {
    Lab().gameObject()->SetActive(true);
    Lab().SharePhotoInfinite(42, "Hey! I earned 42 in feeding mode in Cooravel!", skins);
    // Guards the index 2 used below. Three birds belong in holder 2, one less than the size of the
    // flock. A failed ASSERT leaves just this lambda, and the checks after it still run.
    ASSERT_EQ(Lab().birdHolders.size(), 6u);
    for (size_t k = 0; k < Lab().birdHolders.size(); ++k)
      EXPECT_EQ(Lab().birdHolders[k]->activeSelf(), k == 2) << "holder " << k;
    const auto birds = Lab().birdHolders[2]->GetComponentsInChildren<engine::SkeletonAnimation>();
    ASSERT_EQ(birds.size(), 3u);
    for (size_t i = 0; i < birds.size(); ++i) {
      EXPECT_EQ(birds[i]->skeleton().SkinName(), skins[i]) << "bird " << i;
      // Each bird is compared with the first: the pose itself is left open, but it has to be the
      // same for the whole flock.
      EXPECT_EQ(birds[i]->Current().name, birds[0]->Current().name) << "bird " << i;
    }
    EXPECT_FALSE(Lab().bird->gameObject()->activeSelf()) << "the level photo's bird stays out";
  });
  EXPECT_EQ(Lab().scoreText->text, "42");
  EXPECT_TRUE(log.AnyLineHas("Photo saved to: " + PhotoFile()));
  EXPECT_EQ(Lab().sharedText(), "Hey! I earned 42 in feeding mode in Cooravel!");
  EXPECT_FALSE(Lab().gameObject()->activeSelf());
}

// No birds, or more than the largest flock, take the nearest holder.
TEST_F(Photos, AFeedingPhotoClampsTheFlockToTheHolders) {
  EnterScene();
  const struct {
    size_t birds;
    size_t holder;
  } cases[] = {{0, 0}, {7, 5}, {20, 5}};
  // The holder index is the flock size less one, kept within 0 to 5: no birds would give -1 and
  // take 0, while 7 and 20 would give 6 and 19 and take 5.
  for (const auto& c : cases) {
    InFrame([&] {
      // Each share hides the panel, so it has to be switched on again for every case.
      Lab().gameObject()->SetActive(true);
      Lab().SharePhotoInfinite(1, "", std::vector<std::string>(c.birds, "chick"));
      // The cases share one scene, so this also checks that the holder used by the case before has
      // been switched off.
      for (size_t k = 0; k < Lab().birdHolders.size(); ++k)
        EXPECT_EQ(Lab().birdHolders[k]->activeSelf(), k == c.holder) << c.birds << " birds, holder " << k;
    });
    EXPECT_TRUE(fs::exists(PhotoFile())) << c.birds << " birds";
  }
}

TEST_F(Photos, TheMainViewDoesNotShowThePanelWhileItIsUp) {
  EnterScene();
  engine::RgbaImage before, during;
  ASSERT_TRUE(engine::RenderScene(engine_, 270, 480, before));
  // The panel is switched on without asking for a photo, and the test steps no frame between the
  // two renders. The scene stands still, so a pixel that differs would come from the panel.
  Lab().gameObject()->SetActive(true);
  ASSERT_TRUE(engine::RenderScene(engine_, 270, 480, during));
  EXPECT_EQ(before.pixels, during.pixels);
}

TEST_F(Photos, TheEndScreenShareMakesThePhotoOfTheLevelWon) {
  // The progress is stored before the scene is entered, so the level loads with it in place.
  engine::Prefs::SetInt("lastLevelUnlocked", 3);
  engine::Prefs::SetString("stars", "2210");
  Gameplay& g = EnterScene();
  g.SetLevelNumber(2);
  const int32_t coins = MainManager::GetInstance()->GetCoins();
  InFrame([&] { g.finalScreen->ShareTapped(); });
  EXPECT_TRUE(fs::exists(PhotoFile()));
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins) << "the photo is made before the reward";
  // Level number 2 is the third level, and the picture and the shared text must both say 3.
  EXPECT_EQ(Lab().levelCompleted->text, "LEVEL: 3");
  EXPECT_EQ(Lab().sharedText(), "Hey! I passed level 3 in Cooravel!");
  EXPECT_FALSE(Lab().gameObject()->activeSelf());
}

// An unwritable data folder: read-only, and for a user the mode bits do not stop (root),
// the temporary file's name taken by a folder. The end screen's share logs, hides the
// panel and changes nothing else, not even after the reward's wait; once the folder can
// be written again, the next share saves its photo and pays.
TEST_F(Photos, AFailedWriteLogsHidesThePanelAndChangesNothingElse) {
  Gameplay& g = EnterScene();
  g.SetLevelNumber(0);
  InFrame([&] {
    g.finalScreen->gameObject()->SetActive(true);
    g.finalScreen->Init(false, 0, 3);
  });
  {
    // Gives the failed write an older photo to leave untouched. The inner block closes the file,
    // so its text is complete before the share is tried.
    std::ofstream old(PhotoFile(), std::ios::binary);
    old << "the previous photo";
  }
  // Has to come before the permissions are taken away, since a new folder cannot be made in a
  // read-only one.
  fs::create_directory(PhotoFile() + ".tmp");
  // Reading stays allowed, because the old photo is opened again below to compare its text.
  fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec);
  const int32_t coins = MainManager::GetInstance()->GetCoins();
  engine::LogCapture log;
  InFrame([&] { g.finalScreen->ShareTapped(); });
  EXPECT_FALSE(Lab().gameObject()->activeSelf());
  EXPECT_TRUE(log.AnyLineHas("photo: the photo was not saved to " + PhotoFile()));
  Frames(16);  // two seconds: past the reward's wait
  EXPECT_FALSE(log.AnyLineHas("Photo saved to:"));
  EXPECT_FALSE(Lab().photoSaved());
  EXPECT_EQ(Lab().sharedText(), "") << "nothing is shared without a photo";
  {
    std::ifstream old(PhotoFile(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "the previous photo");
  }
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins) << "no reward for a photo not saved";
  EXPECT_FALSE(saved::Has(saved::sharingGifted));
  // The end screen is still up, and a failed share must not set the level running behind it.
  EXPECT_TRUE(g.IsPaused());

  // Write permission comes back first, as the folder blocking the temporary name cannot be removed
  // without it.
  fs::permissions(data_, fs::perms::owner_all);
  fs::remove(PhotoFile() + ".tmp");
  InFrame([&] { g.finalScreen->ShareTapped(); });
  // The reward is paid after a wait, not with the tap, so the coins are compared once these frames
  // have run.
  Frames(16);
  EXPECT_TRUE(log.AnyLineHas("Photo saved to: " + PhotoFile()));
  // Measured from before the failed share, so the two taps together pay 10 once. The gifted flag,
  // absent after the failure, is set to 1 with this payment.
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), coins + 10);
  EXPECT_EQ(saved::Get(saved::sharingGifted), 1);
}

}  // namespace
