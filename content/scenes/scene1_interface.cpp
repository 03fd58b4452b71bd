/*
 * Builds the level scene's interface trees in code: the HUD, the end screen, the screen for
 * finishing the game, and a separate photo panel. Each builder makes an inactive root, adds the
 * controlling component, then creates the pieces and stores in that component the ones it must
 * later change. The component has to come before the buttons, because each button is given the
 * object and the method to call on it. BuildLevelScreens puts the first three on the caller's
 * canvas, while BuildPhotoLab makes its own canvas, camera and texture.
 */
#include "content/scenes/scene1_interface.h"

#include "content/art/sprite_names.h"
#include "content/scenes/scene_layers.h"
#include "content/scenes/ui_kit.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/render_texture.h"
#include "engine/ui/animator.h"
#include "engine/ui/back_key.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/money_bar_tint.h"
#include "level/final_screen.h"
#include "level/game_passed.h"
#include "level/hud.h"
#include "menus/photo_lab.h"
#include "menus/text_translate.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

// Layout is in canvas units of the 1080 x 1920 reference; the scaler keeps the width, so
// a taller screen only adds height. Everything hangs from the top or bottom edge (or the
// centre) so that the extra height opens up between the groups rather than cutting them.

namespace scene1 {

using namespace ui_kit;
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

// ---- the HUD ----------------------------------------------------------------------------

// Three stars in a plate at the top left; the second and third drain round from the top.
void BuildStarClock(GameObject* hudObject, Hud& hud) {
  // Anchor and pivot are both the top left corner, so the offset is the plate's margin: it covers
  // x from 40 to 460 and starts 40 below the top edge.
  GameObject* clock = Element("StarClock", hudObject, {{0, 1}, {0, 1}, {40, -40}, {420, 150}, {0, 1}});
  hud.starsAnimator = Animated(clock, "Stars");
  Picture("Back", clock, Stretch(), art::kStarClockBack);
  // Star centres measured from the plate's middle. Boxes 115 wide at a step of 130 leave gaps of
  // 15, and the outer edges at 187.5 stay inside the plate's half width of 210.
  const float xs[] = {-130, 0, 130};
  const Box slot1 = At(kCentre, {xs[0], 0}, {115, 115});
  const Box slot2 = At(kCentre, {xs[1], 0}, {115, 115});
  const Box slot3 = At(kCentre, {xs[2], 0}, {115, 115});
  // Slots 2 and 3 get an empty star in the same box as the full one made later, so the empty star
  // appears as the full one drains. The first star is a plain picture that does not drain, so it
  // needs no empty one.
  Picture("Slot2", clock, slot2, art::kStarEmpty);
  Picture("Slot3", clock, slot3, art::kStarEmpty);
  Picture("Star1", clock, slot1, art::kStarFull);
  hud.star2 = FilledPicture("Star2", clock, slot2, art::kStarFull, ui::FillMethod::Radial360);
  hud.star3 = FilledPicture("Star3", clock, slot3, art::kStarFull, ui::FillMethod::Radial360);
}

void BuildPowerupBar(GameObject* hudObject, Hud& hud) {
  // One bar serves all three power-ups. The gauges are 180 wide at a step of 200, so they span
  // -290 to 290 and leave 30 units at each end of the 640-wide frame.
  GameObject* bar = Element("PowerupBar", hudObject, At(kTop, {0, -360}, {640, 90}), false);
  hud.powerupBar = bar;
  Picture("Frame", bar, Stretch(), art::kPowerupFrame);
  auto fill = [bar](const char* name, float x, std::string_view sprite) {
    return FilledPicture(name, bar, At(kCentre, {x, 0}, {180, 44}), sprite, ui::FillMethod::Horizontal);
  };
  hud.color = fill("Color", -200, art::kPowerupFillColor);
  hud.ice = fill("Ice", 0, art::kPowerupFillIce);
  hud.fire = fill("Fire", 200, art::kPowerupFillFire);
}

// The words are a child of the picture and the animator sits on the picture, so both move as one.
// The animator is returned because that is what the HUD keeps for each banner.
ui::Animator* Banner(const char* name, GameObject* hudObject, std::string_view sprite, const char* key) {
  GameObject* o = Picture(name, hudObject, At(kCentre, {0, 420}, {860, 260}), sprite);
  Label("Text", o, Stretch(), key, 96);
  return Animated(o, "Banner");
}

void BuildPauseMenu(GameObject* hudObject, Hud& hud) {
  GameObject* menu = Element("PauseMenu", hudObject, Stretch(), false);
  hud.pauseMenu = menu;
  AddImage(menu, art::kShade, {1, 1, 1, 0.92f});  // also stops taps reaching the play field
  MakeButton("Resume", menu, At(kCentre, {0, 180}, {300, 300}), art::kButtonPlay, &hud, &Hud::UnPause);
  // This button's look is the bird skeleton stretched over it, and the HUD keeps that skeleton
  // rather than the button.
  GameObject* birds =
      MakeButton("MyBirds", menu, At(kCentre, {-300, -260}, {220, 220}), "", &hud, &Hud::MyBirds);
  hud.birdButton = UiSkeleton("Bird", birds, Stretch(), "birds_button", 200);
  MakeButton("Levels", menu, At(kCentre, {0, -260}, {200, 200}), art::kButtonLevels, &hud, &Hud::Levels);
  MakeButton("Home", menu, At(kCentre, {300, -260}, {200, 200}), art::kButtonHome, &hud, &Hud::Home);
  // The captions are siblings of the buttons, placed by hand: the bird button ends at -260 - 110 =
  // -370 and its caption begins at -420 + 35 = -385. Moving or resizing a button means moving its
  // caption too.
  Label("MyBirdsText", menu, At(kCentre, {-300, -420}, {280, 70}), "MY BIRDS", 44);
  Label("LevelsText", menu, At(kCentre, {0, -420}, {280, 70}), "LEVELS", 44);
  Label("HomeText", menu, At(kCentre, {300, -420}, {280, 70}), "HOME", 44);
}

void BuildReviveOffer(GameObject* hudObject, Hud& hud) {
  GameObject* offer = Element("Revive", hudObject, Stretch(), false);
  hud.revive = offer;
  AddImage(offer, art::kShade, {1, 1, 1, 0.85f});
  // The coin count stands on the dimmed shade here, where the HUD's dark digits would sink.
  offer->AddComponent<MoneyBarTint>([](MoneyBarTint& t) { t.color = kLight; });
  // The badge, words and buttons are children of the panel, so their offsets count from the panel
  // and not from the screen.
  GameObject* panel = Picture("Panel", offer, At(kCentre, {0, 60}, {820, 940}), art::kPanel);
  Picture("Badge", panel, At(kCentre, {0, 190}, {330, 330}), art::kReviveBadge);
  Label("Watch", panel, At(kCentre, {0, -60}, {700, 90}), "WATCH", 64, kDark);
  MakeButton("Video", panel, At(kCentre, {0, -260}, {480, 180}), art::kButtonVideo, &hud, &Hud::Revive);
  // Of the two buttons, the one that declines the offer carries the BackKey, so the back key is
  // tied to skipping and not to the video.
  MakeButton("Close", panel, At({1, 1}, {-40, -40}, {120, 120}), art::kButtonClose, &hud, &Hud::SkipRevive)
      ->AddComponent<engine::ui::BackKey>();
}

void BuildTutorial(GameObject* hudObject, Hud& hud) {
  hud.tutorial = UiSkeleton("Tutorial", hudObject, At(kCentre, {0, 120}, {760, 760}), "tutorial", 520, false);
  GameObject* cont = Element("TapToContinue", hudObject, At(kCentre, {0, -420}, {900, 100}), false);
  cont->AddComponent<ui::Text>([](ui::Text& t) {
    t.fontSize = 64;
    t.color = kDark;
    // The words must not catch the tap they ask for; it passes through to whatever lies beneath
    // them.
    t.raycastTarget = false;
  });
  cont->AddComponent<TextTranslate>([](TextTranslate& t) { t.str = "TAP TO CONTINUE"; });
  hud.tapToContinue = cont;
}

// Returns the component and passes the pause button back through `pauseButton`, since the button
// is not among the fields of Hud filled here.
Hud* BuildHud(Transform& canvas, GameObject*& pauseButton) {
  GameObject* hudObject = GameObject::Create("Hud", &canvas);
  // Switched off before any component is added, so the HUD is not live while its fields are still
  // empty.
  hudObject->SetActive(false);
  auto* hud = hudObject->AddComponent<Hud>();

  // Every fruit's background is light: the HUD's words and the coin count are dark on it.
  hudObject->AddComponent<MoneyBarTint>([](MoneyBarTint& t) { t.color = kDark; });
  hud->level = Readout("Level", hudObject, At(kTop, {0, -245}, {420, 90}), 60, kDark);
  BuildStarClock(hudObject, *hud);
  // Mirrors the star clock with a top right anchor and pivot. At the reference width it covers x
  // from 890 to 1040, which leaves 430 units free beside the clock's right edge at 460.
  pauseButton = MakeButton("Pause", hudObject, {{1, 1}, {1, 1}, {-40, -40}, {150, 150}, {1, 1}},
                           art::kButtonPause, hud, &Hud::Pause);
  BuildPowerupBar(hudObject, *hud);

  GameObject* tap = Element("Tap", hudObject, At(kBottom, {0, 430}, {640, 330}), false);
  Picture("Hand", tap, At(kTop, {0, -100}, {200, 200}), art::kTapHand);
  Label("Text", tap, At(kBottom, {0, 40}, {640, 90}), "TAP TO EAT", 60, kDark);
  hud->tap = tap;

  BuildTutorial(hudObject, *hud);
  hud->completed = Banner("Completed", hudObject, art::kBannerCompleted, "COMPLETED!");
  hud->failed = Banner("Failed", hudObject, art::kBannerFailed, "FAILED");
  // The two full-screen overlays are made after the HUD pieces they have to dim and cover.
  BuildReviveOffer(hudObject, *hud);
  BuildPauseMenu(hudObject, *hud);

  GameObject* sounds = GameObject::Create("Sounds", &hudObject->transform());
  hud->click = Sound("Click", sounds, "click");
  hud->error_ = Sound("Error", sounds, "error");
  hud->tutorialSoundGood = Sound("TutorialGood", sounds, "tutorial_good");
  hud->tutorialSoundBad = Sound("TutorialBad", sounds, "tutorial_bad");
  return hud;
}

// ---- the level end screen --------------------------------------------------------------------

void BuildStarRow(GameObject* screen, FinalScreen& final) {
  GameObject* row = Element("Stars", screen, At(kTop, {0, -640}, {900, 300}));
  // The middle star stands 50 units higher than its neighbours, which gives the row its arch.
  // Glows and stars share these centres, so entry i of one belongs to entry i of the other.
  const float xs[] = {-270, 0, 270};
  const float ys[] = {-20, 30, -20};
  const char* glowNames[] = {"Glow0", "Glow1", "Glow2"};
  const char* starNames[] = {"Star0", "Star1", "Star2"};
  // All three glows are created before any star, so the glows stay behind the whole row. Their
  // boxes are 300 wide at a step of 270 and overlap by 30, which one mixed loop would layer
  // unevenly.
  for (size_t i = 0; i < 3; ++i) {
    final.glows[i] = UiSkeleton(glowNames[i], row, At(kCentre, {xs[i], ys[i]}, {300, 300}), "shine", 170);
  }
  for (size_t i = 0; i < 3; ++i) {
    final.stars[i] = UiSkeleton(starNames[i], row, At(kCentre, {xs[i], ys[i]}, {220, 220}), "star", 220);
  }
}

// Builds the winning and the losing version of the screen side by side, many of them in the same
// boxes. FinalScreen receives both sets, and only one set should be visible at a time.
FinalScreen* BuildFinalScreen(Transform& canvas) {
  GameObject* screen = GameObject::Create("FinalScreen", &canvas);
  screen->SetActive(false);
  screen->AddComponent<ui::RectTransform>()->Stretch();
  auto* final = screen->AddComponent<FinalScreen>();

  final->backWinner = Picture("BackWinner", screen, Stretch(), art::kPanelWin);
  final->backLoser = Picture("BackLoser", screen, Stretch(), art::kPanelFail);
  // The winning words are dark and warm, the losing ones light, each chosen for its own
  // background. The two pairs share positions, so a layout change has to be made to both.
  final->levelCompleted = Readout("LevelCompleted", screen, At(kTop, {0, -250}, {900, 130}), 100, kDark);
  final->completed = Label("Completed", screen, At(kTop, {0, -380}, {900, 110}), "COMPLETED!", 84, kWarm);
  final->levelFailed = Readout("LevelFailed", screen, At(kTop, {0, -250}, {900, 130}), 100, kLight);
  final->failed = Label("Failed", screen, At(kTop, {0, -380}, {900, 110}), "MISSION FAILED", 84, kLight);
  BuildStarRow(screen, *final);
  // The bird stands on the bottom edge of its box, which it fills when it dances.
  final->bird = UiSkeleton("Bird", screen, {kCentre, kCentre, {0, -250}, {460, 400}, {0.5f, 0}}, "bird", 380);

  // The row of play buttons, then the row that leaves for other panels.
  GameObject* buttons = Element("Buttons", screen, At(kBottom, {0, 0}, {1080, 700}));
  // With the pivot on the bottom edge, offset 0 rests the row on the screen's lower edge. With a
  // pivot at half height, 350 of its 700 units would lie below the screen.
  buttons->GetComponent<ui::RectTransform>()->SetPivot({0.5f, 0});
  // Continue and the losing restart share this box, so they are alternatives. It spans -220 to
  // 220, which leaves 35 units to the small restart button on the left, whose right edge is at
  // -340 + 85 = -255.
  const Box wide = At(kBottom, {0, 420}, {440, 180});
  final->continueButton =
      MakeButton("Continue", buttons, wide, art::kButtonNext, final, &FinalScreen::Continue);
  final->restartButtonFail =
      MakeButton("RestartFail", buttons, wide, art::kButtonRestart, final, &FinalScreen::Restart);
  final->restartButtonWin = MakeButton("RestartWin", buttons, At(kBottom, {-340, 420}, {170, 170}),
                                       art::kButtonRestart, final, &FinalScreen::Restart);
  // Skip and Share are centred on the same point, so they too must not be shown together.
  final->skipButton = MakeButton("Skip", buttons, At(kBottom, {340, 420}, {170, 170}), art::kButtonSkip,
                                 final, &FinalScreen::SkipTapped);
  GameObject* share =
      MakeButton("Share", buttons, At(kBottom, {340, 420}, {210, 110}), "", final, &FinalScreen::ShareTapped);
  final->shareButton = share;
  final->shareAnimation = UiSkeleton("Animation", share, Stretch(), "share_button", 170);
  GameObject* skins =
      MakeButton("Skins", buttons, At(kBottom, {-170, 190}, {190, 190}), "", final, &FinalScreen::Skins);
  final->birdButton = UiSkeleton("Bird", skins, Stretch(), "birds_button", 180);
  // Not stored in FinalScreen, unlike the buttons above that depend on the result; it only calls
  // back.
  MakeButton("Menu", buttons, At(kBottom, {170, 190}, {170, 170}), art::kButtonLevels, final,
             &FinalScreen::MainMenu);

  final->click = Sound("Click", screen, "click");
  final->blink = Sound("Blink", screen, "star_blink");
  return final;
}

// A fixed screen: the title, the praise and three full stars do not depend on a result, so
// GamePassed is handed nothing but its click sound.
GamePassed* BuildGamePassed(Transform& canvas) {
  GameObject* screen = GameObject::Create("GamePassed", &canvas);
  screen->SetActive(false);
  screen->AddComponent<ui::RectTransform>()->Stretch();
  auto* passed = screen->AddComponent<GamePassed>();
  Picture("Back", screen, Stretch(), art::kPanelWin);
  Label("Title", screen, At(kTop, {0, -330}, {960, 140}), "COMPLETED!", 110, kWarm);
  Label("Praise", screen, At(kTop, {0, -480}, {960, 110}), "UNBELIEVABLE", 80, kDark);
  GameObject* stars = Element("Stars", screen, At(kCentre, {0, 120}, {800, 300}));
  Picture("Star0", stars, At(kCentre, {-260, -20}, {220, 220}), art::kStarFull);
  Picture("Star1", stars, At(kCentre, {0, 30}, {260, 260}), art::kStarFull);
  Picture("Star2", stars, At(kCentre, {260, -20}, {220, 220}), art::kStarFull);
  MakeButton("MainMenu", screen, At(kBottom, {0, 420}, {220, 220}), art::kButtonHome, passed,
             &GamePassed::MainMenu);
  Label("HomeText", screen, At(kBottom, {0, 260}, {400, 80}), "HOME", 56, kDark);
  passed->click = Sound("Click", screen, "click");
  return passed;
}

// ---- the photo panel ---------------------------------------------------------------------

// The photo is square; its panel is laid out in units of its own pixels.
constexpr int kPhotoPixels = 800;
constexpr int kPhotoFlocks = 6;  // Feeding runs end with 1 to 6 birds

// Makes one hidden group for each flock size, so a run's result only needs the right group
// switched on. Each group divides a width of 740 into equal steps and puts a bird in the middle of
// each. For three birds the step is about 246.7, the scale 222 and the centres about -246.7, 0 and
// 246.7.
void BuildPhotoFlocks(GameObject* panel, PhotoLab& lab) {
  for (int k = 0; k < kPhotoFlocks; ++k) {
    const std::string name = "Birds" + std::to_string(k + 1);
    GameObject* holder = Element(name.c_str(), panel, At(kBottom, {0, 60}, {760, 360}), false);
    holder->GetComponent<ui::RectTransform>()->SetPivot({0.5f, 0});
    const int count = k + 1;
    const float step = 740.0f / static_cast<float>(count);
    // The cap keeps small flocks from growing too large: two birds have a step of 370 and would
    // get 333, but are held to 300. Six birds get 111, nine tenths of their step, so neighbours
    // keep some space.
    const float scale = std::min(300.0f, step * 0.9f);
    for (int i = 0; i < count; ++i) {
      const std::string bird = "Bird" + std::to_string(i);
      const float x = -370 + step * (static_cast<float>(i) + 0.5f);
      UiSkeleton(bird.c_str(), holder, {kBottom, kBottom, {x, 0}, {step, 340}, {0.5f, 0}}, "bird", scale);
    }
    // The order is the lookup rule: entry k holds k + 1 birds, so a flock of n is at index n - 1.
    lab.birdHolders.emplace_back(holder);
  }
}

}  // namespace

