/*
 * Runs the main scene with a silent mixer and a settings file in a temporary folder, so sound can
 * be judged by mixer levels, play counts and stored values. The fixture loads the scene, opens the
 * settings panel and clicks its buttons through the pointer dispatcher, as a player would. A
 * second reader of the file tells what was really saved from what is only in memory. Further tests
 * cover the reset, the money bar, music changes between foggy and plain levels, and the button
 * that shrinks while held.
 */
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "engine/store/settings_store.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_dispatcher.h"
#include "engine/ui/text.h"
#include "frame/game_settings.h"
#include "frame/main_manager.h"
#include "frame/money_bar.h"
#include "frame/music_manager.h"
#include "frame/saved_state.h"
#include "frame/scaling_button.h"
#include "level/gameplay.h"
#include "level/level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A fresh folder for a store file, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp overwrites the X characters in place, so the pattern must be a writable string and
    // not a literal.
    std::string pattern = (std::filesystem::temp_directory_path() / "cooravel-sound-XXXXXX").string();
    // On failure path_ stays empty, and the destructor then has nothing to remove.
    if (const char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~TempFolder() {
    // The error_code overload reports a failed removal without throwing, which a destructor must
    // not do.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder when it went out of scope, while the first object still
  // used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  std::filesystem::path File() const { return path_ / "settings.db"; }

 private:
  std::filesystem::path path_;
};

// "Scene1" at 0.125 s frames with a silent mixer, stored settings in a real file, and
// two level templates: one plain, one with fog.
class SoundScene : public ::testing::Test {
 protected:
  SoundScene()
      : prefs_(engine::SettingsStore::Open(folder_.File())),
        engine_(Options()),
        audio_(engine_, /*silent=*/true,
               [this](std::string_view name) { return resources_.sounds().Get(name); }),
        pointer_(engine_) {
    RegisterGameContent(engine_);
    // The two templates differ only in hasFog, so any change of music between them comes from that
    // flag.
    for (const bool fog : {false, true}) {
      engine_.RegisterTemplate(fog ? "FogLevel" : "PlainLevel", [fog](engine::Transform* parent) {
        auto* o = engine::GameObject::Create(fog ? "FogLevel" : "PlainLevel", parent);
        o->AddComponent<Level>([fog](Level& l) { l.hasFog = fog; });
        return o;
      });
    }
  }
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    // 0.125 is exact in binary, so frame times add up without rounding: eight frames are exactly
    // one second.
    o.fixedDeltaTime = 0.125;
    o.maxDeltaTime = 0.125;
    return o;
  }

  // Loads the scene and runs its first frame. The level list is replaced between the two, so that
  // frame already finds the plain template at every index. A test that wants other levels sets
  // them afterwards and calls SetLevelNumber.
  Gameplay& EnterScene() {
    engine_.LoadSceneNow("Scene1");
    Gameplay* g = Gameplay::Instance();
    EXPECT_NE(g, nullptr);
    g->levels.assign(Gameplay::levelsCount, "PlainLevel");
    engine_.Step();
    return *g;
  }
  GameSettings& OpenPanel() {
    engine::GameObject* panel = engine_.FindByPath("Canvas/Settings");
    EXPECT_NE(panel, nullptr);
    // In place of the start screen, as the game opens it: its own back key must not answer too.
    engine_.FindByPath("Canvas/StartScreen")->SetActive(false);
    panel->SetActive(true);
    engine_.Step();
    return *panel->GetComponent<GameSettings>();
  }
  // A failed ASSERT leaves only this helper, not the test that called it; the path in the message
  // tells which click went wrong.
  void Press(const char* path) {
    ASSERT_TRUE(engine::ui::PointerDispatcher::Click(engine_.FindByPath(path))) << path;
  }
  float Decibels(const char* parameter) {
    // Starts at 1, which no test expects, so a parameter that cannot be read does not pass for the
    // full volume of 0 dB.
    float db = 1;
    EXPECT_TRUE(audio_.mixer().GetFloat(parameter, db)) << parameter;
    return db;
  }
  // What a second reader of the settings file sees.
  int32_t OnDisk(const saved::IntKey& key) {
    auto reader = engine::SettingsStore::Open(folder_.File());
    return reader->GetInt(key.name, -1);
  }

  // The order matters: the store file lies in folder_, so the folder is made before prefs_ opens
  // it and removed only after prefs_ is gone. The audio system and the dispatcher take the engine
  // and so come after it.
  TempFolder folder_;
  engine::ScopedPrefs prefs_;
  GameResources resources_;  // before the engine: its objects point into it
  engine::Engine engine_;
  engine::AudioSystem audio_;
  engine::ui::PointerDispatcher pointer_;
};

