#include "content/scenes/scene1_menus.h"

#include "content/art/sprite_names.h"
#include "content/scenes/ui_kit.h"
#include "engine/ui/back_key.h"
#include "engine/ui/rect_transform.h"
#include "frame/money_bar_tint.h"
#include "level/update_screen.h"
#include "menus/modal_dialog.h"
#include "menus/start_screen.h"

// Canvas units of the 1080 x 1920 reference; see scene1_interface.cpp for the anchoring.
// The start screen keeps the bottom middle clear: the level's bird stands there.

namespace scene1 {

using namespace ui_kit;

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

GameObject* BuildStartScreen(Transform& canvas) {
  GameObject* screen = GameObject::Create("StartScreen", &canvas);
  screen->SetActive(false);
  screen->AddComponent<ui::RectTransform>()->Stretch();
  auto* start = screen->AddComponent<StartScreen>();
  // The coin count sits on the sky too.
  screen->AddComponent<MoneyBarTint>([](MoneyBarTint& t) { t.color = kSkyInk; });
  Readout("Title", screen, At(kTop, {0, -360}, {1000, 220}), 170, kSkyInk)->text = "Cooravel";
  start->level = Readout("Level", screen, At(kTop, {0, -540}, {700, 110}), 76, kSkyInk);
  // The preview stands on its box's lower edge, above Play.
  start->bird = UiSkeleton("Bird", screen, {kBottom, kBottom, {0, 930}, {420, 420}, {0.5f, 0}}, "bird", 330);

  MakeButton("Play", screen, At(kBottom, {0, 760}, {460, 220}), art::kButtonPlay, start, &StartScreen::Play);
  Label("PlayText", screen, At(kBottom, {0, 600}, {600, 100}), "PLAY", 72, kSkyInk);
  MakeButton("Levels", screen, At(kBottom, {-370, 760}, {170, 170}), art::kButtonLevels, start,
             &StartScreen::OpenLevels);
  Label("LevelsText", screen, At(kBottom, {-370, 630}, {260, 70}), "LEVELS", 48, kSkyInk);
  GameObject* skins =
      MakeButton("Skins", screen, At(kBottom, {370, 760}, {190, 190}), "", start, &StartScreen::OpenSkins);
  start->birdButton = UiSkeleton("Bird", skins, Stretch(), "birds_button", 190);
  Label("SkinsText", screen, At(kBottom, {370, 630}, {300, 70}), "MY BIRDS", 48, kSkyInk);

  // Corners: settings and the daily prize up top beside the coin display, the extra games
  // at the bottom left.
  MakeButton("Settings", screen, At({0, 1}, {110, -110}, {150, 150}), art::kButtonSettings, start,
             &StartScreen::OpenSettings);
  GameObject* daily = MakeButton("DailyBonus", screen, At({1, 1}, {-110, -105}, {170, 170}),
                                 art::kButtonBlank, start, &StartScreen::OpenDailyBonus);
  start->dailyBonus = UiSkeleton("Icon", daily, Stretch(), "daily_bonus", 210);
  Label("DailyBonusText", screen, At({1, 1}, {-110, -215}, {300, 60}), "DAILY PRIZE", 40, kSkyInk);
  MakeButton("Modes", screen, At({0, 0}, {140, 150}, {170, 170}), art::kButtonModes, start,
             &StartScreen::OpenModes);

  start->click = Sound("Click", screen, "click");
  start->shot = Sound("Shot", screen, "shot_ak47");
  return screen;
}

GameObject* BuildUpdateScreen(Transform& canvas, GameObject* startScreen) {
  GameObject* panel = GameObject::Create("Update", &canvas);
  panel->SetActive(false);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  AddImage(panel, art::kShade, {1, 1, 1, 0.92f});  // stops taps reaching the start screen
  auto* update = panel->AddComponent<UpdateScreen>();
  GameObject* board = Picture("Board", panel, At(kCentre, {0, 60}, {880, 900}), art::kDialog);
  // The signs picture the news the board tells: new fruits on the left, new birds on the right.
  const struct {
    const char* name;
    float x;
    const char* skin;
  } signs[] = {{"SignLeft", -230, "fruit"}, {"SignRight", 230, "bird"}};
  for (const auto& s : signs) {
    engine::SkeletonAnimation* sign = UiSkeleton(s.name, board, At(kTop, {s.x, 40}, {300, 130}), "sign", 180);
    sign->initialSkin = s.skin;
    update->signs.push_back(sign);
  }
  Readout("Title", board, At(kTop, {0, -130}, {760, 110}), 76, kDark)->text = "游戏更新啦！";
  Readout("Text", board, At(kCentre, {0, 20}, {760, 120}), 50, kDark)->text = "新的水果、新的关卡";
  Readout("Text2", board, At(kCentre, {0, -80}, {760, 120}), 50, kDark)->text = "还有新的小鸟等你来解锁！";
  // The notice leaves through the start screen, which owns the way back.
  auto* start = startScreen ? startScreen->GetComponent<StartScreen>() : nullptr;
  MakeButton("Close", board, At(kBottom, {0, 150}, {200, 200}), art::kButtonPlay, start,
             &StartScreen::CloseUpdate)
      ->AddComponent<engine::ui::BackKey>();
  return panel;
}

void BuildDialog(Transform& canvas) {
  GameObject* panel = GameObject::Create("Dialog", &canvas);
  panel->SetActive(false);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  GameObject* holder = GameObject::Create("Dialogs", nullptr);
  auto* dialog = holder->AddComponent<ModalDialog>([panel](ModalDialog& d) { d.panel = panel; });
  // A tap beside the card dismisses the question, as on a device.
  AddImage(panel, art::kShade, {1, 1, 1, 0.8f});
  panel->AddComponent<ui::Button>()->onClick.AddListener([ref = engine::Ref<ModalDialog>(dialog)] {
    if (ModalDialog* live = ref.get()) live->Dismiss();
  });
  GameObject* card = Picture("Card", panel, At(kCentre, {0, 0}, {820, 560}), art::kDialog);
  // A press on the card itself is not a tap beside it: the card takes it and does nothing.
  card->GetComponent<ui::Image>()->raycastTarget = true;
  card->AddComponent<ui::Button>();
  // On the card's orange band.
  dialog->title = Readout("Title", card, At(kTop, {0, -70}, {700, 90}), 56, kLight);
  // Room for three lines: a question that deletes something says what goes.
  dialog->message = Readout("Message", card, At(kCentre, {0, 30}, {720, 220}), 52, kDark);
  GameObject* yes = MakeButton("Action", card, At(kBottom, {0, 120}, {360, 130}), art::kButtonWide, dialog,
                               &ModalDialog::ActionClicked);
  dialog->actionLabel = Readout("Text", yes, Stretch(), 56, kLight);
  dialog->actionImage = yes->GetComponent<ui::Image>();
  dialog->actionSprite = art::kButtonWide;
  dialog->destructiveSprite = art::kButtonWideDanger;
  // A question with two answers puts the one that keeps things on the left, in the usual green.
  GameObject* no = MakeButton("Cancel", card, At(kBottom, {-195, 120}, {360, 130}), art::kButtonWide, dialog,
                              &ModalDialog::Dismiss, false);
  dialog->cancelButton = no;
  dialog->cancelLabel = Readout("Text", no, Stretch(), 56, kLight);
  dialog->pairOffset = 195;
  MakeButton("Close", card, At({1, 1}, {-20, -20}, {110, 110}), art::kButtonClose, dialog,
             &ModalDialog::Dismiss);
  dialog->click = Sound("Click", panel, "click");
}

}  // namespace scene1
