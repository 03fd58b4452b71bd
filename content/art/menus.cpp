// Menu pieces of the skins list and the dialogs: the bird cards, the gold backing of a
// locked bird, the hanging price tag and the dialog card, in the panels' wood and cream.

#include "catalogue.h"
#include "shapes.h"

#include <algorithm>

namespace art {
namespace {

using engine::SpriteArgs;

const Color kInk = Color::Hex(0x1B1020);
const Color kWood = Color::Hex(0x7A4A22);

void Card(Pen& p, Vector2 h, Color rim) {
  const float r = std::min(h.x, h.y) * 0.16f, b = r * 0.22f;
  p.RoundRect({-h.x, -h.y, 2 * h.x, 2 * h.y - b}, r, Alpha(kInk, 0.28f));
  p.RoundRect({-h.x, -h.y + b, 2 * h.x, 2 * h.y - b}, r, rim);
  p.RoundRect({-h.x + b, -h.y + 2 * b, 2 * (h.x - b), 2 * (h.y - b) - 2 * b}, r - b, Color::Hex(0xE8F4FF),
              Color::Hex(0xFFFFFF));
  // A soft floor for the bird to stand on.
  p.Ellipse({0, -h.y * 0.42f}, {h.x * 0.6f, h.y * 0.09f}, Alpha(Color::Hex(0x8FB8DE), 0.45f));
}

void YellowBack(Pen& p) {
  p.Circle({0, 0}, 1, Alpha(Color::Hex(0xFFD84A), 0.85f), Alpha(Color::Hex(0xFFB31F), 0));
  p.Circle({0, 0}, 0.62f, Alpha(Color::Hex(0xFFE98A), 0.7f), Alpha(Color::Hex(0xFFD84A), 0.2f));
}

// A tag on a string: the string rises from the hole to the top edge, where it is tied.
void PriceTag(Pen& p, Vector2 h) {
  const float r = h.y * 0.3f, drop = h.y * 0.06f, cord = h.y * 0.06f;
  p.Line({-h.x * 0.55f, h.y * 0.2f}, {-h.x * 0.35f, h.y - cord}, cord, kWood);
  const engine::Rect body{-h.x, -h.y + drop, 2 * h.x, 1.4f * h.y - drop};
  p.RoundRect({body.x, -h.y, body.width, body.height}, r, Alpha(kInk, 0.3f));
  p.RoundRect(body, r, Color::Hex(0xD98A00));
  const float b = h.y * 0.1f;
  p.RoundRect({body.x + b, body.y + b, body.width - 2 * b, body.height - 2 * b}, r - b, Color::Hex(0xFFC629),
              Color::Hex(0xFFE27A));
  p.Circle({-h.x * 0.72f, h.y * 0.08f}, h.y * 0.1f, kWood);
}

void DialogCard(Pen& p, Vector2 h) {
  const float r = std::min(h.x, h.y) * 0.14f, b = r * 0.26f;
  p.RoundRect({-h.x, -h.y, 2 * h.x, 2 * h.y - b}, r, Alpha(kInk, 0.35f));
  p.RoundRect({-h.x, -h.y + b, 2 * h.x, 2 * h.y - b}, r, kWood);
  p.RoundRect({-h.x + b, -h.y + 2 * b, 2 * (h.x - b), 2 * (h.y - b) - 2 * b}, r - b, Color::Hex(0xFFE9C4),
              Color::Hex(0xFFF8EA));
  // The title band across the top.
  p.RoundRect({-h.x + 2 * b, h.y - 11 * b, 2 * (h.x - 2 * b), 8.5f * b}, 2 * b, Color::Hex(0xFF9F2E),
              Color::Hex(0xFFBE5C));
}

}  // namespace

void AddMenus(Catalogue& out) {
  const auto box = [&out](std::string_view name, std::string_view what, std::string_view size, Vector2 shape,
                          BoxDraw fn) {
    out.push_back({{name, what, size, shape}, InBox(std::move(fn))});
  };
  box(kSkinCard, "pale blue bird card in a wooden rim (skins list)", "about 320 x 380 canvas units",
      {0.84f, 1}, [](Pen& p, Vector2 h, const SpriteArgs&) { Card(p, h, kWood); });
  box(kSkinCardWorn, "the worn bird's card, in a gold rim", "about 320 x 380 canvas units", {0.84f, 1},
      [](Pen& p, Vector2 h, const SpriteArgs&) { Card(p, h, Color::Hex(0xFFB31F)); });
  out.push_back({{kSkinYellowBack, "soft gold glow behind a locked bird", "about 260 canvas units", {1, 1}},
                 InUnitBox([](Pen& p, const SpriteArgs&) { YellowBack(p); })});
  box(kPriceTag, "gold price tag on a string", "about 170 x 80 canvas units", {1, 0.47f},
      [](Pen& p, Vector2 h, const SpriteArgs&) { PriceTag(p, h); });
  box(kDialog, "cream dialog card with an orange title band", "about 820 x 560 canvas units", {1, 0.68f},
      [](Pen& p, Vector2 h, const SpriteArgs&) { DialogCard(p, h); });
}

}  // namespace art
