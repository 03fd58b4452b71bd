/*
 * Checks that the skeleton content holds the names and properties the game relies on, and that the
 * loader reports bad input instead of giving up on it. The fixture tests share one library, loaded
 * once from the default folder and only read afterwards, so they can run in any order. They go
 * from broad to narrow: files load, names exist, then the skins, events, lengths and movement of
 * single rigs are checked. The last two tests build their own library, so the real content does
 * not affect them.
 */
#include "content/skeletons/skeleton_library.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/anim/animation_state.h"
#include "engine/anim/skeleton.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>

namespace {

// Selects the lookup a row goes through in EveryRequiredNameExists. Names are checked per kind, so
// a slot called "body" does not satisfy a row that asks for a bone of that name.
enum class Kind { Animation, Skin, Event, Bone, Slot };

// The views refer to string literals, which live for the whole program, so a row owns nothing and
// the table can be constexpr.
struct Required {
  std::string_view skeleton;
  Kind kind;
  std::string_view name;
};

// Every name the game asks of the skeleton content. Code that asks for a new name adds
// its row here, so a missing animation or skin shows up as a failing row.
constexpr Required kRequired[] = {
    // The bird in the level: run loops by weapon, pecks, takes, failures.
    {"bird", Kind::Animation, "run"},
    {"bird", Kind::Animation, "run_water"},
    {"bird", Kind::Animation, "run_ak47"},
    {"bird", Kind::Animation, "run_glock"},
    {"bird", Kind::Animation, "run_shotgun"},
    {"bird", Kind::Animation, "run_knife"},
    {"bird", Kind::Animation, "jump"},
    {"bird", Kind::Animation, "jump_empty"},
    {"bird", Kind::Animation, "jump_fail"},
    {"bird", Kind::Animation, "jump_fly"},
    {"bird", Kind::Animation, "run_knife_attack"},
    {"bird", Kind::Animation, "run_knife_fail"},
    {"bird", Kind::Animation, "run_ak47_attack"},
    {"bird", Kind::Animation, "run_ak47_fail"},
    {"bird", Kind::Animation, "run_glock_attack"},
    {"bird", Kind::Animation, "run_glock_fail"},
    {"bird", Kind::Animation, "run_shotgun_attack"},
    {"bird", Kind::Animation, "run_shotgun_fail"},
    {"bird", Kind::Event, "couch"},
    {"bird", Kind::Event, "fail"},
    {"bird", Kind::Event, "shot"},
    // The bird in the menus, end screens, daily prize and the feeding chicks.
    {"bird", Kind::Animation, "idle1"},
    {"bird", Kind::Animation, "idle2"},
    {"bird", Kind::Animation, "idle_ak47"},
    {"bird", Kind::Animation, "idle_glock"},
    {"bird", Kind::Animation, "idle_shotgun"},
    {"bird", Kind::Animation, "idle_knife"},
    {"bird", Kind::Animation, "dance2"},
    {"bird", Kind::Animation, "shop"},
    {"bird", Kind::Animation, "bonus_idle"},
    {"bird", Kind::Animation, "bonus_eat"},
    {"bird", Kind::Animation, "dance1"},
    {"bird", Kind::Animation, "dance3"},
    {"bird", Kind::Animation, "dance4"},
    {"bird", Kind::Animation, "dance5"},
    {"bird", Kind::Animation, "fail1"},
    {"bird", Kind::Animation, "fail2"},
    {"bird", Kind::Animation, "fail3"},
    {"bird", Kind::Animation, "fail4"},
    {"bird", Kind::Animation, "fail5"},
    {"bird", Kind::Animation, "small_idle"},
    {"bird", Kind::Animation, "small_run"},
    {"bird", Kind::Animation, "small_eat"},
    {"bird", Kind::Animation, "small_eat_idle"},
    {"bird", Kind::Animation, "small_dance1"},
    {"bird", Kind::Animation, "small_dance2"},
    {"bird", Kind::Animation, "small_fail1"},
    {"bird", Kind::Animation, "small_fail2"},
    {"bird", Kind::Bone, "IK"},
    {"bird", Kind::Slot, "body"},
    // Seeds and effects of the level.
    {"worm", Kind::Animation, "hole"},
    {"worm", Kind::Animation, "appear"},
    {"worm", Kind::Animation, "idle"},
    {"worm", Kind::Animation, "hide"},
    {"worm", Kind::Animation, "gold_hole"},
    {"worm", Kind::Animation, "gold_appear"},
    {"worm", Kind::Animation, "gold_idle"},
    {"worm", Kind::Animation, "gold_hide"},
    {"explosion", Kind::Animation, "explode"},
    {"respawn", Kind::Animation, "respawn"},
    {"final_explosion", Kind::Animation, "explode_big"},
    {"color_switch", Kind::Animation, "appear"},
    {"color_switch", Kind::Animation, "idle"},
    {"color_switch", Kind::Animation, "disappear"},
    {"space", Kind::Animation, "appear"},
    {"space", Kind::Animation, "idle"},
    {"space", Kind::Animation, "disappear"},
    {"ufo", Kind::Animation, "start"},
    {"ufo", Kind::Animation, "fly"},
    {"ufo", Kind::Animation, "fire"},
    {"ufo", Kind::Animation, "disappear"},
    {"fire", Kind::Animation, "animation"},
    // HUD, end screens and menus.
    {"tutorial", Kind::Animation, "appear"},
    {"tutorial", Kind::Animation, "corn"},
    {"tutorial", Kind::Animation, "corn2"},
    {"tutorial", Kind::Animation, "tnt"},
    {"tutorial", Kind::Animation, "worm"},
    {"tutorial", Kind::Animation, "disappear"},
    {"birds_button", Kind::Animation, "birds_appear"},
    {"birds_button", Kind::Animation, "birds_idle"},
    {"birds_button", Kind::Animation, "birds_appear_alert"},
    {"birds_button", Kind::Animation, "birds_idle_alert"},
    {"star", Kind::Animation, "appear"},
    {"star", Kind::Animation, "white"},
    {"star", Kind::Animation, "black"},
    {"share_button", Kind::Skin, "pigeon"},
    {"share_button", Kind::Animation, "share_btn_appear"},
    {"share_button", Kind::Animation, "share_btn"},
    {"share_button", Kind::Animation, "share_btn_idle"},
    {"daily_bonus", Kind::Animation, "daily_bonus"},
    {"daily_bonus", Kind::Animation, "daily_bonus_active"},
    {"worm_bundle", Kind::Animation, "appear"},
    {"worm_bundle", Kind::Animation, "idle"},
    {"worm_bundle", Kind::Animation, "hit"},
    {"worm_bundle", Kind::Animation, "hide"},
    {"transition", Kind::Animation, "page_animation"},
    {"rays", Kind::Animation, "appear"},
    {"shine", Kind::Animation, "appear"},
    {"sign", Kind::Animation, "appear"},
    {"sign", Kind::Animation, "idle"},
    // The durian's time bomb by quarters pressed, and its dial.
    {"durian_bomb", Kind::Animation, "bomb_idle1"},
    {"durian_bomb", Kind::Animation, "bomb_idle2"},
    {"durian_bomb", Kind::Animation, "bomb_idle3"},
    {"durian_bomb", Kind::Animation, "bomb_idle4"},
    {"durian_dial", Kind::Animation, "timer_ide"},
    // The pistachio's shells: rests, movements, the empty shell, explosions and the kind skins.
    {"pistachio", Kind::Animation, "open_idle"},
    {"pistachio", Kind::Animation, "close_idle"},
    {"pistachio", Kind::Animation, "open"},
    {"pistachio", Kind::Animation, "close"},
    {"pistachio", Kind::Animation, "open_empty"},
    {"pistachio", Kind::Animation, "disappear1"},
    {"pistachio", Kind::Animation, "disappear2"},
    {"pistachio", Kind::Animation, "disappear3"},
    {"pistachio", Kind::Animation, "disappear4"},
    {"pistachio", Kind::Animation, "disappear5"},
    {"pistachio", Kind::Skin, "normal"},
    {"pistachio", Kind::Skin, "bad"},
    {"pistachio", Kind::Skin, "tnt"},
    {"pistachio", Kind::Skin, "laser"},
    {"pistachio", Kind::Skin, "color"},
    {"pistachio", Kind::Skin, "space"},
    {"pistachio", Kind::Skin, "ice"},
    {"pistachio", Kind::Skin, "aim"},
};

// Loads the library once for the whole suite instead of once per test. Tests must treat it as
// read-only, because a change made by one would be seen by those that run after it.
class SkeletonContent : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    library_ = new content::SkeletonLibrary();
    // The result is not checked here: a file that fails leaves an entry in Errors(), and
    // EveryFileLoads turns that into a failure with its message.
    library_->LoadAll(content::SkeletonLibrary::DefaultDirectory());
  }
  static void TearDownTestSuite() {
    delete library_;
    // Cleared so the pointer does not keep referring to the deleted library; a repeated run sets
    // the suite up again and assigns a new one.
    library_ = nullptr;
  }
  static content::SkeletonLibrary* library_;
};

