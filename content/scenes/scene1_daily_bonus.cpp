#include "content/scenes/scene1_daily_bonus.h"

#include "content/art/sprite_names.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderers.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/money_bar_tint.h"
#include "menus/daily_bonus.h"
#include "menus/text_translate.h"

#include <string>
#include <string_view>

// Canvas units of the 1080 x 1920 reference, every piece placed from the panel's centre: the
// notices above, the bundle of worms in the middle with the bird below it, the button and the
// counter beneath. The panel has no backdrop of its own, so the level scene's background and
// the world-space effects show through it.

namespace scene1 {
namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

const engine::Color kWhite{1, 1, 1, 1};
// The panel's words stand on the pale sky of the menus, where white could not be read.
const engine::Color kInk{0.09f, 0.2f, 0.36f, 1};
const engine::Color kClear{1, 1, 1, 0};

// A child of the panel, centred at `at` (offset from the parent's centre) with a size.
GameObject* Piece(const char* name, GameObject* parent, Vector2 at, Vector2 size, bool active = true) {
  GameObject* o = GameObject::Create(name, &parent->transform());
  auto* rect = o->AddComponent<ui::RectTransform>();
  rect->SetAnchoredPosition(at);
  rect->SetSizeDelta(size);
  o->SetActive(active);
  return o;
}

// Text on a piece: translated from its English key, or written by the panel when key is null.
ui::Text* Words(GameObject* o, int fontSize, const char* key = nullptr, engine::Color color = kInk) {
  auto* text = o->AddComponent<ui::Text>([fontSize, color](ui::Text& t) {
    t.fontSize = fontSize;
    t.color = color;
    t.raycastTarget = false;
  });
  if (key) o->AddComponent<TextTranslate>([key](TextTranslate& t) { t.str = key; });
  return text;
}

void Art(GameObject* o, std::string_view sprite, bool hit) {
  o->AddComponent<ui::Image>([&](ui::Image& i) {
    i.sprite = std::string(sprite);
    i.color = sprite.empty() ? kClear : kWhite;
    i.raycastTarget = hit;
  });
}

GameObject* Pressable(const char* name, GameObject* parent, Vector2 at, Vector2 size, std::string_view sprite,
                      DailyBonus* panel, void (DailyBonus::*action)()) {
  GameObject* o = Piece(name, parent, at, size);
  Art(o, sprite, true);
  o->AddComponent<ui::Button>()->onClick.AddListener([ref = engine::Ref<DailyBonus>(panel), action] {
    if (DailyBonus* live = ref.get()) (live->*action)();
  });
  return o;
}

engine::SkeletonAnimation* Rig(const char* name, GameObject* parent, Vector2 at, Vector2 size,
                               std::string_view skeleton, float scale) {
  return Piece(name, parent, at, size)
      ->AddComponent<engine::SkeletonAnimation>([&](engine::SkeletonAnimation& s) {
        s.skeletonName = std::string(skeleton);
        s.screenSpace = true;
        s.scale = scale;
      });
}

engine::AudioSource* Clip(const char* name, GameObject* parent, const char* clip) {
  return GameObject::Create(name, &parent->transform())->AddComponent<engine::AudioSource>([clip](auto& s) {
    s.clip = clip;
    s.group = "Shots";
  });
}

// World-space effects: the confetti rains from above the screen's centre, the puff flies off
// the bundle of worms with each bite.
engine::ParticleSystem* Effect(const char* name, GameObject* root, engine::Vector3 at,
                               void (*look)(engine::ParticleSystem&)) {
  GameObject* o = GameObject::Create(name, &root->transform());
  o->transform().SetLocalPosition(at);
  o->SetActive(false);
  return o->AddComponent<engine::ParticleSystem>(look);
}

void ConfettiLook(engine::ParticleSystem& p) {
  p.duration = 0.3f;
  p.burstCount = 90;
  p.lifetimeMin = 1.4f;
  p.lifetimeMax = 2.4f;
  p.speedMin = 3;
  p.speedMax = 7;
  p.sizeMin = 0.08f;
  p.sizeMax = 0.18f;
  p.endSizeFactor = 0.8f;
  p.gravity = {0, -5, 0};
  p.shape = engine::ParticleSystem::Shape::Cone;
  p.coneAngle = 100;
  p.startColor = engine::Color::Hex(0xffd23f);
  p.endColor = engine::Color::Hex(0xee4266, 0.2f);
  p.sprite = art::kFxSparkle;
  p.sortingLayer = engine::sorting::kEffects;
  p.maxParticles = 128;
}

void PuffLook(engine::ParticleSystem& p) {
  p.duration = 0.2f;
  p.burstCount = 14;
  p.lifetimeMin = 0.3f;
  p.lifetimeMax = 0.6f;
  p.speedMin = 1.5f;
  p.speedMax = 3;
  p.sizeMin = 0.1f;
  p.sizeMax = 0.2f;
  p.gravity = {0, -3, 0};
  p.shape = engine::ParticleSystem::Shape::Circle;
  p.startColor = engine::Color::Hex(0xf4a6c0);
  p.endColor = engine::Color::Hex(0xf4a6c0, 0);
  p.sprite = art::kFxDustPuff;
  p.sortingLayer = engine::sorting::kEffects;
}

}  // namespace

