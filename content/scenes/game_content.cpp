/*
 * Tells the engine how to make the game's scenes and the objects created from templates, and
 * builds the boot, splash and level scenes itself. RegisterGameContent hands over builder
 * functions under names and indices; the scene builders here run later, when the engine calls
 * them. The level scene is put together in dependency order: camera and world, then the canvas
 * with its panels, then effects and sounds, and last the Gameplay component, which receives
 * pointers to what was built before it. Levels are passed to Gameplay as template names, so
 * LevelTemplateName must agree with the names the level templates are registered under.
 */
#include "content/scenes/game_content.h"

#include "content/levels/level_templates.h"
#include "content/scenes/ads_manager_template.h"
#include "content/scenes/feeding_scene.h"
#include "content/scenes/football_scene.h"
#include "content/scenes/identity_scene.h"
#include "content/scenes/scene1_bird.h"
#include "content/scenes/scene1_blackberry.h"
#include "content/scenes/scene1_corn.h"
#include "content/scenes/scene1_daily_bonus.h"
#include "content/scenes/scene1_durian.h"
#include "content/scenes/scene1_effects.h"
#include "content/scenes/scene1_garnet.h"
#include "content/scenes/scene1_interface.h"
#include "content/scenes/scene1_levels.h"
#include "content/scenes/scene1_menus.h"
#include "content/scenes/scene1_modes.h"
#include "content/scenes/scene1_nuts.h"
#include "content/scenes/scene1_pea.h"
#include "content/scenes/scene1_pistachio.h"
#include "content/scenes/scene1_shrink.h"
#include "content/scenes/scene1_sound.h"
#include "content/scenes/scene1_variants.h"
#include "content/scenes/scene1_watermelon.h"
#include "content/scenes/scene_layers.h"
#include "content/scenes/scene_object.h"
#include "content/scenes/ui_kit.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/render_texture.h"
#include "engine/gfx/renderers.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "frame/empty_start.h"
#include "frame/logos.h"
#include "frame/main_manager.h"
#include "frame/money_bar.h"
#include "level/camera_behavior.h"
#include "level/final_screen.h"
#include "level/game_passed.h"
#include "level/gameplay.h"
#include "level/hen.h"
#include "level/hud.h"
#include "menus/online_manager.h"
#include "menus/photo_lab.h"
#include "menus/screen_shot_maker.h"
#include "menus/skin_manager.h"
#include "publisher/ads_manager.h"
#include "publisher/ads_manager_info.h"

namespace {

using engine::GameObject;
using engine::Transform;

using scene_kit::Make;

// Returns the component, not the object, so the result can be wired straight into another
// component's fields. T keeps its default values; use Make with a configuring AddComponent where
// values must be set.
template <class T>
T* MakeWith(const char* name, Transform* parent, bool active = true) {
  return Make(name, parent, active)->AddComponent<T>();
}

// Suits a manager that needs nothing but its own component on one object. kManagerName serves as
// both the template's name and the object's name. Managers whose templates hold more, such as the
// advertising one with its video panel, have register functions of their own.
template <class T>
void RegisterManager(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(T::kManagerName), [](Transform* parent) {
    GameObject* o = GameObject::Create(std::string(T::kManagerName), parent);
    o->AddComponent<T>();
    return o;
  });
}

// The splash is the game's name on the start screen's sky, so the two seconds it waits
// (and the start screen's fade after it) never show a black window.
void BuildLogoScene() {
  // The canvas sits on the same object as Logos, so the sky and the title are direct children of
  // the root. The sky is made first and the title after it, which keeps the title drawn on top.
  GameObject* root = Make("Logos", nullptr);
  root->AddComponent<Logos>();
  root->AddComponent<engine::ui::Canvas>();
  root->AddComponent<engine::ui::CanvasScaler>();
  GameObject* sky = ui_kit::Element("Sky", root, ui_kit::Stretch());
  ui_kit::AddImage(sky, "", engine::Color{0.53f, 0.77f, 0.91f, 1})->raycastTarget = false;
  ui_kit::Readout("Title", root, ui_kit::At(ui_kit::kCentre, {0, 120}, {1000, 220}), 170, ui_kit::kSkyInk)
      ->text = "Cooravel";
}

void BuildBootScene() {
  Make("EmptyStart", nullptr)->AddComponent<EmptyStart>([](EmptyStart& boot) {
    // The list holds functions, not instances: building the scene creates no manager, and each
    // GetInstance runs only when EmptyStart calls its entry. The advertising manager stands before
    // the online one.
    boot.managers = {[] { AdsManager::GetInstance(); }, [] { OnlineManager::GetInstance(); }};
  });
}

// Store picture sizes: a large phone and a large tablet, both portrait.
constexpr int kPhoneWidth = 1242, kPhoneHeight = 2208;
constexpr int kTabletWidth = 2048, kTabletHeight = 2732;