// A static member not declared inline needs one definition outside the class, or the program does
// not link. It stays null until SetUpTestSuite runs.
content::SkeletonLibrary* SkeletonContent::library_ = nullptr;

TEST_F(SkeletonContent, EveryFileLoads) {
  // The streamed message is evaluated only when the check fails, so front() is reached only when
  // the list holds at least one error.
  EXPECT_TRUE(library_->Errors().empty()) << library_->Errors().front();
  EXPECT_NE(library_->Find(content::kBirdSkeleton), nullptr);
}

TEST_F(SkeletonContent, EveryRequiredNameExists) {
  for (const Required& r : kRequired) {
    // Puts the row into each failure message below, since the short texts there do not say which
    // name was asked for. The views are copied into strings because two string_views cannot be
    // joined with +.
    SCOPED_TRACE(std::string(r.skeleton) + " / " + std::string(r.name));
    const engine::SkeletonData* data = library_->Find(r.skeleton);
    // A missing rig ends the test here, as the lookups below need its data, and later rows are
    // then not checked. A missing name only records a failure and the loop goes on, so one run can
    // list several.
    ASSERT_NE(data, nullptr) << "no skeleton file";
    switch (r.kind) {
      case Kind::Animation:
        EXPECT_NE(data->FindAnimation(r.name), nullptr) << "no such animation";
        break;
      case Kind::Skin:
        EXPECT_NE(data->FindSkin(r.name), nullptr) << "no such skin";
        break;
      case Kind::Event:
        // Events, bones and slots are looked up by index. The first one has index 0, so found
        // means "at least 0", not "non-zero".
        EXPECT_GE(data->FindEventIndex(r.name), 0) << "no such event";
        break;
      case Kind::Bone:
        EXPECT_GE(data->FindBoneIndex(r.name), 0) << "no such bone";
        break;
      case Kind::Slot:
        EXPECT_GE(data->FindSlotIndex(r.name), 0) << "no such slot";
        break;
    }
  }
}