PhotoLab* BuildPhotoLab() {
  // A canvas of its own on the photo layer: only the photo camera draws it.
  GameObject* root = GameObject::Create("PhotoLab", nullptr);
  root->SetActive(false);
  root->AddComponent<ui::Canvas>();
  root->AddComponent<ui::CanvasScaler>([](ui::CanvasScaler& s) {
    // The reference size equals the texture size, so one layout unit is one pixel of the photo.
    // Both come from kPhotoPixels and must change together.
    s.SetReferenceResolution({kPhotoPixels, kPhotoPixels});
  });
  root->AddComponent<ui::RectTransform>();
  auto* lab = root->AddComponent<PhotoLab>();
  lab->photo = root->AddComponent<engine::RenderTexture>([](engine::RenderTexture& t) {
    t.textureName = "Photo";
    t.width = t.height = kPhotoPixels;
  });
  GameObject* cameraObject = GameObject::Create("PhotoCamera", &root->transform());
  // The camera has its own switch besides the root's: activating the panel alone does not start
  // it, and it has to be turned on separately to draw the photo.
  cameraObject->SetActive(false);
  lab->photoCamera = cameraObject->AddComponent<engine::Camera>([](engine::Camera& c) {
    c.backgroundColor = kLight;  // the photo has no alpha: its ground is opaque
    // The mask admits the photo layer alone, so the play field and the other screens stay out of
    // the picture.
    c.cullingMask = engine::LayerBit(scene_layers::kPhoto);
  });

  Picture("Back", root, Stretch(), art::kPanelWin);
  lab->levelCompleted = Readout("LevelCompleted", root, At(kTop, {0, -90}, {760, 120}), 90, kDark);
  lab->scoreText = Readout("Score", root, At(kTop, {0, -150}, {760, 220}), 180, kWarm);
  const float xs[] = {-220, 0, 220};
  const float ys[] = {-250, -220, -250};
  const char* starNames[] = {"Star0", "Star1", "Star2"};
  for (size_t i = 0; i < 3; ++i) {
    // Appended from left to right, so the index in starSkeletons is the star's place in the row.
    lab->starSkeletons.emplace_back(
        UiSkeleton(starNames[i], root, At(kTop, {xs[i], ys[i]}, {180, 180}), "star", 180));
  }
  lab->bird = UiSkeleton("Bird", root, {kBottom, kBottom, {0, 40}, {420, 420}, {0.5f, 0}}, "bird", 340);
  BuildPhotoFlocks(root, *lab);
  lab->poses = {"dance1", "dance2", "dance3", "dance4", "dance5"};
  // Has to come after every piece is built, because it reaches only the objects already under the
  // root. A piece added later would keep its old layer, and the photo camera would leave it out.
  scene_layers::SetLayerRecursively(*root, scene_layers::kPhoto);
  return lab;
}

// The HUD is built first and the two end screens after it on the same canvas. All three come back
// inactive, so the caller decides which one to show.
LevelScreens BuildLevelScreens(Transform& canvas) {
  LevelScreens out;
  out.hud = BuildHud(canvas, out.pauseButton);
  out.finalScreen = BuildFinalScreen(canvas);
  out.gamePassed = BuildGamePassed(canvas);
  return out;
}

}  // namespace scene1
