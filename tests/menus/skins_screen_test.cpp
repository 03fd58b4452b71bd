/*
 * Plays through the bird list as a player would, with taps, drags, the wheel and the back key, and
 * checks both what the cards show and what the managers hold. A test usually enters the level
 * scene, opens the list, presses a card by its path and lets some frames pass before looking.
 * Videos are mostly answered by hand: a press leaves a request in pendingVideos_ and AnswerVideo
 * reports success or failure, so a test decides when the answer comes. One test clears that hook
 * and goes through the advertising manager instead. Unlocks made from the list are followed
 * through to the presentation of the new bird.
 */
#include "tests/menus/menu_scene_fixture.h"

#include "frame/saved_state.h"
#include "level/final_screen.h"
#include "menus/skin_manager.h"
#include "menus/skins.h"
#include "publisher/ads_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace {

class SkinsScreenTest : public MenuSceneTest {
 protected:
  SkinManager& Manager() { return *SkinManager::GetInstance(); }
  int32_t Coins() { return MainManager::GetInstance()->GetCoins(); }
  // Runs out the new-bird presentation: its three seconds, a tap, the page turn.
  void FinishPresentation(Skins& skins) {
    Frames(26);
    EXPECT_TRUE(skins.IsPresenting()) << "the presentation waits for a tap";
    // Press and release are queued with a step between them, so they fall in different frames. The
    // release is handled in the frames that follow, which also give the page turn time to finish.
    engine_.input().QueuePointerDown({540, 300});
    engine_.Step();
    engine_.input().QueuePointerUp({540, 300});
    Frames(12);
    EXPECT_FALSE(skins.IsPresenting());
    EXPECT_FALSE(Shown("Canvas/Skins/NewSkin"));
    EXPECT_FALSE(Shown("Canvas/Skins/Transition"));
  }
};

TEST_F(SkinsScreenTest, CardsShowOwnedBirdsInColourAndLockedOnesWithTheirPrice) {
  Enter();
  OpenSkins();
  auto* worn = engine_.FindByPath(Card(0) + "/Bird")->GetComponent<engine::SkeletonAnimation>();
  auto* locked = engine_.FindByPath(Card(7) + "/Bird")->GetComponent<engine::SkeletonAnimation>();
  EXPECT_EQ(worn->color, engine::Color::white());
  // Opaque black turns the locked bird into a silhouette; white leaves the picture's own colours
  // as they are.
  EXPECT_EQ(locked->color, engine::Color(0, 0, 0, 1));
  EXPECT_FLOAT_EQ(worn->gameObject()->transform().localScale().x, 0.7f);
  EXPECT_FLOAT_EQ(locked->gameObject()->transform().localScale().x, 0.6f);
  EXPECT_EQ(CardAnimation(0), "dance2");
  EXPECT_EQ(CardAnimation(7), "shop");
  EXPECT_EQ(CardAnimation(18), "idle_shotgun");  // owned from the start, not worn
  // The badge has two meanings: the price in coins for bird 7, and the number of videos still to
  // watch for birds 4 and 12. Owned birds hide it.
  EXPECT_EQ(Badge(7), std::to_string(Manager().GetSkinPrice(7)));
  EXPECT_EQ(Badge(4), "5");
  EXPECT_EQ(Badge(12), "3");
  EXPECT_EQ(Badge(0), "(hidden)");
  EXPECT_EQ(Badge(18), "(hidden)");
  EXPECT_FALSE(Shown(Card(0) + "/YellowBack"));
  EXPECT_TRUE(Shown(Card(7) + "/YellowBack"));
}