GameObject* BuildDailyBonus(engine::Transform& canvas) {
  GameObject* panel = GameObject::Create("DailyBonus", &canvas);
  panel->SetActive(false);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  auto* bonus = panel->AddComponent<DailyBonus>();
  panel->AddComponent<MoneyBarTint>([](MoneyBarTint& t) { t.color = kInk; });

  Words(Piece("Title", panel, {0, 640}, {1000, 150}), 110, "DAILY PRIZE");
  bonus->connection = Piece("Connection", panel, {0, 300}, {900, 120}, false);
  Words(bonus->connection.get(), 80, "CONNECTION...");
  bonus->playEveryDay = Piece("PlayEveryDay", panel, {0, 470}, {1000, 200}, false);
  Words(bonus->playEveryDay.get(), 64, "COME BACK EVERY DAY TO GET PRIZES");
  GameObject* timeLeft = Piece("TimeLeft", panel, {0, 220}, {900, 260}, false);
  bonus->timeLeft = timeLeft;
  Words(Piece("Label", timeLeft, {0, 70}, {900, 100}), 60, "TIME REMAINING");
  bonus->timeLeftText = Words(Piece("Text", timeLeft, {0, -50}, {900, 140}), 120);

  bonus->wormBound = Rig("WormBundle", panel, {0, 200}, {600, 500}, content::kWormBundleSkeleton, 560);
  bonus->bird = Rig("Bird", panel, {0, -470}, {460, 400}, content::kBirdSkeleton, 380);
  bonus->tapToEat = Piece("TapToEat", panel, {0, -20}, {800, 100}, false);
  Words(bonus->tapToEat.get(), 64, "TAP TO EAT");
  GameObject* prize = Piece("Prize", panel, {0, -20}, {400, 140}, false);
  bonus->prize = prize;
  Art(Piece("Worm", prize, {-80, 0}, {110, 110}), art::kSeedWorm, false);
  bonus->prizeText = Words(Piece("Count", prize, {60, 0}, {160, 120}), 96);

  // Where the bundle was (it has gone when the button shows), so the worms won stay in sight
  // under it and the bird's head stays clear of it.
  GameObject* get =
      Pressable("Get", panel, {0, 170}, {440, 180}, art::kButtonWide, bonus, &DailyBonus::GetClicked);
  Words(Piece("Text", get, {0, 0}, {400, 140}), 80, "GET", kWhite);
  get->SetActive(false);
  bonus->getButton = get;
  Pressable("Close", panel, {430, 850}, {130, 130}, art::kButtonClose, bonus, &DailyBonus::CloseDailyBonus);

  bonus->click = Clip("Click", panel, "click");
  bonus->chvak = Clip("Chvak", panel, "eat");
  bonus->fireworks = Clip("Fireworks", panel, "fireworks");

  GameObject* effects = GameObject::Create("DailyBonusEffects", nullptr);
  bonus->konfeti = Effect("Konfeti", effects, {0, 1.5f, 0}, ConfettiLook);
  bonus->pshik = Effect("Pshik", effects, {0, 1.2f, 0}, PuffLook);
  return panel;
}

}  // namespace scene1
