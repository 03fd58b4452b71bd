#include "content/scenes/scene1_levels.h"

#include "content/art/register_art.h"
#include "content/art/sprite_names.h"
#include "content/levels/level_catalog.h"
#include "content/scenes/ui_kit.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "frame/money_bar_tint.h"
#include "level/gameplay.h"
#include "menus/level_icon.h"
#include "menus/level_screen.h"

#include <string>
#include <string_view>

// The list in canvas units of the 1080 x 1920 reference. The holder rests at y = -960
// (minScroll), so its children sit 960 units higher than they show. At rest the header of
// block 0 fills the top 400 units; below it the block's 20 icons stand in five rows of
// four, and every 1400 units the next block's header follows. A taller screen shows more
// rows at the bottom; the arrows hang from the bottom corners.

namespace scene1 {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

constexpr int kBlocks = Gameplay::levelsCount / LevelScreen::levelsPerBlock;
constexpr float kMinScroll = -960;
// The last block's header can reach the top, so every block can be paged to.
constexpr float kMaxScroll = kMinScroll + LevelScreen::blockHeight * (kBlocks - 1);
constexpr float kTopBottom = 560;  // block 0's header's lower edge, in the holder's frame
constexpr float kHeaderHeight = 200;
constexpr int kColumns = 4;
constexpr float kColumnPitch = 240, kRowPitch = 240, kFirstRowBelowHeader = 110;
constexpr Vector2 kIconBox{220, 220};

const engine::Color kDark{0.2f, 0.14f, 0.1f, 1};
const engine::Color kLight{1, 1, 1, 1};
const engine::Color kClear{1, 1, 1, 0};
const engine::Color kGround = engine::Color::Hex(0x1A1433);

GameObject* Node(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 pivot, Vector2 position,
                 Vector2 size, bool active = true) {
  return ui_kit::Element(name.c_str(), parent, {anchor, anchor, position, size, pivot}, active);
}
GameObject* Centred(const std::string& name, GameObject* parent, Vector2 position, Vector2 size,
                    bool active = true) {
  return ui_kit::Element(name.c_str(), parent, ui_kit::At(ui_kit::kCentre, position, size), active);
}

// A picture on `o`; with `hit` it takes presses.
ui::Image* Draw(GameObject* o, std::string_view sprite, engine::Color color = kLight, bool hit = false) {
  ui::Image* image = ui_kit::AddImage(o, sprite, color);
  image->raycastTarget = hit;
  return image;
}

GameObject* BuildIcon(Transform* parent) {
  engine::Engine::ConstructionScope scope;
  GameObject* root = GameObject::Create(kLevelIconTemplate, parent);
  root->AddComponent<ui::RectTransform>()->Stretch();
  Draw(root, "", kClear, true);  // the hit area of the whole icon
  auto* icon = root->AddComponent<LevelIcon>();

  constexpr Vector2 kDisc{0, 18};
  GameObject* passed = Centred("Passed", root, kDisc, {172, 172}, false);
  icon->passedPicture = Draw(passed, art::kLevelButtonUnlocked);
  icon->number = ui_kit::AddText(Centred("Number", passed, {0, 0}, {172, 100}), 68, kDark);
  const float starXs[] = {-62, 0, 62};
  const float starYs[] = {-100, -108, -100};
  engine::Ref<ui::Image>* black[] = {&icon->blackStar1, &icon->blackStar2, &icon->blackStar3};
  engine::Ref<ui::Image>* yellow[] = {&icon->yellowStar1, &icon->yellowStar2, &icon->yellowStar3};
  for (int k = 0; k < 3; ++k) {
    const Vector2 at{starXs[k], starYs[k]};
    *black[k] = Draw(Centred("BlackStar" + std::to_string(k + 1), passed, at, {58, 58}), art::kStarEmpty);
    *yellow[k] =
        Draw(Centred("YellowStar" + std::to_string(k + 1), passed, at, {58, 58}, false), art::kStarFull);
  }

  icon->lockedPicture = Draw(Centred("Locked", root, kDisc, {172, 172}, false), art::kLevelButtonLocked);
  GameObject* active = Centred("Active", root, kDisc, {200, 200}, false);
  icon->activePicture = Draw(active, art::kLevelButtonCurrent);
  icon->activeNumber = ui_kit::AddText(Centred("Number", active, {0, 0}, {190, 110}), 78, kDark);
  icon->pictureForVideo = Draw(Centred("Video", root, {0, -92}, {96, 96}, false), art::kButtonVideo);
  icon->cloud = Draw(Centred("Cloud", root, {70, 86}, {84, 84}, false), art::kFogMarker);

  engine::Color* tints[] = {&icon->cornColor,   &icon->peaColor,       &icon->watermelonColor,
                            &icon->garnetColor, &icon->raspberryColor, &icon->blackberryColor,
                            &icon->cherryColor, &icon->kiwiColor,      &icon->pistachioColor,
                            &icon->almondColor, &icon->hazelnutColor,  &icon->durianColor,
                            &icon->appleColor};
  // Each fruit's colour, lightened so that the dark number reads on every kind.
  for (int kind = 0; kind < LevelIcon::kFruitKinds; ++kind) {
    const engine::Color c = art::FruitColor(kind);
    constexpr float kWhite = 0.4f;
    *tints[kind] = {c.r + (1 - c.r) * kWhite, c.g + (1 - c.g) * kWhite, c.b + (1 - c.b) * kWhite, 1};
  }
  return root;
}

// Block b's header: a wooden band with the level range and the block's fruit.
GameObject* BuildHeader(int b, GameObject* holder) {
  const float y = kTopBottom - LevelScreen::blockHeight * static_cast<float>(b);
  GameObject* top =
      Node("Top" + std::to_string(b), holder, {0.5f, 1}, {0.5f, 0}, {0, y}, {1080, kHeaderHeight});
  // Opaque and hit-tested: icons scrolling under a stuck header are not pressed through it.
  Draw(top, art::kPanel, kLight, true);
  // Its content keeps to the lower 200 units, which show whatever the header's height.
  GameObject* band = Node("Band", top, {0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, kHeaderHeight});
  const int first = b * LevelScreen::levelsPerBlock + 1;
  ui::Text* range = ui_kit::AddText(Centred("Range", band, {0, 0}, {520, 110}), 72, kDark);
  range->text = std::to_string(first) + " - " + std::to_string(first + LevelScreen::levelsPerBlock - 1);
  const content::LevelCatalog* catalog = content::LevelCatalog::Current();
  const content::LevelRecord* record = catalog ? catalog->Find(first - 1) : nullptr;
  const auto kind = record ? static_cast<size_t>(record->fruitType) : art::kFruitKinds;
  // Beside the range, clear of the page arrows in the bottom corners when the header comes up
  // under them.
  if (kind < art::kFruitKinds) Draw(Centred("Fruit", band, {-255, 0}, {140, 140}), art::kFruitBodies[kind]);
  return top;
}

}  // namespace