// Puts two render textures and the component that uses them on one object. As both textures are of
// the same type, they are handed over by pointer; looking them up by type could not tell them
// apart. The phone picture is exactly 9:16 (1242 / 2208 = 0.5625), the tablet's close to 3:4.
void BuildScreenShotMaker(engine::Camera* camera) {
  GameObject* tool = Make("ScreenShotMaker", nullptr);
  // The inner lambda captures by reference, which holds only because AddComponent runs it before
  // picture returns; the names and sizes are gone after that.
  auto picture = [tool](const char* name, int width, int height) {
    return tool->AddComponent<engine::RenderTexture>([&](engine::RenderTexture& t) {
      t.textureName = name;
      t.width = width;
      t.height = height;
    });
  };
  auto* phone = picture("iPhonePlus", kPhoneWidth, kPhoneHeight);
  auto* tablet = picture("iPadPro", kTabletWidth, kTabletHeight);
  tool->AddComponent<ScreenShotMaker>([&](ScreenShotMaker& m) {
    m.camera = camera;
    m.iPhonePlus = phone;
    m.iPadPro = tablet;
  });
}

// Builds the scene the fruit levels are played in. The order of the canvas children is also their
// drawing order, so a new panel belongs before the dialog and the fade. A new object that Gameplay
// needs must exist before the Gameplay component is added at the end.
void BuildLevelScene() {
  AdsManagerInfo::Ensure();  // the host bridge fills the label tables before the labels start
  GameObject* cameraObject = Make("Main Camera", nullptr);
  cameraObject->SetTag("MainCamera");
  auto* camera = cameraObject->AddComponent<engine::Camera>(
      [](engine::Camera& c) { c.cullingMask = scene_layers::kMainCameraMask; });
  auto* cameraAnimator = cameraObject->AddComponent<engine::ui::Animator>(
      [](engine::ui::Animator& a) { a.controller = "Camera"; });
  // A child of the camera, so it moves along with it; it starts inactive and CameraBehavior gets
  // the pointer to it.
  GameObject* cameraFog = Make("Fog", &cameraObject->transform(), false);
  cameraObject->AddComponent<CameraBehavior>([&](CameraBehavior& c) {
    c.animator = cameraAnimator;
    c.fog = cameraFog;
    c.camera = camera;
  });
  BuildBackgrounds();

  BuildBird();

  GameObject* canvas = Make("Canvas", nullptr);
  canvas->AddComponent<engine::ui::Canvas>();
  canvas->AddComponent<engine::ui::CanvasScaler>();
  BuildInterfaceFrame(canvas);
  Transform* ui = &canvas->transform();
  // The start screen's pointer is kept for two uses: the update screen takes it below, and
  // Gameplay takes it at the end.
  GameObject* startScreen = scene1::BuildStartScreen(*ui);
  GameObject* levelScreen = scene1::BuildLevelScreen(*ui);
  GameObject* skins = scene1::BuildSkinsScreen(*ui);
  GameObject* settings = BuildSettingsPanel(ui);
  GameObject* modes = scene1::BuildModesPanel(*ui);
  GameObject* dailyBonus = scene1::BuildDailyBonus(*ui);
  GameObject* updateScreen = scene1::BuildUpdateScreen(*ui, startScreen);

  // These four parts are made together and come back in one struct; they are unpacked here so that
  // Gameplay can be given each by itself.
  const scene1::LevelScreens screens = scene1::BuildLevelScreens(*ui);
  Hud* hud = screens.hud;
  GameObject* pauseButton = screens.pauseButton;
  FinalScreen* finalScreen = screens.finalScreen;
  GamePassed* gamePassed = screens.gamePassed;
  auto* moneyBar = BuildMoneyBar(ui);
  PhotoLab* photoLab = scene1::BuildPhotoLab();
  // Needs the camera made at the top of this function, as the tool keeps a pointer to it.
  BuildScreenShotMaker(camera);
  scene1::BuildDialog(*ui);  // over every panel, under the fade
  // The last child of the canvas, so it covers the whole screen and every panel; a plain
  // colour, so no art is asked for.
  GameObject* fadeObject = Make("Fade", ui, false);
  // Anchors in opposite corners with a zero size delta give the rectangle its parent's exact size
  // on a screen of any shape. The object starts inactive, because its opaque black image would
  // otherwise hide the whole canvas.
  fadeObject->AddComponent<engine::ui::RectTransform>([](engine::ui::RectTransform& r) {
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSizeDelta({0, 0});
  });
  auto* fade = fadeObject->AddComponent<engine::ui::Image>([](engine::ui::Image& i) {
    i.color = engine::Color::black();
    i.raycastTarget = false;  // a press during a fade still reaches what it shows
  });

  GameObject* effects = Make("Effects", nullptr);
  Transform* fx = &effects->transform();
  // Makes an object under Effects and returns its skeleton component. The rig is named inside the
  // AddComponent callback, so the component has its skeleton name as part of its setup.
  auto skeleton = [fx](const char* name, const char* rig, bool active) {
    return Make(name, fx, active)
        ->AddComponent<engine::SkeletonAnimation>(
            [rig](engine::SkeletonAnimation& s) { s.skeletonName = rig; });
  };
  auto* finalExplosion = skeleton("FinalExplosion", "final_explosion", true);
  auto* fruitParts = MakeWith<engine::ParticleSystem>("FruitParts", fx);
  auto* fruitParts2 = MakeWith<engine::ParticleSystem>("FruitParts2", fx);

  GameObject* sounds = Make("Sounds", nullptr);
  Transform* sfx = &sounds->transform();
  // Makes one source per call under Sounds. The first argument names the object and the second the
  // clip, and the two may differ: "Eat2" plays "worm_taken".
  auto sound = [sfx](const char* name, const char* clip) {
    return Make(name, sfx)->AddComponent<engine::AudioSource>(
        [clip](engine::AudioSource& a) { a.clip = clip; });
  };
  // Takes three parents, as these effects are spread over the Effects object, the camera and the
  // Sounds object. The result is held until AssignTo copies it into Gameplay's fields below.
  const Scene1Effects specialEffects = BuildScene1Effects(fx, &cameraObject->transform(), sfx);

  GameObject* gameplayObject = Make("Gameplay", nullptr);
  // Everything is assigned inside the callback, so the component is wired up as it is added. Calls
  // to sound in here still create their objects under Sounds, not under Gameplay.
  gameplayObject->AddComponent<Gameplay>([&](Gameplay& g) {
    g.levels.reserve(Gameplay::levelsCount);
    // Entry i is the name of level i's template, so position in the list and number in the name
    // must stay equal. Only names are stored; no level is built while the scene loads.
    for (int i = 0; i < Gameplay::levelsCount; ++i) g.levels.push_back(LevelTemplateName(i));
    g.eatSounds = {sound("Eat1", "eat"), sound("Eat2", "worm_taken"), sound("Eat3", "coin")};
    g.startScreen = startScreen;
    g.levelScreen = levelScreen;
    g.skins = skins;
    g.settings = settings;
    g.modes = modes;
    g.dailyBonus = dailyBonus;
    g.updateScreen = updateScreen;
    g.hud = hud;
    g.finalScreen = finalScreen;
    g.gamePassedScreen = gamePassed;
    g.moneyBar = moneyBar;
    g.fade = fade;
    g.pauseButton = pauseButton;
    g.wood = sound("Wood", "wood");
    g.finalExplosion = finalExplosion;
    g.finalExplosionSound = sound("FinalExplosion", "final_explosion");
    g.fruitParts = fruitParts;
    g.fruitParts2 = fruitParts2;
    specialEffects.AssignTo(g);
    g.photoLab = photoLab;
  });
}

}  // namespace

