#include "content/scenes/scene1_modes.h"

#include "content/art/sprite_names.h"
#include "content/scenes/ui_kit.h"
#include "modes/modes.h"

namespace scene1 {
namespace {

using engine::GameObject;
using namespace ui_kit;

// Rank titles are the game's difficulty words; a best score earns the last one whose
// threshold it reaches. Football scores a point or two a kick, Feeding a point a chick fed.
const std::vector<std::string> kRankTitles = {"BEGINNER", "EASY", "MEDIUM", "HARD", "EXPERT", "FAIRY TALE"};
const std::vector<int32_t> kFootballRanks = {5, 15, 30, 50, 80, 120};
const std::vector<int32_t> kFeedingRanks = {10, 30, 60, 100, 150, 250};

struct ModeRow {
  engine::ui::Text* score = nullptr;
  engine::ui::Text* rank = nullptr;
};

// One mode: its picture, its name, its best and its rank title, all of it a button.
ModeRow BuildRow(const char* name, const char* title, GameObject* panel, float y, std::string_view icon,
                 Modes& modes, void (Modes::*start)()) {
  // The whole row is the button: a player taps the name or the score as often as the picture,
  // and a press on the picture reaches the row.
  GameObject* row = MakeButton(name, panel, At(kCentre, {0, y}, {820, 380}), art::kPanelDark, &modes, start);
  row->GetComponent<engine::ui::Image>()->color = {1, 1, 1, 0.35f};
  Picture("Start", row, At(kCentre, {-230, 0}, {300, 300}), icon);
  Readout("Name", row, At(kCentre, {160, 110}, {460, 90}), 64, kDark)->text = title;
  ModeRow out;
  out.score = Readout("Score", row, At(kCentre, {160, 0}, {460, 110}), 96, kDark);
  out.rank = Readout("Rank", row, At(kCentre, {160, -110}, {460, 80}), 56, kDark);
  return out;
}

}  // namespace

GameObject* BuildModesPanel(engine::Transform& canvas) {
  GameObject* modesObject = GameObject::Create("Modes", &canvas);
  modesObject->SetActive(false);
  auto* modes = modesObject->AddComponent<Modes>([](Modes& m) {
    m.levelNames = kRankTitles;
    m.footballLevelValues = kFootballRanks;
    m.feedingLevelValues = kFeedingRanks;
  });
  AddImage(Element("Shade", modesObject, Stretch()), art::kShade, {1, 1, 1, 0.9f});
  GameObject* panel = Picture("Panel", modesObject, At(kCentre, {0, 0}, {940, 1040}), art::kPanel);
  const ModeRow football =
      BuildRow("Football", "足球", panel, 150, art::kFootballIcon, *modes, &Modes::StartFootball);
  const ModeRow feeding =
      BuildRow("Feeding", "喂食", panel, -270, art::kFeedingIcon, *modes, &Modes::StartFeeding);
  modes->footballScoreText = football.score;
  modes->footballLevelText = football.rank;
  modes->feedingScoreText = feeding.score;
  modes->feedingLevelText = feeding.rank;
  // The mode names have no entry in the translation table, so they are written in the
  // edition's language directly, as the update notice's words are.
  Readout("Title", panel, At(kTop, {0, -110}, {800, 120}), 88, kDark)->text = "游戏模式";
  MakeButton("Close", panel, At({1, 1}, {-40, -40}, {120, 120}), art::kButtonClose, modes,
             &Modes::CloseModes);
  modes->click = Sound("Click", modesObject, "click");
  return modesObject;
}

}  // namespace scene1
