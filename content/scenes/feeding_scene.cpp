#include "content/scenes/feeding_scene.h"

#include "content/art/sprite_names.h"
#include "content/scenes/feeding_level_table.h"
#include "content/scenes/scene1_interface.h"
#include "content/scenes/scene1_sound.h"
#include "content/scenes/scene_object.h"
#include "content/scenes/ui_kit.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderers.h"
#include "engine/physics/physics_body.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/screen_fader.h"
#include "frame/money_bar.h"
#include "frame/money_bar_tint.h"
#include "level/background_switcher.h"
#include "level/fill_scaler.h"
#include "menus/photo_lab.h"
#include "modes/border.h"
#include "modes/chick.h"
#include "modes/chick_helper.h"
#include "modes/feeding.h"
#include "modes/feeding_bullet.h"
#include "modes/feeding_hud.h"
#include "modes/final_screen_infinite.h"
#include "publisher/ads_manager_info.h"

#include <algorithm>
#include <string>

// World units: the camera shows at least the 9:16 field of 5.625 x 10 units round the cannon
// at the origin; a taller screen shows more height, never less width.

namespace {

using engine::GameObject;
using engine::PhysicsBody2D;
using engine::SpriteRenderer;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;
using scene_kit::Make;
using namespace ui_kit;
namespace ui = engine::ui;

constexpr float kFieldHalfWidth = 2.8125f;
constexpr float kCameraSize = 5;      // half the visible height on a 9:16 screen
constexpr float kPerchInset = 0.55f;  // from a side edge to the perch line
constexpr float kTopInset = 1.05f;    // from the top edge to the top perch line
// From the bottom edge to the bottom perch line: the fire button's picture and the home button
// sit in the strip under that line's perches, so no chick ever stands behind them. The buttons
// reach 200 canvas units up, which is at most 1.22 world units on the tallest phone (9:22);
// the perch plank hangs 0.25 under its line.
constexpr float kBottomInset = 1.5f;
constexpr float kCornerGap = 1.1f;     // the side lines stop this far from the top and bottom lines
constexpr float kBorderThickness = 1;  // the edge zones, just outside the visible field
constexpr float kGrainRadius = 0.14f;
constexpr float kGrainLook = 0.4f;  // drawn size of a grain
constexpr float kPlatformHeight = 0.25f;
constexpr float kChickScale = 0.6f;        // the bird rig is one unit tall
constexpr float kChickReachHeight = 0.7f;  // the chick's own trigger above its perch
constexpr float kSenseRadius = 1.5f;       // how near a grain must come for a chick to reach
constexpr float kSinkDepth = 1.4f;         // chicks rise from this far behind their perch line

SpriteRenderer* Sprite(GameObject* o, std::string_view sprite, Vector2 size, int layer, int order = 0) {
  return o->AddComponent<SpriteRenderer>([&](SpriteRenderer& s) {
    s.sprite = std::string(sprite);
    s.size = size;
    s.sortingLayer = layer;
    s.sortingOrder = order;
  });
}

// A circle is given by its diameter, since the radius is taken as half of size.x: the chick's
// sense zone passes {3, 3} and gets a radius of 1.5. The trigger tag is the one BuildGrain puts on
// its root, so the two have to stay the same.
PhysicsBody2D* Trigger(GameObject* o, engine::ShapeType shape, Vector2 size, Vector2 offset = {}) {
  return o->AddComponent<PhysicsBody2D>([&](PhysicsBody2D& b) {
    b.shape = shape;
    b.size = size;
    b.radius = size.x / 2;
    b.offset = offset;
    b.isTrigger = true;
    b.triggerTag = std::string(Feeding::kBulletTag);
  });
}

// ---- templates --------------------------------------------------------------------------

GameObject* BuildGrain(Transform* parent, bool worm) {
  // Both kinds of grain come from this function. They differ in template name, pictures, isWorm
  // flag and crumb colour, so a change to the body below affects both.
  GameObject* root = GameObject::Create(worm ? kWormGrainTemplate : kGrainTemplate, parent);
  root->SetTag(std::string(Feeding::kBulletTag));
  root->AddComponent<PhysicsBody2D>([](PhysicsBody2D& b) {
    b.bodyType = engine::BodyType::Dynamic;
    b.shape = engine::ShapeType::Circle;
    b.radius = kGrainRadius;
    b.restitution = 0.8f;
    b.friction = 0;
    b.density = 1;
    b.group = -1;  // grains in flight pass through each other
  });
  auto* grain = root->AddComponent<FeedingBullet>([worm](FeedingBullet& f) { f.isWorm = worm; });
  const auto& looks = worm ? art::kFeedingWorms : art::kFeedingGrains;
  for (size_t i = 0; i < looks.size(); ++i) {
    // The first look alone is made with true as the last argument. All of them go into combos in
    // the order of the art list, so an index there matches an index in that list.
    GameObject* look = Make(("Look" + std::to_string(i)).c_str(), &root->transform(), i == 0);
    Sprite(look, looks[i], {kGrainLook, kGrainLook}, engine::sorting::kSeeds);
    grain->combos.emplace_back(look);
  }
  Make("Burst", &root->transform())->AddComponent<engine::ParticleSystem>([worm](engine::ParticleSystem& p) {
    p.burstCount = 14;
    p.duration = 0.6f;
    p.lifetimeMin = 0.3f;
    p.lifetimeMax = 0.6f;
    p.speedMin = 1;
    p.speedMax = 2.5f;
    p.gravity = {0, 0, 0};
    p.sprite = std::string(art::kFxCrumb);
    p.startColor = worm ? engine::Color::Hex(0xFF8FB0) : engine::Color::Hex(0xF2C14E);
  });
  return root;
}

// The root's origin lies on the top face of the perch. The children are made before the Chick
// component because it takes pointers to them, and the helper and the eating sounds come after it
// because they need the Chick.
GameObject* BuildChick(Transform* parent) {
  GameObject* root = GameObject::Create(kChickTemplate, parent);
  Transform* t = &root->transform();
  // Its own trigger covers the perch's top, as wide as the perch (Chick sizes it).
  Trigger(root, engine::ShapeType::Box, {1, kChickReachHeight}, {0, kChickReachHeight / 2});
  GameObject* platform = Make("Platform", t);
  // Lowered by half its height: a centre at -0.125 and a height of 0.25 put the plank's top at y =
  // 0, where the root's own trigger begins.
  platform->transform().SetLocalPosition({0, -kPlatformHeight / 2, 0});
  auto* plank = Sprite(platform, art::kFeedingPlatform, {1, kPlatformHeight}, engine::sorting::kFruit);
  plank->color = engine::Color(0.78f, 0.7f, 0.64f, 1);  // turns white once the chick is fed
  // The same size as the plank's picture, so that grains bounce where the player sees wood. Change
  // the two sizes together.
  auto* solid = platform->AddComponent<PhysicsBody2D>([](PhysicsBody2D& b) {
    b.size = {1, kPlatformHeight};
    b.restitution = 0.8f;
  });
  GameObject* body = Make("Body", t);
  body->transform().SetLocalScale({kChickScale, kChickScale, 1});
  auto* skeleton = body->AddComponent<engine::SkeletonAnimation>([](engine::SkeletonAnimation& s) {
    s.skeletonName = "bird";
    s.sortingLayer = engine::sorting::kBird;
  });
  GameObject* dummy = Make("Dummy", &body->transform());
  // Dummy is a child of the scaled Body, so its offset is in the rig's units: 1 here is 0.6 in the
  // root's space.
  dummy->transform().SetLocalPosition(Chick::kRestReach);
  GameObject* left = Make("LeftDummy", t);
  GameObject* right = Make("RightDummy", t);
  GameObject* bottom = Make("BottomDummy", t);
  // Straight below the perch in the chick's own space, which is away from the field on whichever
  // side the chick stands.
  bottom->transform().SetLocalPosition({0, -kSinkDepth, 0});
  GameObject* sense = Make("Sense", t);
  // A second trigger, on an object of its own, whose ChickHelper points back to the chick. With a
  // radius of 1.5 round y = 0.6 it reaches from 0.9 below the perch line to 2.1 above it.
  Trigger(sense, engine::ShapeType::Circle, {2 * kSenseRadius, 2 * kSenseRadius}, {0, 0.6f});
  auto* chick = root->AddComponent<Chick>([&](Chick& c) {
    c.body = skeleton;
    c.dummy = dummy;
    c.leftDummy = left;
    c.rightDummy = right;
    c.bottomDummy = bottom;
    c.platformSprite = plank;
    c.platformCollider = solid;
  });
  sense->AddComponent<ChickHelper>([chick](ChickHelper& h) { h.chick = chick; });
  // Two sources share one clip, the second at 1.25 times the pitch, and eatSounds keeps them in
  // that order.
  for (int i = 0; i < 2; ++i) {
    auto* eat =
        Make(i == 0 ? "Eat1" : "Eat2", t)->AddComponent<engine::AudioSource>([i](engine::AudioSource& a) {
          a.clip = "chick_eat";
          a.group = "Shots";
          a.pitch = i == 0 ? 1.0f : 1.25f;
        });
    chick->eatSounds.emplace_back(eat);
  }
  return root;
}

// ---- the scene --------------------------------------------------------------------------

struct Field {
  // Half the visible width and height in world units. The defaults are those of a 9:16 screen;
  // BuildCamera returns the values for the real one.
  float halfX = kFieldHalfWidth, halfY = kCameraSize;
};

Field BuildCamera() {
  const engine::Engine& engine = engine::Engine::Current();
  // Without the casts this would be an integer division, which gives 0 on any portrait screen and
  // would then be divided by below.
  const float aspect = static_cast<float>(engine.screenWidth()) / static_cast<float>(engine.screenHeight());
  GameObject* o = Make("Main Camera", nullptr);
  o->SetTag("MainCamera");
  auto* camera = o->AddComponent<engine::Camera>();
  // Takes the larger of the size needed for the height and the size needed for the width. At 9:16
  // the aspect is 0.5625 and both are 5. At 9:20 it is 0.45, so the size grows to 6.25 and the
  // half width stays 2.8125. At 3:4 the size stays 5 and the half width grows to 3.75.
  camera->orthographicSize = std::max(kCameraSize, kFieldHalfWidth / aspect);
  return {camera->orthographicSize * aspect, camera->orthographicSize};
}

void BuildBackgrounds() {
  GameObject* root = Make("Background", nullptr);
  std::vector<engine::Ref<GameObject>> pictures;
  for (std::string_view sprite : art::kFeedingBackgroundNames) {
    GameObject* o = Make(std::string(sprite).c_str(), &root->transform(), false);
    // Sized for the 9:16 field, 5.625 by 10 units, and not for the extents BuildCamera measured.
    Sprite(o, sprite, {2 * kFieldHalfWidth, 2 * kCameraSize}, engine::sorting::kBackground);
    o->AddComponent<FillScaler>();
    pictures.emplace_back(o);
  }
  // The list is captured by reference and moved out, which relies on AddComponent running the
  // function before it returns.
  root->AddComponent<BackgroundSwitcher>(
      [&](BackgroundSwitcher& b) { b.feedingBackgrounds = std::move(pictures); });
}

// The four perch lines, wound counter-clockwise so that each chick faces the field.
std::vector<Segment> BuildSegments(const Field& f) {
  GameObject* root = Make("Segments", nullptr);
  const float top = f.halfY - kTopInset, bottom = -(f.halfY - kBottomInset);
  const float side = f.halfX - kPerchInset, inner = kFieldHalfWidth - kPerchInset;
  const Vector3 ends[4][2] = {{{inner, top}, {-inner, top}},
                              {{side, bottom + kCornerGap}, {side, top - kCornerGap}},
                              {{-inner, bottom}, {inner, bottom}},
                              {{-side, top - kCornerGap}, {-side, bottom + kCornerGap}}};
  std::vector<Segment> segments;
  for (int i = 0; i < 4; ++i) {
    GameObject* a = Make(("Start" + std::to_string(i)).c_str(), &root->transform());
    GameObject* b = Make(("End" + std::to_string(i)).c_str(), &root->transform());
    a->transform().SetPosition(ends[i][0]);
    b->transform().SetPosition(ends[i][1]);
    segments.push_back({a, b});
  }
  return segments;
}

// Each strip begins at the visible edge and extends one unit outwards. At 9:16 the top one is
// centred on y = 5.5, covers 5 to 6 and is 7.625 wide. The extra thickness at both ends makes the
// strips overlap at the corners, so there is no gap for a grain to slip through.
void BuildBorder(const Field& f) {
  GameObject* root = Make("Border", nullptr);
  const float h = kBorderThickness;
  const struct {
    const char* name;
    Vector3 at;
    Vector2 size;
  } edges[4] = {{"Top", {0, f.halfY + h / 2}, {2 * f.halfX + 2 * h, h}},
                {"Bottom", {0, -f.halfY - h / 2}, {2 * f.halfX + 2 * h, h}},
                {"Left", {-f.halfX - h / 2, 0}, {h, 2 * f.halfY + 2 * h}},
                {"Right", {f.halfX + h / 2, 0}, {h, 2 * f.halfY + 2 * h}}};
  for (const auto& e : edges) {
    GameObject* o = Make(e.name, &root->transform());
    o->transform().SetPosition(e.at);
    Trigger(o, engine::ShapeType::Box, e.size);
    o->AddComponent<Border>();
  }
}

FeedingHud* BuildHud(GameObject* canvas) {
  GameObject* hudObject = Element("FeedingHud", canvas, Stretch(), false);
  auto* hud = hudObject->AddComponent<FeedingHud>();
  // The score and the coin count stand on the pale sky: dark there, where white could not be read.
  hudObject->AddComponent<MoneyBarTint>([](MoneyBarTint& t) { t.color = kDark; });
  // Any tap on the field fires; the round button shows where a thumb rests.
  GameObject* fire = MakeButton("Fire", hudObject, Stretch(), "", hud, &FeedingHud::Shoot);
  Picture("Icon", fire, At(kBottom, {0, 110}, {180, 180}), art::kFeedingFire);
  // The way out, over the field so a tap on it does not fire: bottom left, under the lowest perch
  // (both buttons keep under 200 canvas units from the bottom: see kBottomInset).
  MakeButton("Home", hudObject, Pinned({0, 0}, {40, 40}, {140, 140}), art::kButtonHome, hud,
             &FeedingHud::Home);
  // Top left, clear of the coins at the top right and of the top perch's chick in the middle.
  hud->scoreText = Readout("Score", hudObject, {{0, 1}, {0, 1}, {50, -30}, {300, 130}, {0, 1}}, 110, kDark);
  hud->scoreText->text = "0";
  hud->scoreText->alignment = ui::TextAnchor::MiddleLeft;
  Animated(hud->scoreText->gameObject(), "FeedScore");
  hud->combo = Readout("Combo", hudObject, {{0, 1}, {0, 1}, {50, -160}, {360, 80}, {0, 1}}, 56, kWarm);
  hud->combo->alignment = ui::TextAnchor::MiddleLeft;
  Animated(hud->combo->gameObject(), "FeedCombo");
  return hud;
}

FinalScreenInfinite* BuildFinalScreen(GameObject* canvas, PhotoLab* photoLab) {
  GameObject* screen = Element("FinalScreenInfinite", canvas, Stretch(), false);
  auto* final = screen->AddComponent<FinalScreenInfinite>();
  final->backWinner = Picture("BackWinner", screen, Stretch(), art::kPanelWin);
  final->backLoser = Picture("BackLoser", screen, Stretch(), art::kPanelFail);
  final->shine = UiSkeleton("Shine", screen, At(kTop, {0, -560}, {700, 700}), "shine", 420);
  final->header = Readout("Header", screen, At(kTop, {0, -330}, {960, 140}), 104, kWarm);
  final->headerOnRecord = kWarm;
  final->scoreText = Readout("Score", screen, At(kTop, {0, -560}, {900, 220}), 200);
  // Group k stands k + 1 chicks in a row on the lower middle of the panel.
  for (int k = 0; k < FinalScreenInfinite::kGroups; ++k) {
    GameObject* group = Element(("Birds" + std::to_string(k + 1)).c_str(), screen,
                                At(kCentre, {0, -170}, {1000, 300}), false);
    // Few chicks stand large; six still fit the panel's width side by side.
    const float step = std::min(260.0f, 980.0f / static_cast<float>(k + 1));
    const float scale = std::min(220.0f, step * 0.85f);
    for (int i = 0; i <= k; ++i) {
      const float x = (static_cast<float>(i) - static_cast<float>(k) / 2) * step;
      UiSkeleton(("Bird" + std::to_string(i)).c_str(), group,
                 {kCentre, kCentre, {x, -120}, {step, 220}, {0.5f, 0}}, "bird", scale);
    }
    final->birdHolders.emplace_back(group);
  }
  GameObject* buttons = Element("Buttons", screen, At(kBottom, {0, 0}, {1080, 700}));
  buttons->GetComponent<ui::RectTransform>()->SetPivot({0.5f, 0});
  final->buttons = buttons->AddComponent<ui::CanvasGroup>();
  final->restartWinner = MakeButton("RestartWinner", buttons, At(kBottom, {0, 430}, {240, 240}),
                                    art::kButtonRestart, final, &FinalScreenInfinite::Restart);
  final->restartLoser = MakeButton("RestartLoser", buttons, At(kBottom, {0, 430}, {240, 240}),
                                   art::kButtonRestart, final, &FinalScreenInfinite::Restart);
  GameObject* skins = MakeButton("Skins", buttons, At(kBottom, {-300, 190}, {190, 190}), "", final,
                                 &FinalScreenInfinite::Skins);
  final->birdButton = UiSkeleton("Bird", skins, Stretch(), "birds_button", 180);
  MakeButton("Home", buttons, At(kBottom, {0, 190}, {170, 170}), art::kButtonHome, final,
             &FinalScreenInfinite::Home);
  MakeButton("Share", buttons, At(kBottom, {300, 190}, {170, 170}), art::kButtonShare, final,
             &FinalScreenInfinite::SharePhoto);
  final->click = Sound("Click", screen, "click");
  final->shineSound = Sound("Shine", screen, "shine");
  final->photoLab = photoLab;
  return final;
}

void BuildFeedingScene() {
  AdsManagerInfo::Ensure();  // the host bridge fills the label tables before the labels start
  const Field field = BuildCamera();
  BuildBackgrounds();
  const std::vector<Segment> segments = BuildSegments(field);
  BuildBorder(field);

  GameObject* cannon = Make("Cannon", nullptr);
  Sprite(Make("Base", &cannon->transform()), art::kFeedingCannonBase, {0.9f, 0.9f}, engine::sorting::kDefault,
         0);
  // The barrel and the mouth hang from this holder while the base hangs from the cannon itself, so
  // turning the holder aims the gun and leaves the base still.
  GameObject* holder = Make("CanonHolder", &cannon->transform());
  GameObject* barrel = Make("Barrel", &holder->transform());
  barrel->transform().SetLocalPosition({0.35f, 0, 0});
  Sprite(barrel, art::kFeedingCannon, {1.5f, 0.6f}, engine::sorting::kDefault, 1);
  GameObject* mouth = Make("StartPoint", &holder->transform());
  // Just inside the tip: the barrel is 1.5 long and centred at 0.35, so it ends at 1.1. A longer
  // barrel picture needs this point moved as well.
  mouth->transform().SetLocalPosition({1.05f, 0, 0});

  GameObject* effects = Make("Effects", nullptr);
  auto* konfeti = Make("Konfeti", &effects->transform())->AddComponent<engine::ParticleSystem>([](auto& p) {
    p.burstCount = 80;
    p.duration = 1.5f;
    p.lifetimeMin = 1;
    p.lifetimeMax = 1.8f;
    p.speedMin = 3;
    p.speedMax = 6;
    p.gravity = {0, -5, 0};
    p.shape = engine::ParticleSystem::Shape::Cone;
    p.coneAngle = 70;
    p.sprite = std::string(art::kFxSparkle);
    p.startColor = engine::Color::Hex(0xFFD25A);
    // The alpha of 0 makes the sparkles fade out while they turn from gold to pink.
    p.endColor = engine::Color(1, 0.4f, 0.7f, 0);
  });
  konfeti->transform().SetPosition({0, -2, 0});

  GameObject* sounds = Make("Sounds", nullptr);

  GameObject* canvas = Make("Canvas", nullptr);
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::CanvasScaler>();
  BuildInterfaceFrame(canvas);
  GameObject* redBorder = Picture("RedBorder", canvas, Stretch(), art::kFeedingRedBorder, false);
  FeedingHud* hud = BuildHud(canvas);
  MoneyBar* money = BuildMoneyBar(&canvas->transform());
  // Switched on explicitly, so the coins show in this mode whichever state the bar was built in.
  money->gameObject()->SetActive(true);
  // Made ahead of the result screen, which keeps a pointer to it for sharing a picture.
  PhotoLab* photoLab = scene1::BuildPhotoLab();
  FinalScreenInfinite* final = BuildFinalScreen(canvas, photoLab);
  engine::ui::ScreenFader* fade = engine::ui::ScreenFader::Create(canvas->transform());

  Make("Feeding", nullptr)->AddComponent<Feeding>([&](Feeding& f) {
    f.levels = content::ShippedFeedingLevels();
    f.segments = segments;
    f.canonHolder = holder;
    f.startPoint = mouth;
    // These three are template names, not objects. They come from the same constants
    // RegisterFeedingContent uses, so a renamed template is still found.
    f.chickPrefab = kChickTemplate;
    f.bulletPrefab = kGrainTemplate;
    f.wormPrefab = kWormGrainTemplate;
    f.shootSound = Sound("Shoot", sounds, "feeding_shot");
    f.overSound = Sound("Over", sounds, "game_over");
    f.fireworks = Sound("Fireworks", sounds, "fireworks");
    f.konfeti = konfeti;
    f.fade = fade;
    f.hud = hud;
    f.finalScreen = final;
    f.redBorder = redBorder;
    // The same half extents that placed the perches and the edge strips, so play and scenery agree
    // on where the field ends. They are measured once, while the scene is built.
    f.fieldHalfExtents = {field.halfX, field.halfY};
  });
}

}  // namespace

// Nothing is built here; the engine keeps the functions and calls them when the scene or a
// template is wanted.
void RegisterFeedingContent(engine::Engine& engine) {
  engine.RegisterScene(kFeedingSceneName, kFeedingSceneIndex, BuildFeedingScene);
  engine.RegisterTemplate(kChickTemplate, BuildChick);
  // The two lambdas fix the worm flag, because a template function receives just the parent.
  engine.RegisterTemplate(kGrainTemplate, [](Transform* parent) { return BuildGrain(parent, false); });
  engine.RegisterTemplate(kWormGrainTemplate, [](Transform* parent) { return BuildGrain(parent, true); });
}