void RegisterLevelIconTemplate(engine::Engine& engine) {
  engine.RegisterTemplate(kLevelIconTemplate, BuildIcon);
}

GameObject* BuildLevelScreen(Transform& canvas) {
  GameObject* panel = GameObject::Create("Levels", &canvas);
  panel->SetActive(false);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  // The backdrop is the scroll area: presses anywhere on the list start a drag. The dark panel
  // is see-through, so a solid ground goes under it: the bird standing in the world behind
  // would show through the gaps between the icons.
  Draw(panel, "", kGround, true);
  Draw(ui_kit::Element("Backdrop", panel, ui_kit::Stretch()), art::kPanelDark, kLight);
  // The coin count sits on the cream title band.
  panel->AddComponent<MoneyBarTint>([](MoneyBarTint& t) { t.color = kDark; });
  auto* trigger = panel->AddComponent<ui::EventTrigger>();
  auto* screen = panel->AddComponent<LevelScreen>([](LevelScreen& s) {
    s.minScroll = kMinScroll;
    s.maxScroll = kMaxScroll;
    s.originalLevelIcon = kLevelIconTemplate;
    s.colorTopLocked = {0.62f, 0.6f, 0.6f, 1};
  });
  trigger->onPointerDown.AddListener([ref = engine::Ref<LevelScreen>(screen)](const engine::PointerEvent&) {
    if (LevelScreen* live = ref.get()) live->OnPointerDown();
  });
  trigger->onPointerUp.AddListener([ref = engine::Ref<LevelScreen>(screen)](const engine::PointerEvent&) {
    if (LevelScreen* live = ref.get()) live->OnPointerUp();
  });

  const float contentHeight = LevelScreen::blockHeight * kBlocks + kTopBottom;
  GameObject* holder =
      Node("LevelHolder", panel, {0.5f, 1}, {0.5f, 1}, {0, kMinScroll}, {1080, contentHeight});
  screen->levelHolder = holder->GetComponent<ui::RectTransform>();
  for (int i = 0; i < Gameplay::levelsCount; ++i) {
    const int block = i / LevelScreen::levelsPerBlock, inBlock = i % LevelScreen::levelsPerBlock;
    const int row = inBlock / kColumns, column = inBlock % kColumns;
    const float x = kColumnPitch * (static_cast<float>(column) - (kColumns - 1) * 0.5f);
    const float y = kTopBottom - LevelScreen::blockHeight * static_cast<float>(block) - kFirstRowBelowHeader -
                    kRowPitch * static_cast<float>(row);
    screen->iconHolders.push_back(
        Node("Icon" + std::to_string(i), holder, {0.5f, 1}, {0.5f, 0.5f}, {x, y}, kIconBox));
  }
  // After the icons, so that a stuck header covers the icons scrolling under it, and each
  // header the one before.
  for (int b = 0; b < kBlocks; ++b) {
    GameObject* top = BuildHeader(b, holder);
    screen->tops.push_back(top->GetComponent<ui::RectTransform>());
  }

  // Drawn over the list and its headers.
  ui_kit::MakeButton("Close", panel, ui_kit::At({0, 1}, {110, -110}, {150, 150}), art::kButtonClose, screen,
                     &LevelScreen::CloseLevels);
  // Left of centre: the coin display sits over the top right.
  GameObject* title = Node("Title", panel, {0.5f, 1}, {0.5f, 0.5f}, {-200, -110}, {300, 120});
  ui_kit::AddText(title, 80, kDark, "LEVELS");
  GameObject* up = ui_kit::MakeButton("PageUp", panel, ui_kit::At({0, 0}, {130, 130}, {160, 160}),
                                      art::kButtonPlay, screen, &LevelScreen::PreviousPage);
  up->transform().SetLocalRotation(90);  // the play triangle, turned to point up
  GameObject* down = ui_kit::MakeButton("PageDown", panel, ui_kit::At({1, 0}, {-130, 130}, {160, 160}),
                                        art::kButtonPlay, screen, &LevelScreen::NextPage);
  down->transform().SetLocalRotation(-90);

  screen->click = ui_kit::Sound("Click", panel, "click");
  return panel;
}

}  // namespace scene1
