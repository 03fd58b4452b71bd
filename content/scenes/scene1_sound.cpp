/*
 * Builds the level scene's music, settings, coin display, interface frame and backgrounds as trees
 * of engine objects. Each builder makes the child objects first and then hands pointers to them to
 * the one component that runs the piece, so the work here is wiring, and later behaviour belongs
 * to those components. The settings panel reaches the running level through callbacks that look up
 * the current Gameplay when they fire. The music manager is registered as a template and built on
 * demand, while the other pieces are built at once by their callers.
 */
#include "content/scenes/scene1_sound.h"

#include "content/art/sprite_names.h"
#include "content/scenes/scene_object.h"
#include "content/scenes/start_over.h"
#include "content/scenes/ui_kit.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/renderers.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/game_settings.h"
#include "frame/money_bar.h"
#include "frame/music_manager.h"
#include "frame/scaling_button.h"
#include "level/background_switcher.h"
#include "level/fill_scaler.h"
#include "level/gameplay.h"
#include "level/level.h"
#include "level/ui.h"

#include <array>
#include <string>

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using namespace ui_kit;
namespace ui = engine::ui;

using art::kBackgroundFog;
using art::kBackgrounds;
using art::kButtonClose;
using art::kButtonRestart;
using art::kCoin;
using art::kPanel;
constexpr std::string_view kSoundsOn = art::kToggleSoundsOn;
constexpr std::string_view kSoundsOff = art::kToggleSoundsOff;
constexpr std::string_view kMusicOn = art::kToggleMusicOn;
constexpr std::string_view kMusicOff = art::kToggleMusicOff;

// The 9:16 world the camera shows at its scene size (orthographic size 5).
constexpr Vector2 kWorldScreen{10.0f * 1080.0f / 1920.0f, 10.0f};

using scene_kit::Make;

// A settings button: pressing it calls `action` on the panel's component; it shrinks while held.
GameObject* SettingsButton(const char* name, GameObject* parent, const Box& box, std::string_view sprite,
                           GameSettings* settings, void (GameSettings::*action)()) {
  GameObject* o = MakeButton(name, parent, box, sprite, settings, action);
  o->AddComponent<ScalingButton>();
  return o;
}

// The two parts of a toggle that its state changes. The pointers own nothing: the objects belong
// to the panel's tree, and this only carries them to the settings component.
struct Toggle {
  ui::Image* picture;
  ui::Text* label;
};

// The toggle's own picture is the one that shows on or off: the whole pill changes, not a corner.
Toggle MakeToggle(const char* name, GameObject* parent, float y, GameSettings* settings,
                  void (GameSettings::*action)()) {
  // Both rows are built with the sounds-on picture, the music row too. It is only a starting
  // picture: the settings component receives each row's image along with its own on and off
  // sprites.
  GameObject* row =
      SettingsButton(name, parent, At(kCentre, {0, y}, {640, 170}), kSoundsOn, settings, action);
  // The image is the one MakeButton put on the row itself. The label sits 70 right of the middle:
  // in a 640 wide pill it leaves 180 units free on the left and 40 on the right.
  return {row->GetComponent<ui::Image>(), Readout("Label", row, At(kCentre, {70, 0}, {420, 130}), 64)};
}

}  // namespace

void RegisterMusicManagerTemplate(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(MusicManager::kManagerName), [](Transform* parent) {
    GameObject* o = GameObject::Create(std::string(MusicManager::kManagerName), parent);
    // One flag decides both whether the source's object starts active and whether it plays on
    // waking, so the two cannot disagree. The initializers capture locals by reference, which
    // relies on AddComponent running them before it returns.
    auto loop = [o](const char* name, const char* clip, bool playing) {
      return Make(name, &o->transform(), playing)
          ->AddComponent<engine::AudioSource>([&](engine::AudioSource& s) {
            s.clip = clip;
            s.group = "Music";
            s.loop = true;
            s.playOnAwake = playing;
          });
    };
    auto* music = loop("Music", "music_normal", true);
    auto* fogmusic = loop("FogMusic", "music_fog", false);
    o->AddComponent<MusicManager>([&](MusicManager& m) {
      m.music = music;
      m.fogmusic = fogmusic;
    });
    return o;
  });
}