TEST_F(SoundScene, FreshInstallShowsBothOnWithTheirOffLabels) {
  EnterScene();
  GameSettings& settings = OpenPanel();
  EXPECT_EQ(settings.soundsImage->sprite, settings.soundsOnSprite);
  EXPECT_EQ(settings.musicImage->sprite, settings.musicOnSprite);
  EXPECT_NE(settings.soundsOnSprite, settings.soundsOffSprite);
  // The label names what a press will do, not the present state: while the sound is on it offers
  // to turn it off ("关").
  EXPECT_EQ(settings.soundsText->text, "声音 关");
  EXPECT_EQ(settings.musicText->text, "音乐 关");
  EXPECT_EQ(Decibels("ShotsVolume"), 0.0f);
  EXPECT_EQ(Decibels("MusicVolume"), 0.0f);
}

// Presses each toggle twice, which brings it back to on, so the next case again starts with both
// volumes at 0 dB. After each press the memory, the file, the mixer, the sprite and the label must
// agree.
TEST_F(SoundScene, EachTogglePressStoresOffThenOnAndSetsItsMixerVolume) {
  struct Case {
    const char* button;
    saved::IntKey key;
    const char* parameter;
    const char* other;  // the mixer volume the press must leave alone
    const char* offLabel;
    const char* onLabel;
  };
  const Case cases[] = {
      {"Canvas/Settings/Panel/Sounds", saved::shotsOn, "ShotsVolume", "MusicVolume", "声音 关", "声音 开"},
      {"Canvas/Settings/Panel/Music", saved::musicOn, "MusicVolume", "ShotsVolume", "音乐 关", "音乐 开"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    EnterScene();
    GameSettings& settings = OpenPanel();
    const bool sounds = c.key.name == saved::shotsOn.name;
    engine::ui::Image* image = sounds ? settings.soundsImage.get() : settings.musicImage.get();
    engine::ui::Text* label = sounds ? settings.soundsText.get() : settings.musicText.get();
    const std::string offSprite = sounds ? settings.soundsOffSprite : settings.musicOffSprite;
    const std::string onSprite = sounds ? settings.soundsOnSprite : settings.musicOnSprite;
    // Taken before the presses, so the later check of two more clicks does not depend on what
    // played earlier.
    const int clicks = settings.click->playCount();

    Press(c.button);
    EXPECT_EQ(saved::Get(c.key), 0);
    EXPECT_EQ(OnDisk(c.key), 0);
    EXPECT_EQ(Decibels(c.parameter), engine::AudioMixer::kSilenceDb);
    EXPECT_EQ(Decibels(c.other), 0.0f);
    EXPECT_EQ(image->sprite, offSprite);
    EXPECT_EQ(label->text, c.onLabel);

    Press(c.button);
    EXPECT_EQ(saved::Get(c.key), 1);
    EXPECT_EQ(OnDisk(c.key), 1);
    EXPECT_EQ(Decibels(c.parameter), 0.0f);
    EXPECT_EQ(image->sprite, onSprite);
    EXPECT_EQ(label->text, c.offLabel);
    EXPECT_EQ(settings.click->playCount(), clicks + 2);
  }
}

TEST_F(SoundScene, StoredOffIsShownAndAppliedWhenThePanelOpens) {
  // Stored before the scene loads, so the off state has to come from the settings and not from a
  // press.
  saved::Set(saved::musicOn, 0);
  EnterScene();
  GameSettings& settings = OpenPanel();
  EXPECT_EQ(settings.musicImage->sprite, settings.musicOffSprite);
  EXPECT_EQ(settings.musicText->text, "音乐 开");
  EXPECT_EQ(settings.soundsText->text, "声音 关");
  EXPECT_EQ(Decibels("MusicVolume"), engine::AudioMixer::kSilenceDb);
  EXPECT_EQ(Decibels("ShotsVolume"), 0.0f);
}

TEST_F(SoundScene, BackKeyClosesThePanelToTheStartScreen) {
  EnterScene();
  OpenPanel();
  engine_.input().QueueKeyDown(engine::Key::Escape);
  engine_.Step();
  engine_.input().QueueKeyUp(engine::Key::Escape);
  // Eight frames of 0.125 s give the fade one second to finish before the panels are checked.
  engine_.RunFrames(8);  // the fade out and back in
  EXPECT_FALSE(engine_.FindByPath("Canvas/Settings")->activeSelf());
  EXPECT_TRUE(engine_.FindByPath("Canvas/StartScreen")->activeSelf());
}

// Reset works in two steps. The first press only opens the dialog, with the file unchanged; the
// dialog's action then clears the store, the file and the managers that cached the old values.
TEST_F(SoundScene, ResetDeletesEveryStoredSettingOnlyOnceConfirmedAndStartsAgain) {
  saved::Set(saved::coins, 25);
  saved::Set(saved::lastLevelUnlocked, 9);
  saved::Set(saved::shotsOn, 0);
  // Puts the values in the file first; otherwise the later check that the question deletes nothing
  // would have nothing to find.
  saved::WriteToDisk();
  EnterScene();
  MainManager* main = MainManager::GetInstance();
  ASSERT_NE(main, nullptr);
  ASSERT_EQ(main->GetCoins(), 25);
  OpenPanel();
  Press("Canvas/Settings/Panel/Reset");
  engine_.Step();
  EXPECT_TRUE(engine_.FindByPath("Canvas/Dialog")->activeSelf());
  EXPECT_EQ(OnDisk(saved::coins), 25) << "the question deletes nothing";
  Press("Canvas/Dialog/Card/Action");
  EXPECT_FALSE(saved::Has(saved::coins));
  EXPECT_FALSE(saved::Has(saved::lastLevelUnlocked));
  EXPECT_FALSE(saved::Has(saved::shotsOn));
  // The file has lost the key too, so the old balance cannot return at the next start.
  EXPECT_EQ(OnDisk(saved::coins), -1);
  engine_.Step();
  // The managers that held the old values are gone: the next one reads the empty store.
  EXPECT_EQ(MainManager::Existing(), nullptr);
  ASSERT_NE(MainManager::GetInstance(), nullptr);
  EXPECT_EQ(MainManager::GetInstance()->GetCoins(), 0);
  EXPECT_EQ(engine_.activeSceneName(), "Identity");
}

TEST_F(SoundScene, MoneyBarShowsTheBalanceEveryFrameInTheAskedColour) {
  EnterScene();
  engine_.FindByPath("Canvas/MoneyBar")->SetActive(true);
  MoneyBar* bar = MoneyBar::Instance();
  ASSERT_NE(bar, nullptr);
  MainManager* main = MainManager::GetInstance();
  main->CoinsEarned(3);
  engine_.Step();
  EXPECT_EQ(bar->coins->text, "3");
  main->CoinsEarned(10);
  main->CoinsSpent(1);
  engine_.Step();
  // 3 + 10 - 1 = 12: both changes fall between two frames, and the bar shows the balance left
  // after them.
  EXPECT_EQ(bar->coins->text, "12");
  bar->SetTextColor(engine::Color::black());
  EXPECT_EQ(bar->coins->color.r, 0.0f);
  EXPECT_EQ(bar->coins->color.a, 1.0f);
}

// Level templates per index, and what LevelStarted must do at each.
TEST_F(SoundScene, FogLevelsSwitchTheMusicAndKeepItAcrossFogLevels) {
  Gameplay& g = EnterScene();
  g.levels = {"PlainLevel", "FogLevel", "FogLevel", "PlainLevel", "PlainLevel"};
  MusicManager* manager = MusicManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  engine::AudioSource& music = *manager->music;
  engine::AudioSource& fog = *manager->fogmusic;
  ASSERT_TRUE(music.isPlaying());  // the normal loop starts with the manager
  // The counts in the table below start from this one play.
  ASSERT_EQ(music.playCount(), 1);

  // One row per level entered, with the total plays of each loop so far. Going from level 1 to 2
  // keeps the fog at one play, so it runs on without starting over; level 3 starts the normal loop
  // a second time, and level 4 leaves it alone.
  struct Step {
    int level;
    bool fogPlaying;
    int musicPlays, fogPlays;
  };
  const Step steps[] = {
      {0, false, 1, 0}, {1, true, 1, 1}, {2, true, 1, 1}, {3, false, 2, 1}, {4, false, 2, 1}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.level);
    // The levels are visited in table order, since each row's counts include the switches before
    // it.
    g.SetLevelNumber(s.level);
    engine_.Step();
    EXPECT_EQ(fog.gameObject()->activeSelf(), s.fogPlaying);
    EXPECT_EQ(music.gameObject()->activeSelf(), !s.fogPlaying);
    EXPECT_EQ(fog.isPlaying(), s.fogPlaying);
    EXPECT_EQ(music.isPlaying(), !s.fogPlaying);
    EXPECT_EQ(music.playCount(), s.musicPlays);
    EXPECT_EQ(fog.playCount(), s.fogPlays);
  }
}