TEST_F(SkeletonContent, BirdHasTheTwentyTwoDistinctSkins) {
  const engine::SkeletonData* bird = library_->Find(content::kBirdSkeleton);
  ASSERT_NE(bird, nullptr);
  // Pins the first entry, so moving another skin to the front fails here even though each name
  // still exists.
  EXPECT_EQ(content::kBirdSkinNames[0], "pigeon");
  std::set<std::string_view> seen;
  std::set<unsigned> bodyColours;
  // Looked up once from the shared data. The index fits each skeleton made in the loop, because
  // they are all built from this same rig.
  const int body = bird->FindSlotIndex("body");
  for (std::string_view name : content::kBirdSkinNames) {
    SCOPED_TRACE(std::string(name));
    const engine::Skin* skin = bird->FindSkin(name);
    ASSERT_NE(skin, nullptr);
    EXPECT_TRUE(seen.insert(name).second) << "listed twice";
    // A new skeleton for each skin, so the attachment read below cannot be left over from the skin
    // before it.
    engine::Skeleton sk(*bird);
    ASSERT_TRUE(sk.SetSkin(name));
    const engine::Attachment* a = sk.Slots()[body].GetAttachment();
    ASSERT_NE(a, nullptr);
    const engine::Color c = a->color;
    // Packs the colour into one number so that a set can compare it, with red in bits 16 to 23,
    // green in 8 to 15 and blue in 0 to 7. The casts cut fractions off: (1, 0.5, 0) gives 255, 127
    // and 0, so 0xFF7F00. Channels have to lie in 0 to 1, or they would spill into their
    // neighbour's bits.
    const unsigned key = static_cast<unsigned>(c.r * 255) << 16 | static_cast<unsigned>(c.g * 255) << 8 |
                         static_cast<unsigned>(c.b * 255);
    bodyColours.insert(key);
  }
  // Equal body colours count once in the set. The limit lets some skins share a colour, but fails
  // when so many look alike that fewer than 18 colours remain.
  EXPECT_GE(bodyColours.size(), 18u) << "skins should look different from one another";
}