GameObject* BuildSettingsPanel(Transform* canvas) {
  GameObject* panel = Element("Settings", canvas->gameObject(), Stretch(), false);
  // The dark backing takes every press that misses the controls, so nothing behind reacts.
  AddImage(Element("Shade", panel, Stretch()), art::kShade, engine::Color{1, 1, 1, 0.8f});

  GameObject* inside = Element("Panel", panel, At(kCentre, {0, 0}, {860, 1000}));
  AddImage(inside, kPanel);
  // Dark on the cream board, like the other boards' titles: white there cannot be read.
  Label("Title", inside, Pinned(kTop, {0, -60}, {700, 120}), "SETTINGS", 80, kDark);

  // The panel's component sits on the panel so that showing it refreshes the toggles.
  auto* settings = panel->AddComponent<GameSettings>();
  // The board is 1000 high, so its middle is 0 and its edges are at 500 either way. The rows span
  // 75 to 245 and -125 to 45, the reset button -335 to -165 and its caption -420 to -350; moving
  // one means checking its neighbours.
  const Toggle sounds = MakeToggle("Sounds", inside, 160, settings, &GameSettings::SoundsClicked);
  const Toggle music = MakeToggle("Music", inside, -40, settings, &GameSettings::MusicClicked);
  SettingsButton("Reset", inside, At(kCentre, {0, -250}, {170, 170}), kButtonRestart, settings,
                 &GameSettings::ResetProgress);
  // The round arrow alone could be read as "play again": its caption says what it does.
  Readout("ResetCaption", inside, At(kCentre, {0, -385}, {600, 70}), 44, kDark)->text = "重置进度";
  settings->onProgressReset = StartAgainAsNewPlayer;
  SettingsButton("Close", inside, Pinned({1, 1}, {-20, -20}, {130, 130}), kButtonClose, settings,
                 &GameSettings::CloseSettings);

  auto* click =
      Make("Click", &panel->transform())->AddComponent<engine::AudioSource>([](engine::AudioSource& s) {
        s.clip = "click";
      });
  // Filled in after the component is added, because the toggles need it as their press target
  // before their own pictures and labels exist. Keep the panel hidden until this is done.
  settings->soundsImage = sounds.picture;
  settings->soundsText = sounds.label;
  settings->musicImage = music.picture;
  settings->musicText = music.label;
  settings->soundsOnSprite = kSoundsOn;
  settings->soundsOffSprite = kSoundsOff;
  settings->musicOnSprite = kMusicOn;
  settings->musicOffSprite = kMusicOff;
  settings->click = click;
  // The level is looked up on each call, not captured, so the callback never holds a stale pointer
  // and does nothing when no Gameplay exists.
  settings->soundChanged = [] {
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->UpdateSoundSettings();
  };
  settings->closed = [] {
    if (Gameplay* gameplay = Gameplay::Instance()) gameplay->CloseSettings();
  };
  return panel;
}

MoneyBar* BuildMoneyBar(Transform* canvas) {
  // Top right, left of the pause button, clear of the star clock.
  GameObject* bar = Element("MoneyBar", canvas->gameObject(), Pinned({1, 1}, {-210, -50}, {360, 120}), false);
  Picture("Coin", bar, Pinned({0, 0.5f}, {0, 0}, {110, 110}), kCoin);
  ui::Text* text = Readout("Coins", bar, Pinned({0, 0.5f}, {130, 0}, {230, 110}), 72);
  // The coin takes the first 110 units and the text runs from 130 to the bar's full 360. Left
  // alignment keeps the number beside the coin however few digits it has.
  text->alignment = ui::TextAnchor::MiddleLeft;
  auto* animator = Animated(bar, "MoneyBar");
  return bar->AddComponent<MoneyBar>([&](MoneyBar& m) {
    m.coins = text;
    m.animator = animator;
  });
}

void BuildInterfaceFrame(GameObject* canvas) {
  GameObject* margins = Make("Margins", &canvas->transform());
  auto* rect = margins->AddComponent<ui::RectTransform>();
  rect->Stretch();
  canvas->AddComponent<UI>([rect](UI& u) { u.uiMargins = rect; });
}

void BuildBackgrounds() {
  GameObject* root = Make("Background", nullptr);
  auto picture = [root](std::string_view name, std::string_view sprite) {
    // A string_view need not end in a null character, so the name is copied into a string before
    // being passed as a C string.
    GameObject* o = Make(std::string(name).c_str(), &root->transform(), false);
    o->AddComponent<engine::SpriteRenderer>([sprite](engine::SpriteRenderer& s) {
      s.sprite = sprite;
      // 5.625 by 10 world units, which fills a 9:16 view.
      s.size = kWorldScreen;
      s.sortingLayer = engine::sorting::kBackground;
    });
    o->AddComponent<FillScaler>();
    return o;
  };
  std::vector<engine::Ref<GameObject>> backgrounds;
  // The list keeps the order of the art table, so an index means the same picture in both. The fog
  // is held apart and does not shift it.
  for (std::string_view sprite : kBackgrounds) backgrounds.push_back(picture(sprite, sprite));
  GameObject* fog = picture("Fog", kBackgroundFog);
  root->AddComponent<BackgroundSwitcher>([&](BackgroundSwitcher& b) {
    b.backgrounds = std::move(backgrounds);
    b.fog = fog;
  });
}
