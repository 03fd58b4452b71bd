// Panels and banners, drawn in the real box so borders and corners keep their
// thickness on any size: the win and failure ribbons, the menu panel, the pause
// backdrop and the end screen's winning and losing backgrounds.

#include "catalogue.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

using engine::SpriteArgs;

const Color kInk = Color::Hex(0x1B1020);

// The band of a ribbon as an arch (or a sag): `thick` is its half height.
Points Band(Vector2 h, float tail, float thick, bool droop) {
  // Both edges get the same bend, a parabola that is 0 at the ends (u = -1 and 1) and full in the
  // middle, so the band keeps its thickness along the curve. At h.y = 150 the middle rises by 21,
  // or sinks by 24 when it droops.
  const int n = 24;
  Points top, bottom;
  for (int i = 0; i <= n; ++i) {
    const float u = static_cast<float>(i) / n * 2 - 1;
    const float bend = (droop ? -0.16f : 0.14f) * h.y * (1 - u * u);
    const float x = u * (h.x - tail);
    top.push_back({x, thick + bend});
    bottom.push_back({x, -thick + bend});
  }
  // The outline runs along the bottom from left to right and back along the top, which is why the
  // top is added in reverse. Adding it forwards would make the polygon cross itself.
  Points band(bottom.begin(), bottom.end());
  for (auto it = top.rbegin(); it != top.rend(); ++it) band.push_back(*it);
  return band;
}

void Ribbon(Pen& p, Vector2 h, Color face, Color dark, bool droop) {
  const float tail = h.x * 0.2f, thick = h.y * 0.5f;
  const float drop = droop ? -h.y * 0.12f : 0;
  // Tails with a V cut, behind the band.
  for (int s = -1; s <= 1; s += 2) {
    // At h.x = 450 a tail starts at 306, behind the band that ends at 360, so no gap shows. The
    // V's notch is at 405. With droop the inner points sink by drop and the outer ones by twice
    // that, so the tails slope down outwards.
    const float x0 = s * (h.x - tail * 1.6f), x1 = s * h.x;
    const Points t{{x0, -thick * 1.25f + drop},
                   {x1, -thick * 1.25f + drop * 2},
                   {s * (h.x - tail * 0.5f), -thick * 0.3f + drop * 2},
                   {x1, thick * 0.65f + drop * 2},
                   {x0, thick * 0.65f + drop}};
    p.Outlined(t, Shade(face, 0.7f), dark, h.y * 0.05f);
  }
  // The bend depends on h.y and not on the thickness, so the dark band, the face and the gloss
  // follow the same curve. For a 450 x 150 half box the smaller face leaves a dark edge of 12
  // above and below and 4.5 at each end.
  p.Poly(Band(h, tail, thick, droop), dark);
  p.Poly(Band(h, tail * 1.05f, thick * 0.84f, droop), face);
  const Points gloss = Placed(Band(h, tail * 1.3f, thick * 0.12f, droop), {0, thick * 0.5f});
  p.Poly(gloss, Alpha(Color::white(), 0.3f));
}

void Completed(Pen& p, Vector2 h) {
  Ribbon(p, h, Color::Hex(0x4CC84A), Color::Hex(0x1E6B2A), false);
  const float s = std::min(h.x, h.y);
  // The stars straddle the band's upper edge, which is near y 96 in the middle when h.y is 150.
  // The middle star is centred at 117, the smaller side ones at 99. Sizes follow the shorter half
  // side, so the stars are not stretched with the box.
  for (int i = -1; i <= 1; ++i) {
    const Vector2 c{i * h.x * 0.18f, h.y * (i == 0 ? 0.78f : 0.66f)};
    const Points star = RoundStar(c, s * (i == 0 ? 0.22f : 0.17f), s * (i == 0 ? 0.1f : 0.08f));
    p.Outlined(star, Color::Hex(0xFFC629), Color::Hex(0xA04A00), s * 0.03f);
  }
}

