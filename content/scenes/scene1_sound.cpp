#include "content/scenes/scene1_sound.h"

#include "content/art/sprite_names.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/renderers.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/game_settings.h"
#include "frame/money_bar.h"
#include "frame/music_manager.h"
#include "frame/scaling_button.h"
#include "level/background_switcher.h"
#include "level/fill_scaler.h"
#include "level/level.h"
#include "level/ui.h"
#include "menus/text_translate.h"

#include <array>
#include <string>

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

using art::kBackgroundFog;
using art::kBackgrounds;
using art::kButtonClose;
using art::kButtonRestart;
using art::kButtonWide;
using art::kCoin;
using art::kPanel;
using art::kPanelDark;
constexpr std::string_view kSoundsOn = art::kToggleSoundsOn;
constexpr std::string_view kSoundsOff = art::kToggleSoundsOff;
constexpr std::string_view kMusicOn = art::kToggleMusicOn;
constexpr std::string_view kMusicOff = art::kToggleMusicOff;

// The 9:16 world the camera shows at its scene size (orthographic size 5).
constexpr Vector2 kWorldScreen{10.0f * 1080.0f / 1920.0f, 10.0f};

GameObject* Make(const char* name, Transform* parent, bool active = true) {
  GameObject* o = GameObject::Create(name, parent);
  o->SetActive(active);
  return o;
}

// An interface element at `position` (canvas units from its anchor) of `size`.
ui::RectTransform* Place(GameObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
  auto* rect = o->AddComponent<ui::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetPivot(anchor);
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
  return rect;
}

ui::Image* AddImage(GameObject* o, std::string_view sprite) {
  return o->AddComponent<ui::Image>([sprite](ui::Image& i) { i.sprite = sprite; });
}

ui::Text* AddText(GameObject* o, int fontSize, engine::Color color = engine::Color::white()) {
  return o->AddComponent<ui::Text>([&](ui::Text& t) {
    t.fontSize = fontSize;
    t.color = color;
    t.raycastTarget = false;
  });
}

// A pressable element that shrinks while held and calls `onClick` on the settings.
template <class F>
GameObject* MakeButton(const char* name, Transform* parent, std::string_view sprite, Vector2 position,
                       Vector2 size, engine::Ref<GameSettings> settings, F onClick) {
  GameObject* o = Make(name, parent);
  Place(o, {0.5f, 0.5f}, position, size);
  AddImage(o, sprite);
  auto* button = o->AddComponent<ui::Button>();
  button->onClick.AddListener([settings, onClick] {
    if (GameSettings* s = settings.get()) onClick(*s);
  });
  o->AddComponent<ScalingButton>();
  return o;
}

struct Toggle {
  ui::Image* icon;
  ui::Text* label;
};

Toggle MakeToggle(const char* name, Transform* parent, float y, engine::Ref<GameSettings> settings,
                  void (GameSettings::*onClick)()) {
  GameObject* row = MakeButton(name, parent, kButtonWide, {0, y}, {640, 170}, settings,
                               [onClick](GameSettings& s) { (s.*onClick)(); });
  GameObject* icon = Make("Icon", &row->transform());
  Place(icon, {0, 0.5f}, {30, 0}, {130, 130});
  ui::Image* image = AddImage(icon, kSoundsOn);
  image->raycastTarget = false;
  GameObject* label = Make("Label", &row->transform());
  Place(label, {0.5f, 0.5f}, {70, 0}, {420, 130});
  return {image, AddText(label, 64)};
}

}  // namespace

