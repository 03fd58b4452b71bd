#include "content/art/sprite_names.h"
#include "content/scenes/scene1_menus.h"
#include "content/scenes/ui_kit.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "frame/money_bar_tint.h"
#include "menus/price_tag.h"
#include "menus/skin_card.h"
#include "menus/skin_manager.h"
#include "menus/skins.h"

#include <array>
#include <string>

// The list in canvas units of the 1080 x 1920 reference. A title band covers the top
// 300 units; under it the holder (anchored to the panel's top) carries the video button's
// row and then the cards, three to a row. With no video to offer, the list rests one row
// further on, so that row stays under the band.

namespace scene1 {

using namespace ui_kit;
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

constexpr float kBand = 300;      // the title band over the list
constexpr float kVideoRow = 240;  // the video button's row, above the first cards
constexpr int kColumns = 3;
constexpr float kColumnPitch = 340, kRowPitch = 410;
constexpr Vector2 kCard{320, 390};
constexpr int kRows = (SkinManager::skinsCount + kColumns - 1) / kColumns;
constexpr float kContentHeight = kBand + kVideoRow + kRowPitch * kRows + 80;
// Scrolled to the end, the last row stands above the bottom edge of the reference screen.
constexpr float kMaxScroll = kContentHeight - 1920;
// The bird stands on its card above the name; bird units to canvas units. The worn bird's dance
// at its larger size is the widest pose a card shows, tail far out behind: the scale keeps it
// inside the card, and the bird stands a little right of the middle, the way its tail points.
constexpr float kBirdFoot = 95, kBirdShift = 10, kBirdScale = 280;

// The card labels by skin id, in the order of the birds' names in the translations.
constexpr std::array<const char*, SkinManager::skinsCount> kLabels = {
    "PIGEON",  "CHICK",   "RED",     "CHICKEN",  "WOOD",         "FRUTTY", "SPARROW",     "PARROT",
    "PEACOCK", "CROW",    "SEAGULL", "TROPICAL", "GREEN PARROT", "SOLAN",  "PINK PIGEON", "KIWI",
    "JAZZY",   "RAINBOW", "SHOTGUN", "PISTOL",   "RIFLE",        "KNIFE"};

void BuildCard(int i, GameObject* holder, Skins& skins) {
  const int row = i / kColumns, column = i % kColumns;
  const float x = kColumnPitch * (static_cast<float>(column) - (kColumns - 1) * 0.5f);
  const float y = -kBand - kVideoRow - kRowPitch * (static_cast<float>(row) + 0.5f);
  const std::string name = "Card" + std::to_string(i);
  GameObject* card = Element(name.c_str(), holder, {kTop, kTop, {x, y}, kCard, {0.5f, 0.5f}});
  skins.cards.push_back(AddImage(card, art::kSkinCard));  // also the hit area of the whole card
  card->AddComponent<SkinCard>([&](SkinCard& c) {
    c.skins = engine::Ref<Skins>(&skins);
    c.skin = i;
  });
  skins.yellowBacks.push_back(
      Picture("YellowBack", card, At(kCentre, {0, 30}, {290, 290}), art::kSkinYellowBack));
  engine::SkeletonAnimation* bird = UiSkeleton(
      "Bird", card, {kBottom, kBottom, {kBirdShift, kBirdFoot}, {300, 300}, {0.5f, 0}}, "bird", kBirdScale);
  skins.birdHolders.push_back(bird->gameObject());
  Label("Name", card, At(kBottom, {0, 45}, {300, 60}), kLabels[static_cast<size_t>(i)], 38, kDark);

  // The badge hangs beside the bird's head and bobs with it; it lives in the bird's frame,
  // so it scales with the bird (drawn large to read at the cards' 0.6).
  // Anchored at the bird's feet, where the skeleton's origin is.
  GameObject* badge = Element("Price", bird->gameObject(), At(kBottom, {0, 0}, {270, 130}), false);
  AddImage(badge, art::kPriceTag)->raycastTarget = false;
  auto* tag = badge->AddComponent<PriceTag>([&](PriceTag& t) {
    t.bird = bird;
    t.bone = "head";
    t.offset = {40, 150};
  });
  // The icon keeps to the badge's left end and the number to the rest, so four digits (the
  // weapon birds cost 1000 and more) stand clear of the coin.
  tag->label = Readout("Text", badge, At(kCentre, {40, -12}, {180, 110}), 70, kDark);
  tag->coinIcon = AddImage(Element("Coin", badge, At(kCentre, {-92, -12}, {76, 76})), art::kCoin);
  tag->videoIcon =
      AddImage(Element("Video", badge, At(kCentre, {-92, -12}, {80, 80}), false), art::kButtonVideo);
  tag->coinIcon->raycastTarget = tag->videoIcon->raycastTarget = false;
  skins.priceHolders.push_back(badge);
}

void BuildPresentation(GameObject* panel, Skins& skins) {
  GameObject* screen = Element("NewSkin", panel, Stretch(), false);
  AddImage(screen, art::kShade, {1, 1, 1, 0.9f});  // the list cannot be pressed meanwhile
  skins.newSkinScreen = screen;
  skins.rays = UiSkeleton("Rays", screen, At(kCentre, {0, 120}, {900, 900}), "rays", 170);
  GameObject* flier = Element("Bird", screen, At(kCentre, {0, 0}, {10, 10}));
  skins.newSkinAnimator = Animated(flier, "BirdAppear");
  skins.newSkinSkeleton =
      UiSkeleton("Skeleton", flier, {kCentre, kCentre, {0, -140}, {500, 500}, {0.5f, 0}}, "bird", 560);
  Label("Tap", screen, At(kBottom, {0, 300}, {900, 100}), "TAP TO CONTINUE", 64);
  skins.magic = Sound("Magic", screen, "magic");
}

}  // namespace