void Failed(Pen& p, Vector2 h) {
  Ribbon(p, h, Color::Hex(0xD9483B), Color::Hex(0x6E1A14), true);
  const float s = std::min(h.x, h.y);
  // Two drops falling off the sagging band.
  for (int i = -1; i <= 1; i += 2)
    p.Poly(Teardrop({i * h.x * 0.5f, -h.y * 0.82f}, s * 0.05f, s * 0.12f, true, 20), Color::Hex(0x7FC4F0));
}

void Panel(Pen& p, Vector2 h) {
  // Corner and border both come from the shorter half side, so they are even on any shape: half
  // extents of 450 x 550 give r = 54 and b about 15. Shadow and frame are equally tall, with the
  // frame raised by b, so a strip of shadow shows below. The cream face leaves a rim of b at the
  // sides and bottom and 2b at the top.
  const float r = std::min(h.x, h.y) * 0.12f, b = r * 0.28f;
  p.RoundRect({-h.x, -h.y, 2 * h.x, 2 * h.y - b}, r, Alpha(kInk, 0.3f));
  p.RoundRect({-h.x, -h.y + b, 2 * h.x, 2 * h.y - b}, r, Color::Hex(0x7A4A22));
  p.RoundRect({-h.x + b, -h.y + 2 * b, 2 * (h.x - b), 2 * (h.y - b) - 2 * b}, r - b, Color::Hex(0xFFE9C4),
              Color::Hex(0xFFF8EA));
  p.RoundRect({-h.x + 3 * b, h.y - 6 * b, 2 * (h.x - 3 * b), 2 * b}, b, Alpha(Color::white(), 0.6f));
}

void DarkPanel(Pen& p, Vector2 h) {
  const float r = std::min(h.x, h.y) * 0.1f, b = r * 0.15f;
  // The light rim is a full rectangle under the face, not a frame. The face is 0.88 opaque, so a
  // little of this layer also tints the inside.
  p.RoundRect({-h.x, -h.y, 2 * h.x, 2 * h.y}, r, Alpha(Color::white(), 0.5f));
  p.RoundRect({-h.x + b, -h.y + b, 2 * (h.x - b), 2 * (h.y - b)}, r - b, Alpha(Color::Hex(0x1A1433), 0.88f),
              Alpha(Color::Hex(0x3A2C66), 0.88f));
}

// The dark panel's colours edge to edge: a dim behind a dialog covers the whole screen,
// with no rounded corner or rim for the scene to show through.
void Shade(Pen& p, Vector2 h) {
  // The colours and the 0.88 repeat DarkPanel's values and have to change with them to keep the
  // match. Ribbon's Shade(face, 0.7f) is a different function, which works on a colour.
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, Alpha(Color::Hex(0x1A1433), 0.88f),
         Alpha(Color::Hex(0x3A2C66), 0.88f));
}

void WinBack(Pen& p, Vector2 h, const SpriteArgs& a) {
  const float big = std::hypot(h.x, h.y) * 1.1f;
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, Color::Hex(0xFF9F2E), Color::Hex(0xFFD36B));
  // The rays are longer than the box and would spill over its edges. This picture is registered
  // through InBox, not InScreenBox, so it sets its own clip, which must be popped before
  // returning.
  p.Canvas().PushClipRect({-h.x, -h.y, 2 * h.x, 2 * h.y});
  const Vector2 c{0, h.y * 0.25f};
  // The 18 rays stand 20 degrees apart and fill the whole turn, so the pattern looks the same
  // after every 20 degrees, which is 2.5 units of time at this speed.
  const float spin = a.time * 8;
  for (int i = 0; i < 18; ++i)
    p.Pie(c, big, spin + 20.0f * static_cast<float>(i), 10, Alpha(Color::Hex(0xFFF3B0), 0.45f));
  p.Circle(c, std::min(h.x, h.y) * 0.9f, Alpha(Color::white(), 0.7f), Alpha(Color::white(), 0));
  for (int i = 0; i < 30; ++i) {
    // The offsets 4000, 4100 and 4200 give x, y and angle separate index ranges; they stay apart
    // while there are at most 100 pieces. Time is not used here, so only the rays turn.
    const Vector2 at{(Scatter(i + 4000) * 2 - 1) * h.x, (Scatter(i + 4100) * 2 - 1) * h.y};
    const Color hue =
        i % 3 == 0 ? Color::Hex(0xFF4B6B) : (i % 3 == 1 ? Color::Hex(0x3FA9F5) : Color::Hex(0x4CC84A));
    p.Push(engine::Affine2::TRS(at, 360 * Scatter(i + 4200), {1, 1}));
    const float s = std::min(h.x, h.y) * 0.025f;
    p.Rect({-s, -s * 0.5f, 2 * s, s}, hue);
    p.Pop();
  }
  p.Canvas().PopClipRect();
}

