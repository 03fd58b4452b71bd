#include "content/scenes/football_scene.h"

#include "content/art/sprite_names.h"
#include "content/scenes/ui_kit.h"
#include "content/skeletons/skeleton_names.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/renderers.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "level/fill_scaler.h"
#include "menus/skin_manager.h"
#include "modes/football.h"
#include "modes/football_hud.h"

#include <string>

// World units: the camera shows 10 units of height around the origin. The grass starts at
// y = -2.82, where the bird stands; a ball's centre is lost below -2.4 and bounces at -2.5,
// its radius (0.32) above the grass. The bird is drawn 1.5 times its rig's size, so its head
// ends near y = -1.4 and a ball sits on it at -1.1.

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using namespace ui_kit;

constexpr Vector2 kWorldScreen{10.0f * 1080.0f / 1920.0f, 10.0f};
constexpr float kGround = -2.82f;
constexpr float kBirdScale = 1.5f;
constexpr float kHeadX = 0.3f;
constexpr Vector3 kBallStart{-3.2f, -1.0f, 0};  // just off the left edge: the first throw brings it in

GameObject* Point(const char* name, Transform* parent, Vector3 at) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetPosition(at);
  return o;
}

void BuildGround() {
  GameObject* stadium = GameObject::Create("Stadium", nullptr);
  stadium->AddComponent<engine::SpriteRenderer>([](engine::SpriteRenderer& s) {
    s.sprite = art::kBackgroundFootball;
    s.size = kWorldScreen;
    s.sortingLayer = engine::sorting::kBackground;
  });
  stadium->AddComponent<FillScaler>();
  // Tall enough to reach the bottom of the longest screens.
  constexpr Vector2 kPitch{8, 6};
  GameObject* pitch = GameObject::Create("Pitch", nullptr);
  pitch->transform().SetPosition({0, kGround - kPitch.y / 2, 0});
  pitch->AddComponent<engine::SpriteRenderer>([&](engine::SpriteRenderer& s) {
    s.sprite = art::kFootballPitch;
    s.size = kPitch;
    s.sortingLayer = engine::sorting::kBackground;
    s.sortingOrder = 1;
  });
}

FootballHud* BuildHud(Football& football) {
  GameObject* canvas = GameObject::Create("Canvas", nullptr);
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::CanvasScaler>();
  GameObject* hudObject = Element("Hud", canvas, Stretch(), false);
  auto* hud = hudObject->AddComponent<FootballHud>();
  // Dark on the pale sky and its clouds, where white digits could not be read.
  hud->score = Readout("Score", hudObject, At(kTop, {0, -230}, {600, 180}), 150, kDark);
  hud->bestScore = Readout("BestScore", hudObject, At(kCentre, {0, 420}, {900, 140}), 90, kDark);
  GameObject* gauge = Element("BalanceHolder", hudObject, At(kTop, {0, -230}, {620, 70}), false);
  AddImage(gauge, art::kFootballGauge)->raycastTarget = false;
  hud->balanceHolder = gauge;
  hud->balanceBall = Picture("BalanceBall", gauge, At(kCentre, {0, 0}, {90, 90}), art::kFootballIcon)
                         ->GetComponent<engine::ui::RectTransform>();
  football.homeButton = MakeButton("Home", canvas, {kTopLeft, kTopLeft, {40, -40}, {150, 150}, {0, 1}},
                                   art::kButtonHome, &football, &Football::Home);
  return hud;
}

}  // namespace

void BuildFootballScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera", nullptr);
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>();
  BuildGround();

  GameObject* birdObject = GameObject::Create("Bird", nullptr);
  birdObject->transform().SetPosition({0, kGround, 0});
  auto* bird = birdObject->AddComponent<engine::SkeletonAnimation>([](engine::SkeletonAnimation& s) {
    s.skeletonName = std::string(content::kBirdSkeleton);
    const SkinManager* skins = SkinManager::GetInstance();
    s.initialSkin = skins ? skins->GetCurrentSkinName() : std::string(content::kBirdSkinNames[0]);
    s.scale = kBirdScale;
    s.sortingLayer = engine::sorting::kBird;
  });
  GameObject* ballObject = GameObject::Create("Ball", nullptr);
  ballObject->transform().SetPosition(kBallStart);
  auto* ball = ballObject->AddComponent<engine::SkeletonAnimation>([](engine::SkeletonAnimation& s) {
    s.skeletonName = std::string(content::kFootballSkeleton);
    s.startingAnimation = "idle";
    s.sortingLayer = engine::sorting::kEffects;
  });

  GameObject* points = GameObject::Create("Points", nullptr);
  Transform* p = &points->transform();
  FootballKick low{{Point("LowLeft", p, {-0.75f, -2.0f}), Point("LowRight", p, {0.75f, -2.0f})},
                   "football_idle",
                   {"football_kick_left", "football_kick_right"},
                   1};
  FootballKick high{{Point("HighLeft", p, {-1.05f, -1.45f}), Point("HighRight", p, {1.05f, -1.45f})},
                    "football_high_idle",
                    {"football_high_left", "football_high_right"},
                    2};
  // The head sits ahead of the bird's feet (it faces right), so the arc is centred under it.
  FootballBalancer head{Point("Pivot", p, {kHeadX, kGround}),
                        Point("HeadTop", p, {kHeadX, -1.08f}),
                        Point("RolledLeft", p, {kHeadX - 1.3f, -2.0f}),
                        Point("RolledRight", p, {kHeadX + 1.3f, -2.0f}),
                        "football_head_idle",
                        "football_balance",
                        5};

  GameObject* footballObject = GameObject::Create("Football", nullptr);
  auto* football = footballObject->AddComponent<Football>([&](Football& f) {
    f.ball = ball;
    f.bird = bird;
    f.kicks = {low, high};
    f.balances = {head};
  });
  football->hud = BuildHud(*football);
}