GameObject* BuildSkinsScreen(Transform& canvas) {
  GameObject* panel = GameObject::Create("Skins", &canvas);
  panel->SetActive(false);
  panel->AddComponent<ui::RectTransform>()->Stretch();
  // The backdrop is the scroll area: presses anywhere on the list start a drag.
  AddImage(panel, art::kBackgrounds[0]);
  // The coin count sits on the cream title band.
  panel->AddComponent<MoneyBarTint>([](MoneyBarTint& t) { t.color = kDark; });
  auto* trigger = panel->AddComponent<ui::EventTrigger>();
  auto* skins = panel->AddComponent<Skins>([](Skins& s) {
    s.minScrollVideo = 0;
    s.minScrollNoVideo = kVideoRow;
    s.maxScroll = kMaxScroll;
    s.cardSprite = art::kSkinCard;
    s.wornCardSprite = art::kSkinCardWorn;
  });
  trigger->onPointerDown.AddListener([ref = engine::Ref<Skins>(skins)](const engine::PointerEvent&) {
    if (Skins* live = ref.get()) live->OnPointerDown();
  });
  trigger->onPointerUp.AddListener([ref = engine::Ref<Skins>(skins)](const engine::PointerEvent&) {
    if (Skins* live = ref.get()) live->OnPointerUp();
  });

  GameObject* holder = Element("SkinHolder", panel, {kTop, kTop, {0, 0}, {1080, kContentHeight}, {0.5f, 1}});
  skins->skinHolder = holder->GetComponent<ui::RectTransform>();
  GameObject* video = MakeButton("Video", holder, At(kTop, {0, -kBand - kVideoRow * 0.5f}, {460, 170}),
                                 art::kButtonWide, skins, &Skins::VideoTapped);
  Picture("Icon", video, At({0, 0.5f}, {90, 6}, {110, 110}), art::kButtonVideo);
  Readout("Text", video, At(kCentre, {40, 6}, {200, 110}), 72, kLight)->text =
      "+" + std::to_string(Skins::kVideoReward);
  Picture("Coin", video, At({1, 0.5f}, {-80, 6}, {90, 90}), art::kCoin);
  for (int i = 0; i < SkinManager::skinsCount; ++i) BuildCard(i, holder, *skins);

  // Over the list: the band with the title, and the close button.
  GameObject* band = Element("Band", panel, {kTop, kTop, {0, 0}, {1080, kBand}, {0.5f, 1}});
  AddImage(band, art::kPanel);  // opaque and hit-tested: cards under it are not pressed through it
  // Below the coin display, which hangs over the band's top middle.
  Label("Title", band, At(kBottom, {0, 85}, {600, 110}), "MY BIRDS", 76, kDark);
  MakeButton("Close", panel, At({0, 1}, {110, -110}, {150, 150}), art::kButtonClose, skins,
             &Skins::CloseSkins);

  BuildPresentation(panel, *skins);
  skins->transition = UiSkeleton("Transition", panel, Stretch(), "transition", 110, false);
  skins->click = Sound("Click", panel, "click");
  skins->tear = Sound("Tear", panel, "tear");
  return panel;
}

}  // namespace scene1