TEST_F(SoundScene, PitchReachesBothLoopsAndSurvivesASwitch) {
  Gameplay& g = EnterScene();
  g.levels = {"PlainLevel", "FogLevel"};
  MusicManager* manager = MusicManager::GetInstance();
  ASSERT_NE(manager, nullptr);
  // Set while the fog loop is not the one playing, so its pitch must be changed too, ready for the
  // switch to level 1.
  manager->SetPitch(0.8f);
  EXPECT_EQ(manager->music->pitch, 0.8f);
  EXPECT_EQ(manager->fogmusic->pitch, 0.8f);
  g.SetLevelNumber(1);
  EXPECT_EQ(manager->fogmusic->pitch, 0.8f);
  manager->SetPitch(1);
  EXPECT_EQ(manager->music->pitch, 1.0f);
  EXPECT_EQ(manager->fogmusic->pitch, 1.0f);
}

// A held button shrinks toward 90 % and springs back once let go (0.01 s frames).
TEST_F(SoundScene, ScalingButtonShrinksWithTheHoldAndSpringsBack) {
  engine_.SetFixedDeltaTime(0.01);
  struct Case {
    int heldFrames;
    float deepest;
  };
  // The button loses 0.01 of its scale per 0.01 s frame: five frames reach 0.95, while thirty
  // would reach 0.7 but stop at the floor of 0.9.
  const Case cases[] = {{5, 0.95f}, {30, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heldFrames);
    auto* o = engine::GameObject::Create("Button");
    // Unequal scales show that the button multiplies its own starting scale rather than setting a
    // fixed one; dividing by 2 and 4 below gives the relative shrink.
    o->transform().SetLocalScale({2, 4, 1});
    auto* button = o->AddComponent<ScalingButton>();
    engine_.Step();
    button->OnPointerDown({});
    float deepest = 1;
    for (int i = 0; i < c.heldFrames; ++i) {
      engine_.Step();
      deepest = std::min(deepest, o->transform().localScale().x / 2);
      // Checked in every frame, so a dip below the floor that recovers later is caught as well;
      // the small margin allows for float rounding.
      EXPECT_GE(o->transform().localScale().y / 4, 0.9f - 1e-6f);
    }
    EXPECT_NEAR(deepest, c.deepest, 1e-4f);
    button->OnPointerExit({});
    engine_.RunFrames(c.heldFrames + 2);
    // Compared exactly: the spring must end on the original scale, not merely close to it, or
    // repeated presses could make the button drift.
    EXPECT_EQ(o->transform().localScale().x, 2.0f);
    EXPECT_EQ(o->transform().localScale().y, 4.0f);
    EXPECT_EQ(o->transform().localScale().z, 1.0f);
    engine::Destroy(o);
    engine_.Step();
  }
}

}  // namespace