TEST_F(SkeletonContent, OnlyTheFourArmySkinsCarryAWeapon) {
  const engine::SkeletonData* bird = library_->Find(content::kBirdSkeleton);
  ASSERT_NE(bird, nullptr);
  const std::set<std::string_view> armed = {"army_pigeon", "army_seagull", "army_chick", "army_chicken"};
  for (std::string_view name : content::kBirdSkinNames) {
    engine::Skeleton sk(*bird);
    ASSERT_TRUE(sk.SetSkin(name));
    // No animation is applied, so what the slot shows here comes from the rig and the chosen skin
    // alone.
    const bool hasWeapon = sk.FindSlot("weapon")->GetAttachment() != nullptr;
    // Works in both directions: an army skin without a weapon fails, and so does any other skin
    // that has one.
    EXPECT_EQ(hasWeapon, armed.count(name) == 1) << name;
  }
}

TEST_F(SkeletonContent, RespawnLastsExactlyItsNominalLength) {
  const engine::SkeletonData* respawn = library_->Find(content::kRespawnSkeleton);
  ASSERT_NE(respawn, nullptr);
  // EXPECT_FLOAT_EQ allows 4 float steps, about 0.000002 at this size. Even 5.8333333 is about
  // 0.0000033 away and would fail, so the content has to keep the rounded value.
  EXPECT_FLOAT_EQ(respawn->FindAnimation("respawn")->duration, 5.83333f);
}

TEST_F(SkeletonContent, FailAnimationsStingThenCough) {
  const engine::SkeletonData* bird = library_->Find(content::kBirdSkeleton);
  ASSERT_NE(bird, nullptr);
  for (const char* name :
       {"jump_fail", "run_knife_fail", "run_ak47_fail", "run_glock_fail", "run_shotgun_fail"}) {
    SCOPED_TRACE(name);
    const engine::Animation* a = bird->FindAnimation(name);
    ASSERT_NE(a, nullptr);
    // Guards front() and back(), which must not be called on an empty list, and makes sure that
    // they are two different entries.
    ASSERT_GE(a->events.size(), 2u);
    // An animation stores its events as indexes into the rig's event list, so the name has to be
    // fetched from there. Only the first and last entries are checked; others may lie between
    // them.
    EXPECT_EQ(bird->Events()[a->events.front().event].name, "fail");
    EXPECT_EQ(bird->Events()[a->events.back().event].name, "couch");
  }
}