TEST_F(SkinsScreenTest, ALockedBirdsBadgeRidesOnItsHead) {
  Enter();
  OpenSkins();
  auto* bird = engine_.FindByPath(Card(7) + "/Bird")->GetComponent<engine::SkeletonAnimation>();
  auto* badge = engine_.FindByPath(Card(7) + "/Bird/Price")->GetComponent<engine::ui::RectTransform>();
  // Collects the distinct badge positions. The offset check alone would also pass if the head
  // never moved, so more than 3 different places in 8 frames are required as well.
  std::set<std::pair<float, float>> places;
  for (int i = 0; i < 8; ++i) {
    engine_.Step();
    const engine::Bone* head = bird->skeleton().FindBone("head");
    ASSERT_NE(head, nullptr);
    // The bird's frame in canvas units: the picture's scale times the skeleton's.
    const engine::Vector2 onHead{head->world.x * bird->scale * bird->skeleton().scale.x,
                                 head->world.y * bird->scale * bird->skeleton().scale.y};
    // The badge keeps a fixed distance of 40 across and 150 up from the head bone, measured in the
    // bird's own frame.
    const engine::Vector2 offset = badge->anchoredPosition() - onHead;
    EXPECT_NEAR(offset.x, 40, 0.01);
    EXPECT_NEAR(offset.y, 150, 0.01);
    places.insert({badge->anchoredPosition().x, badge->anchoredPosition().y});
  }
  EXPECT_GT(places.size(), 3u) << "the badge stands still while the bird's head moves";
}

TEST_F(SkinsScreenTest, WearingSkin20PlaysTheRifleIdleInTheList) {
  Enter([] { engine::Prefs::SetInt("currentSkin", 20); });
  // Makes the manager take the stored bird before the list opens, so the cards are drawn with bird
  // 20 as the worn one.
  SkinManager::GetInstance()->LoadFromSaves();
  OpenSkins();
  EXPECT_EQ(CardAnimation(20), "idle_ak47");
  EXPECT_EQ(CardAnimation(0), "shop");  // unlocked but not worn
}

// One tap has to pay, unlock, wear and save, and then start the presentation. Starting from the
// price plus 7 leaves 7 coins, which shows that the price was taken exactly once.
TEST_F(SkinsScreenTest, BuyingWithEnoughCoinsUnlocksWearsAndPresents) {
  Enter();
  const int32_t price = Manager().GetSkinPrice(3);
  SetCoins(price + 7);
  Skins& skins = OpenSkins();
  ASSERT_TRUE(Press(Card(3)));
  EXPECT_EQ(Coins(), 7);
  EXPECT_TRUE(Manager().IsSkinUnlocked(3));
  EXPECT_EQ(Manager().GetCurrentSkin(), 3);
  EXPECT_EQ(saved::Get(saved::coins), 7);
  // The purchase must be on disk before the presentation runs, so that closing the game during it
  // loses nothing.
  EXPECT_FALSE(engine::Prefs::Current().HasUnsavedChanges());
  EXPECT_TRUE(skins.IsPresenting());
  EXPECT_TRUE(Shown("Canvas/Skins/NewSkin"));
  auto* bird =
      engine_.FindByPath("Canvas/Skins/NewSkin/Bird/Skeleton")->GetComponent<engine::SkeletonAnimation>();
  EXPECT_EQ(bird->skeleton().SkinName(), Manager().GetAnimationName(3));
  FinishPresentation(skins);
  // The list shows the new bird worn, and stays open.
  EXPECT_EQ(Badge(3), "(hidden)");
  EXPECT_EQ(CardAnimation(3), "dance2");
  EXPECT_TRUE(Shown("Canvas/Skins"));
}

// One coin short: the tap still lands on the card, but nothing is paid, unlocked or presented, and
// the list stays open.
TEST_F(SkinsScreenTest, TooFewCoinsChangeNothing) {
  Enter();
  SetCoins(Manager().GetSkinPrice(3) - 1);
  Skins& skins = OpenSkins();
  ASSERT_TRUE(Press(Card(3)));
  EXPECT_EQ(Coins(), Manager().GetSkinPrice(3) - 1);
  EXPECT_FALSE(Manager().IsSkinUnlocked(3));
  EXPECT_EQ(Manager().GetCurrentSkin(), 0);
  EXPECT_FALSE(skins.IsPresenting());
  EXPECT_TRUE(Shown("Canvas/Skins"));
}

