#include "content/scenes/scene1_daily_bonus.h"

#include "content/art/sprite_names.h"
#include "content/scenes/ui_kit.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderers.h"
#include "engine/ui/rect_transform.h"
#include "frame/money_bar_tint.h"
#include "menus/daily_bonus.h"

// Canvas units of the 1080 x 1920 reference, every piece placed from the panel's centre: the
// notices above, the bundle of worms in the middle with the bird below it, the button and the
// counter beneath. The panel has no backdrop of its own, so the level scene's background and
// the world-space effects show through it.

namespace scene1 {

using namespace ui_kit;
namespace {

using engine::GameObject;
using engine::Vector2;
namespace ui = engine::ui;

// The panel's words stand on the pale sky of the menus, where white could not be read.
const engine::Color kInk{0.09f, 0.2f, 0.36f, 1};

// A piece of the panel centred at `at`, an offset from its parent's centre.
Box Centred(Vector2 at, Vector2 size) { return At(kCentre, at, size); }

// World-space effects: the confetti rains from above the screen's centre, the puff flies off
// the bundle of worms with each bite.
engine::ParticleSystem* Effect(const char* name, GameObject* root, engine::Vector3 at,
                               const engine::ParticleLook& look) {
  GameObject* o = GameObject::Create(name, &root->transform());
  o->transform().SetLocalPosition(at);
  o->SetActive(false);
  return o->AddComponent<engine::ParticleSystem>([&](engine::ParticleSystem& p) { p.SetLook(look); });
}

using Shape = engine::ParticleLook::Shape;

// Packed: each look reads as one block of values, in the order the fields are declared.
// clang-format off
const engine::ParticleLook kConfetti{
    .duration = 0.3f, .burstCount = 90, .lifetimeMin = 1.4f, .lifetimeMax = 2.4f, .speedMin = 3,
    .speedMax = 7, .sizeMin = 0.08f, .sizeMax = 0.18f, .endSizeFactor = 0.8f, .gravity = {0, -5, 0},
    .shape = Shape::Cone, .coneAngle = 100, .startColor = engine::Color::Hex(0xffd23f),
    .endColor = engine::Color::Hex(0xee4266, 0.2f), .sprite = std::string(art::kFxSparkle),
    .sortingLayer = engine::sorting::kEffects, .maxParticles = 128};

const engine::ParticleLook kPuff{
    .duration = 0.2f, .burstCount = 14, .lifetimeMin = 0.3f, .lifetimeMax = 0.6f, .speedMin = 1.5f,
    .speedMax = 3, .sizeMin = 0.1f, .sizeMax = 0.2f, .gravity = {0, -3, 0}, .shape = Shape::Circle,
    .startColor = engine::Color::Hex(0xf4a6c0), .endColor = engine::Color::Hex(0xf4a6c0, 0),
    .sprite = std::string(art::kFxDustPuff), .sortingLayer = engine::sorting::kEffects};
// clang-format on

}  // namespace

GameObject* BuildDailyBonus(engine::Transform& canvas) {
  GameObject* panel = GameObject::Create("DailyBonus", &canvas);
  panel->SetActive(false);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  auto* bonus = panel->AddComponent<DailyBonus>();
  panel->AddComponent<MoneyBarTint>([](MoneyBarTint& t) { t.color = kInk; });

  Label("Title", panel, Centred({0, 640}, {1000, 150}), "DAILY PRIZE", 110, kInk);
  bonus->connection = Element("Connection", panel, Centred({0, 300}, {900, 120}), false);
  AddText(bonus->connection.get(), 80, kInk, "CONNECTION...");
  bonus->playEveryDay = Element("PlayEveryDay", panel, Centred({0, 470}, {1000, 200}), false);
  AddText(bonus->playEveryDay.get(), 64, kInk, "COME BACK EVERY DAY TO GET PRIZES");
  GameObject* timeLeft = Element("TimeLeft", panel, Centred({0, 220}, {900, 260}), false);
  bonus->timeLeft = timeLeft;
  Label("Label", timeLeft, Centred({0, 70}, {900, 100}), "TIME REMAINING", 60, kInk);
  bonus->timeLeftText = Readout("Text", timeLeft, Centred({0, -50}, {900, 140}), 120, kInk);

  bonus->wormBound = UiSkeleton("WormBundle", panel, Centred({0, 200}, {600, 500}),
                                content::kWormBundleSkeleton.data(), 560);
  bonus->bird = UiSkeleton("Bird", panel, Centred({0, -470}, {460, 400}), content::kBirdSkeleton.data(), 380);
  bonus->tapToEat = Element("TapToEat", panel, Centred({0, -20}, {800, 100}), false);
  AddText(bonus->tapToEat.get(), 64, kInk, "TAP TO EAT");
  GameObject* prize = Element("Prize", panel, Centred({0, -20}, {400, 140}), false);
  bonus->prize = prize;
  Picture("Worm", prize, Centred({-80, 0}, {110, 110}), art::kSeedWorm);
  bonus->prizeText = Readout("Count", prize, Centred({60, 0}, {160, 120}), 96, kInk);

  // Where the bundle was (it has gone when the button shows), so the worms won stay in sight
  // under it and the bird's head stays clear of it.
  GameObject* get = MakeButton("Get", panel, Centred({0, 170}, {440, 180}), art::kButtonWide, bonus,
                               &DailyBonus::GetClicked);
  Label("Text", get, Centred({0, 0}, {400, 140}), "GET", 80, kLight);
  get->SetActive(false);
  bonus->getButton = get;
  MakeButton("Close", panel, Centred({430, 850}, {130, 130}), art::kButtonClose, bonus,
             &DailyBonus::CloseDailyBonus);

  bonus->click = Sound("Click", panel, "click");
  bonus->chvak = Sound("Chvak", panel, "eat");
  bonus->fireworks = Sound("Fireworks", panel, "fireworks");

  GameObject* effects = GameObject::Create("DailyBonusEffects", nullptr);
  bonus->konfeti = Effect("Konfeti", effects, {0, 1.5f, 0}, kConfetti);
  bonus->pshik = Effect("Pshik", effects, {0, 1.2f, 0}, kPuff);
  return panel;
}

}  // namespace scene1