void FailBack(Pen& p, Vector2 h) {
  const float u = std::min(h.x, h.y);
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, Color::Hex(0x2E3A55), Color::Hex(0x5E6F8E));
  for (int i = 0; i < 50; ++i) {
    const Vector2 at{(Scatter(i + 5000) * 2 - 1) * h.x, (Scatter(i + 5100) * 2 - 1) * h.y};
    p.Line(at, at + Vector2{-u * 0.03f, -u * 0.12f}, u * 0.012f, Alpha(Color::Hex(0xA8C4E8), 0.45f));
  }
  // Dividing by 4 spreads five clouds from the left edge to the right one, centred on the top
  // edge. Their upper halves lie outside the box and are cut off by InScreenBox. Coming after the
  // rain, they cover the streaks near the top.
  for (int i = 0; i < 5; ++i)
    p.Circle({-h.x + 2 * h.x * static_cast<float>(i) / 4, h.y}, u * 0.4f, Alpha(Color::Hex(0x2A3248), 0.9f));
  p.Circle({0, h.y * 0.1f}, u * 0.9f, Alpha(Color::Hex(0x8FA2C4), 0.35f), Alpha(Color::Hex(0x8FA2C4), 0));
}

}  // namespace

void AddPanels(Catalogue& out) {
  constexpr Vector2 kPortrait{0.5625f, 1};
  // Shortens the entries that use InBox. The two that need the screen cut, kShade and kPanelFail,
  // are pushed directly with InScreenBox. The draw function is taken by value so that it can be
  // moved on into InBox.
  const auto box = [&out](std::string_view name, std::string_view what, std::string_view size, Vector2 shape,
                          BoxDraw fn) {
    out.push_back({{name, what, size, shape}, InBox(std::move(fn))});
  };
  box(kBannerCompleted, "green ribbon with three gold stars (win banner)", "900 x 300 canvas units",
      {1, 0.33f}, [](Pen& p, Vector2 h, const SpriteArgs&) { Completed(p, h); });
  box(kBannerFailed, "red sagging ribbon with falling drops (failure banner)", "900 x 300 canvas units",
      {1, 0.33f}, [](Pen& p, Vector2 h, const SpriteArgs&) { Failed(p, h); });
  box(kPanel, "cream menu panel in a wooden frame", "any, about 900 x 1100 canvas units", {0.8f, 1},
      [](Pen& p, Vector2 h, const SpriteArgs&) { Panel(p, h); });
  box(kPanelDark, "dark see-through panel with a light rim (level list, mode rows)", "any", {0.8f, 1},
      [](Pen& p, Vector2 h, const SpriteArgs&) { DarkPanel(p, h); });
  out.push_back({{kShade, "full-screen dim behind a dialog: the dark panel's colours, edge to edge",
                  "full screen", kPortrait},
                 InScreenBox([](Pen& p, Vector2 h, const SpriteArgs&) { Shade(p, h); })});
  box(kPanelWin, "win screen backdrop: turning sun rays and confetti", "full screen", kPortrait,
      [](Pen& p, Vector2 h, const SpriteArgs& a) { WinBack(p, h, a); });
  out.push_back({{kPanelFail, "failure screen backdrop: rainy blue dusk", "full screen", kPortrait},
                 InScreenBox([](Pen& p, Vector2 h, const SpriteArgs&) { FailBack(p, h); })});
}

}  // namespace art