// Bird 18 is owned from the start, so the tap is a choice and not a purchase: it is worn at once
// and the list gives way to the start screen.
TEST_F(SkinsScreenTest, PickingAnOwnedBirdWearsItAndCloses) {
  Enter();
  OpenSkins();
  ASSERT_TRUE(Press(Card(18)));
  Settle();
  EXPECT_EQ(Manager().GetCurrentSkin(), 18);
  EXPECT_FALSE(Shown("Canvas/Skins"));
  EXPECT_TRUE(Shown("Canvas/StartScreen"));
}

// Each press asks for one video and must be answered before the next. Bird 12 goes from 3 to 2.
// Bird 4 goes from 5 to 1 over four videos and is unlocked, worn and presented on the fifth.
TEST_F(SkinsScreenTest, FiveVideosUnlockBird4AndOneOfThreeLowersBird12) {
  Enter();
  Skins& skins = OpenSkins();
  ASSERT_TRUE(Press(Card(12)));
  AnswerVideo(true);
  EXPECT_EQ(Badge(12), "2");
  EXPECT_EQ(Manager().GetVideosLeftForVideoSkin(12), 2);
  EXPECT_FALSE(skins.IsPresenting());

  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Press(Card(4)));
    AnswerVideo(true);
  }
  EXPECT_EQ(Badge(4), "1");
  EXPECT_FALSE(Manager().IsSkinUnlocked(4));
  ASSERT_TRUE(Press(Card(4)));
  AnswerVideo(true);
  EXPECT_TRUE(Manager().IsSkinUnlocked(4));
  EXPECT_EQ(Manager().GetCurrentSkin(), 4);
  EXPECT_TRUE(skins.IsPresenting());
  FinishPresentation(skins);
}

TEST_F(SkinsScreenTest, AVideoBirdIsEarnedThroughTheAdvertisingManager) {
  Skins::videos = {};  // the game's own: the desktop video pays after two seconds
  Enter();
  Skins& skins = OpenSkins();
  const AdsManager* ads = AdsManager::GetInstance();
  ASSERT_NE(ads, nullptr);
  // A video is not ready at once, so frames are run until one is, with a limit of 40 so that a
  // failure ends the test and does not hang it.
  for (int i = 0; i < 40 && !ads->IsVideoReady(); ++i) engine_.Step();
  ASSERT_TRUE(ads->IsVideoReady());
  ASSERT_TRUE(Press(Card(2)));
  EXPECT_EQ(ads->videosPlaying(), 1);
  // Converts the length of the local video into frames and adds four to spare, so that the reward
  // has arrived before the checks.
  Frames(static_cast<int>(AdsManager::kLocalVideoSeconds / kDt) + 4);
  EXPECT_EQ(ads->videosPlaying(), 0);
  EXPECT_TRUE(Manager().IsSkinUnlocked(2));
  EXPECT_EQ(Manager().GetCurrentSkin(), 2);
  EXPECT_TRUE(skins.IsPresenting());
}

TEST_F(SkinsScreenTest, AFailedVideoChangesNothing) {
  Enter();
  Skins& skins = OpenSkins();
  ASSERT_TRUE(Press(Card(2)));
  AnswerVideo(false);
  // Having failed from a card, the video is tried again from the worms button. This press can only
  // ask for a video if the first failure cleared the in-flight state.
  ASSERT_TRUE(Press("Canvas/Skins/SkinHolder/Video"));
  AnswerVideo(false);
  EXPECT_FALSE(Manager().IsSkinUnlocked(2));
  EXPECT_EQ(Manager().GetVideosLeftForVideoSkin(2), 1);
  EXPECT_EQ(Coins(), 0);
  EXPECT_FALSE(skins.IsPresenting());
  EXPECT_FALSE(skins.IsVideoInFlight());
}