void RegisterMusicManagerTemplate(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(MusicManager::kManagerName), [](Transform* parent) {
    GameObject* o = GameObject::Create(std::string(MusicManager::kManagerName), parent);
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
  GameObject* panel = Make("Settings", canvas, false);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  // The dark backing takes every press that misses the controls, so nothing behind reacts.
  GameObject* shade = Make("Shade", &panel->transform());
  shade->AddComponent<ui::RectTransform>()->Stretch();
  AddImage(shade, kPanelDark)->color = engine::Color{1, 1, 1, 0.8f};

  GameObject* frame = Make("Panel", &panel->transform());
  Place(frame, {0.5f, 0.5f}, {0, 0}, {860, 1000});
  AddImage(frame, kPanel);
  Transform* inside = &frame->transform();

  GameObject* title = Make("Title", inside);
  Place(title, {0.5f, 1}, {0, -60}, {700, 120});
  // Dark on the cream board, like the other boards' titles: white there cannot be read.
  AddText(title, 80, engine::Color{0.16f, 0.12f, 0.1f, 1});
  title->AddComponent<TextTranslate>([](TextTranslate& t) { t.str = "SETTINGS"; });

  // The panel's component sits on the panel so that showing it refreshes the toggles.
  auto* settings = panel->AddComponent<GameSettings>();
  const engine::Ref<GameSettings> ref = settings;
  const Toggle sounds = MakeToggle("Sounds", inside, 160, ref, &GameSettings::SoundsClicked);
  const Toggle music = MakeToggle("Music", inside, -40, ref, &GameSettings::MusicClicked);
  MakeButton("Reset", inside, kButtonRestart, {0, -270}, {170, 170}, ref,
             [](GameSettings& s) { s.ResetProgress(); });
  GameObject* close = MakeButton("Close", inside, kButtonClose, {0, 0}, {130, 130}, ref,
                                 [](GameSettings& s) { s.CloseSettings(); });
  auto* closeRect = close->GetComponent<ui::RectTransform>();
  closeRect->SetAnchors({1, 1}, {1, 1});
  closeRect->SetAnchoredPosition({-20, -20});
  closeRect->SetPivot({1, 1});

  auto* click =
      Make("Click", &panel->transform())->AddComponent<engine::AudioSource>([](engine::AudioSource& s) {
        s.clip = "click";
      });
  settings->soundsImage = sounds.icon;
  settings->soundsText = sounds.label;
  settings->musicImage = music.icon;
  settings->musicText = music.label;
  settings->soundsOnSprite = kSoundsOn;
  settings->soundsOffSprite = kSoundsOff;
  settings->musicOnSprite = kMusicOn;
  settings->musicOffSprite = kMusicOff;
  settings->click = click;
  return panel;
}

MoneyBar* BuildMoneyBar(Transform* canvas) {
  GameObject* bar = Make("MoneyBar", canvas, false);
  // Top right, left of the pause button, clear of the star clock.
  Place(bar, {1, 1}, {-210, -50}, {360, 120});
  GameObject* coin = Make("Coin", &bar->transform());
  Place(coin, {0, 0.5f}, {0, 0}, {110, 110});
  AddImage(coin, kCoin)->raycastTarget = false;
  GameObject* count = Make("Coins", &bar->transform());
  Place(count, {0, 0.5f}, {130, 0}, {230, 110});
  ui::Text* text = AddText(count, 72);
  text->alignment = ui::TextAnchor::MiddleLeft;
  auto* animator = bar->AddComponent<ui::Animator>([](ui::Animator& a) { a.controller = "MoneyBar"; });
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
    GameObject* o = Make(std::string(name).c_str(), &root->transform(), false);
    o->AddComponent<engine::SpriteRenderer>([sprite](engine::SpriteRenderer& s) {
      s.sprite = sprite;
      s.size = kWorldScreen;
      s.sortingLayer = engine::sorting::kBackground;
    });
    o->AddComponent<FillScaler>();
    return o;
  };
  std::vector<engine::Ref<GameObject>> backgrounds;
  for (std::string_view sprite : kBackgrounds) backgrounds.push_back(picture(sprite, sprite));
  GameObject* fog = picture("Fog", kBackgroundFog);
  root->AddComponent<BackgroundSwitcher>([&](BackgroundSwitcher& b) {
    b.backgrounds = std::move(backgrounds);
    b.fog = fog;
  });
}