// Each bird animation must visibly move something: the pose sampled through the whole
// animation has to leave the rest pose by a clear margin somewhere.
TEST_F(SkeletonContent, EveryBirdAnimationMoves) {
  const engine::SkeletonData* bird = library_->Find(content::kBirdSkeleton);
  ASSERT_NE(bird, nullptr);
  engine::Skeleton rest(*bird);
  // The distances below use world positions, so the rest pose needs its world transforms worked
  // out once before the loop.
  rest.UpdateWorldTransform();
  for (const engine::Animation& animation : bird->Animations()) {
    SCOPED_TRACE(animation.name);
    // Skeleton and state are new for each animation, so a pose left by the previous one cannot
    // count as movement.
    engine::Skeleton sk(*bird);
    engine::AnimationState state(*bird);
    // Played without looping, so the sample taken at the full duration belongs to the end of the
    // animation and not to a new round.
    engine::TrackEntry e = state.SetAnimation(0, animation.name, false);
    float largest = 0;
    // Takes 21 samples, both ends included: a 2 s animation is posed at 0, 0.1, 0.2 and so on up
    // to 2 s. A movement that starts and ends at rest is still caught in between.
    for (int i = 0; i <= 20; ++i) {
      e.SetTrackTime(animation.duration * i / 20.0f);
      state.ApplyAtOnce(sk);
      for (size_t b = 0; b < sk.Bones().size(); ++b) {
        // Only positions are compared. A bone that turns in place adds nothing itself and shows up
        // through the bones attached to it; a change of colour or attachment does not count as
        // movement.
        largest = std::max(largest, engine::Vector2::Distance(sk.Bones()[b].world, rest.Bones()[b].world));
      }
    }
    EXPECT_GT(largest, 0.03f) << "no bone moves more than 3 hundredths of a unit";
  }
}

TEST(SkeletonLibrary, MissingFolderAndMissingNameAreReported) {
  content::SkeletonLibrary library;
  // The result is the number of skeletons loaded. An unreadable folder gives 0 and a single error,
  // and the library can still be queried afterwards, as the Get call below does.
  EXPECT_EQ(library.LoadAll("/nonexistent/skeletons"), 0);
  ASSERT_EQ(library.Errors().size(), 1u);
  EXPECT_NE(library.Errors()[0].find("/nonexistent/skeletons: cannot list the skeleton folder"),
            std::string::npos);
  engine::LogCapture capture;
  EXPECT_EQ(library.Get("bird"), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "no skeleton named \"bird\" is loaded"));
}

TEST(SkeletonLibrary, BadFileIsSkippedAndTheRestLoad) {
  namespace fs = std::filesystem;
  // The seed in the name makes a folder of the test's own below the system's temporary one, so no
  // files have to be kept in the source tree for it.
  const fs::path dir = fs::temp_directory_path() /
                       ("anim_library_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  fs::create_directories(dir);
  // Each stream is a temporary that is destroyed at the end of its statement. That flushes and
  // closes the file, so LoadAll reads complete contents.
  std::ofstream(dir / "good.json") << R"({"bones": [{"name": "root"}]})";
  // This is valid JSON, but the slot refers to bone "x" while only "root" exists, so the file
  // fails on its content and not on its syntax.
  std::ofstream(dir / "bad.json")
      << R"({"bones": [{"name": "root"}], "slots": [{"name": "s", "bone": "x"}]})";
  std::ofstream(dir / "notes.txt") << "not a skeleton";
  content::SkeletonLibrary library;
  engine::LogCapture capture;
  // Three files lie in the folder, yet one load and one error are expected: the text file must be
  // passed over without counting as either.
  EXPECT_EQ(library.LoadAll(dir.string()), 1);
  EXPECT_NE(library.Find("good"), nullptr);
  EXPECT_EQ(library.Find("bad"), nullptr);
  ASSERT_EQ(library.Errors().size(), 1u);
  // The error gives the full path, the place inside the document and the reason. The log line
  // checked below must carry the same text after its prefix.
  const std::string expected = (dir / "bad.json").string() + ": slots[0]: no bone named \"x\"";
  EXPECT_EQ(library.Errors()[0], expected);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "skeleton not loaded: " + expected));
  fs::remove_all(dir);
}

}  // namespace