TEST_F(SkinsScreenTest, TheVideoButtonEarnsTenWormsAndOnlyShowsWhenAVideoIsReady) {
  Enter();
  Skins& skins = OpenSkins();
  // With a video on offer the button's row is part of the list, so the top position is 0. Without
  // one the top moves down past that row, and the minimum becomes greater than 0.
  EXPECT_FLOAT_EQ(skins.GetMinScroll(), 0);
  ASSERT_TRUE(Press("Canvas/Skins/SkinHolder/Video"));
  AnswerVideo(true);
  EXPECT_EQ(Coins(), 10);

  // No video to offer: the list rests with that row under the title band, and a video bird
  // asks for nothing.
  Key(engine::Key::Escape);
  Settle();
  videoReady_ = false;
  OpenSkins();
  EXPECT_GT(skins.GetMinScroll(), 0);
  EXPECT_FLOAT_EQ(skins.GetScrollPosition(), skins.GetMinScroll());
  ASSERT_TRUE(Press(Card(2)));
  EXPECT_TRUE(pendingVideos_.empty());
}

TEST_F(SkinsScreenTest, OneVideoInFlightAndALateAnswerStillCounts) {
  Enter();
  Skins& skins = OpenSkins();
  ASSERT_TRUE(Press(Card(14)));
  ASSERT_TRUE(Press(Card(14)));  // a second tap while the first video plays
  ASSERT_TRUE(Press("Canvas/Skins/SkinHolder/Video"));
  // Three presses from two different places leave a single request, so the card and the worms
  // button share one in-flight state.
  EXPECT_EQ(pendingVideos_.size(), 1u);
  EXPECT_TRUE(skins.IsVideoInFlight());

  // The player left before the video reported: the watch is credited, nothing is presented.
  Key(engine::Key::Escape);
  Settle();
  ASSERT_FALSE(Shown("Canvas/Skins"));
  // The answer arrives with the list already closed. Bird 14 still goes from 3 to 2 and the change
  // is saved, and the in-flight state must clear so that later videos can be asked for.
  AnswerVideo(true);
  EXPECT_EQ(Manager().GetVideosLeftForVideoSkin(14), 2);
  EXPECT_FALSE(engine::Prefs::Current().HasUnsavedChanges());
  EXPECT_FALSE(skins.IsPresenting());
  EXPECT_FALSE(skins.IsVideoInFlight());
}

TEST_F(SkinsScreenTest, AnUpwardDragOfAnyLengthCancelsTheTapADownwardOneDoesNot) {
  const struct {
    float dy;  // screen pixels, up positive
    bool taken;
  } cases[] = {{1, false}, {60, false}, {-40, true}};
  // A single pixel upwards is enough to cancel the tap, while 40 pixels downwards leave it valid.
  // Bird 7 is unlocked beforehand, so a tap that counts shows up as bird 7 being worn.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dy);
    Enter([] { engine::Prefs::SetInt("skinUnlocked7", 1); });
    SkinManager::GetInstance()->LoadFromSaves();
    OpenSkins();
    const engine::Vector2 at = CardOnScreen(7);
    engine_.input().QueuePointerDown(at);
    engine_.Step();
    engine_.input().QueuePointerMove(at + engine::Vector2{0, c.dy});
    engine_.Step();
    // Released where the card is now (it follows the finger up; down it is held at the top).
    engine_.input().QueuePointerUp(CardOnScreen(7));
    engine_.Step();
    EXPECT_EQ(Manager().GetCurrentSkin() == 7, c.taken);
    // Puts bird 0 back on, or the next case could read bird 7 left over from this one.
    Manager().SetCurrentSkin(0);
  }
}