// The number is written plainly from 0, without padding: index 7 gives "Level7" and index 259
// gives "Level259", the last of the registered level templates.
std::string LevelTemplateName(int index) { return "Level" + std::to_string(index); }

// Must run before the engine is asked for one of these scenes or templates by name. Nothing is
// built here, since the builders are passed as functions and not called.
void RegisterGameContent(engine::Engine& engine) {
  RegisterManager<MainManager>(engine);
  RegisterMusicManagerTemplate(engine);
  RegisterSkinManagerTemplate(engine);
  RegisterManager<OnlineManager>(engine);
  RegisterAdsManagerTemplate(engine);
  // Each scene needs a name and an index of its own. Feeding is absent from this group because
  // RegisterFeedingContent, called last, registers that scene (index 4) along with its chick and
  // grain templates.
  engine.RegisterScene(kIdentitySceneName, kIdentitySceneIndex, BuildIdentityScene);
  engine.RegisterScene("Start", kBootSceneIndex, BuildBootScene);
  engine.RegisterScene("LogoScene", kLogoSceneIndex, BuildLogoScene);
  engine.RegisterScene("Scene1", kLevelSceneIndex, BuildLevelScene);
  engine.RegisterScene(kFootballSceneName, kFootballSceneIndex, BuildFootballScene);
  RegisterCornTemplates(engine);
  RegisterShrinkTemplates(engine);
  RegisterVariantTemplates(engine);
  RegisterBlackBerryTemplates(engine);
  RegisterGarnetTemplates(engine);
  scene1::RegisterLevelIconTemplate(engine);
  RegisterDurianTemplates(engine);
  RegisterWatermelonTemplates(engine);
  RegisterPistachioTemplates(engine);
  RegisterNutTemplates(engine);
  RegisterPeaTemplates(engine);
  // Registering needs no level data yet, but the catalogue must be installed through
  // LevelCatalog::SetCurrent before a level is created from its template.
  content::RegisterLevelTemplates(engine);
  RegisterFeedingContent(engine);
}