TEST_F(SkinsScreenTest, AFlingCoastsWithFrictionAndStopsAtTheEnds) {
  Enter();
  Skins& skins = OpenSkins();
  const engine::Vector2 at{540, 900};
  engine_.input().QueuePointerDown(at);
  engine_.Step();
  // A move of 100 pixels within one step, released at the same point, gives the list its starting
  // speed.
  engine_.input().QueuePointerMove(at + engine::Vector2{0, 100});
  engine_.Step();
  engine_.input().QueuePointerUp(at + engine::Vector2{0, 100});
  engine_.Step();
  const float speed = skins.GetScrollSpeed();
  ASSERT_GT(speed, 0);
  const float y = skins.GetScrollPosition();
  engine_.Step();
  // Friction takes 1000 units per second off the speed, so one step takes off 1000 times the step
  // length.
  EXPECT_NEAR(skins.GetScrollSpeed(), speed - 1000 * kDt, 1e-3);
  EXPECT_GT(skins.GetScrollPosition(), y);

  // Time stopped with a finger on the list: nothing moves, nothing divides by zero.
  engine_.input().QueuePointerDown(at);
  engine_.Step();
  const float still = skins.GetScrollPosition();
  InFrame([&] { skins.Scroll(0); });
  EXPECT_TRUE(std::isfinite(skins.GetScrollSpeed()));
  EXPECT_FLOAT_EQ(skins.GetScrollPosition(), still);
  engine_.input().QueuePointerUp(at);
  engine_.Step();

  // Far past the end: held at the last row, standing still.
  InFrame([&] { skins.Wheel(-100); });
  EXPECT_GT(skins.GetScrollPosition(), still);
  EXPECT_FLOAT_EQ(skins.GetScrollPosition(), skins.maxScroll);
  InFrame([&] { skins.Wheel(100); });
  EXPECT_FLOAT_EQ(skins.GetScrollPosition(), skins.GetMinScroll());
  EXPECT_FLOAT_EQ(skins.GetScrollSpeed(), 0);
}

TEST_F(SkinsScreenTest, TheMouseWheelScrollsTheList) {
  Enter();
  Skins& skins = OpenSkins();
  const float y = skins.GetScrollPosition();
  engine_.input().QueueWheel(-2);  // towards the player: later birds
  engine_.Step();
  // Two notches move the list 480, so one notch is worth 240. The sign flips: a negative wheel
  // value raises the scroll position.
  EXPECT_NEAR(skins.GetScrollPosition(), y + 480, 1);
}

TEST_F(SkinsScreenTest, ThePauseMenusAndTheEndScreensBirdsButtonsOpenAWorkingListThatCanBeLeft) {
  const struct {
    const char* via;
    bool endScreen;  // else the pause menu
    const char* button;
  } cases[] = {{"pause menu", false, "Canvas/Hud/PauseMenu/MyBirds"},
               {"end screen", true, "Canvas/FinalScreen/Buttons/Skins"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.via);
    Gameplay& g = Enter();
    g.Play();
    // Waits for the game to leave its paused state, for at most 40 frames, so that the pause
    // button or the end screen is used from running play.
    for (int i = 0; i < 40 && g.IsPaused(); ++i) engine_.Step();
    if (c.endScreen) {
      // Brings up the end screen directly inside a frame, so the test does not have to play a
      // level to its end.
      InFrame([&g] {
        g.finalScreen->gameObject()->SetActive(true);
        g.finalScreen->Init(true, 0, 0);
      });
    } else {
      ASSERT_TRUE(Press("Canvas/Hud/Pause"));
      Settle();
    }
    // The button makes the scene load again, so g refers to the old scene from here on and is not
    // used any more in this round.
    ASSERT_TRUE(Press(c.button));
    Frames(4);
    engine_.Step();  // the scene loads again at the end of a frame
    Frames(2);
    ASSERT_TRUE(Shown("Canvas/Skins"));
    EXPECT_FALSE(Shown("Canvas/StartScreen"));
    // Shows that the cards were filled in after the reload, with the worn bird dancing, and that
    // the list is not just an empty page.
    EXPECT_EQ(CardAnimation(0), "dance2");
    // Working: an owned bird is worn and the list closes to the start screen.
    ASSERT_TRUE(Press(Card(18)));
    Settle();
    EXPECT_EQ(SkinManager::GetInstance()->GetCurrentSkin(), 18);
    EXPECT_FALSE(Shown("Canvas/Skins"));
    EXPECT_TRUE(Shown("Canvas/StartScreen"));
    // And the back key leaves it too.
    OpenSkins();
    Key(engine::Key::Escape);
    Settle();
    EXPECT_FALSE(Shown("Canvas/Skins"));
    EXPECT_TRUE(Shown("Canvas/StartScreen"));
    // The second round expects bird 0 to be the dancing one, so the choice of bird 18 has to be
    // undone here.
    SkinManager::GetInstance()->SetCurrentSkin(0);
  }
}

}  // namespace
