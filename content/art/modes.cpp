// Pictures of the extra modes: the football ground (a stadium sky and the pitch the bird
// juggles on), the balance gauge, and the two pictures on the modes panel's buttons.

#include "catalogue.h"
#include "shapes.h"

#include <cmath>

namespace art {
namespace {

using engine::SpriteArgs;

const Color kGrass = Color::Hex(0x4CAF3E);
const Color kGrassDark = Color::Hex(0x3D9431);
const Color kChalk = Color::Hex(0xF4F8EE);
const Color kInk = Color::Hex(0x1B1020);

// A few hashed values in [0, 1] so the crowd is the same picture every time.
float Hash(int i) {
  const float s = std::sin(static_cast<float>(i) * 12.9898f) * 43758.5453f;
  return s - std::floor(s);
}

// Sky, floodlights and the stands with their crowd; the pitch is a picture of its own.
void Stadium(Pen& p, Vector2 h) {
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, Color::Hex(0xBFE6FF), Color::Hex(0x5BB2F0));
  const float standTop = -h.y * 0.05f, standBottom = -h.y * 0.55f;
  p.Rect({-h.x, standBottom, 2 * h.x, standTop - standBottom}, Color::Hex(0x2F3A56), Color::Hex(0x46557A));
  const Color shirts[] = {Color::Hex(0xE5383B), Color::Hex(0xFFD23F), Color::Hex(0xF4F4F4),
                          Color::Hex(0x3A86FF)};
  const int rows = 7, columns = 16;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int i = r * columns + c;
      const float x = -h.x + (static_cast<float>(c) + 0.5f + 0.3f * (Hash(i) - 0.5f)) * 2 * h.x / columns;
      const float y = standBottom + (static_cast<float>(r) + 0.6f) * (standTop - standBottom) / rows;
      p.Circle({x, y}, h.x * 0.035f, Alpha(shirts[i % 4], 0.85f));
    }
  }
  p.Rect({-h.x, standTop, 2 * h.x, h.y * 0.03f}, Color::Hex(0xD8DEE9));
  for (const float side : {-1.0f, 1.0f}) {
    const Vector2 lamp{side * h.x * 0.78f, h.y * 0.55f};
    p.Line({lamp.x, lamp.y}, {lamp.x, standTop}, h.x * 0.03f, Color::Hex(0x6C7688));
    p.RoundRect({lamp.x - h.x * 0.14f, lamp.y - h.x * 0.02f, h.x * 0.28f, h.x * 0.14f}, h.x * 0.02f,
                Color::Hex(0x8A95A8));
    p.Circle({lamp.x, lamp.y + h.x * 0.05f}, h.x * 0.2f, Alpha(Color::Hex(0xFFF6C0), 0.5f),
             Alpha(Color::Hex(0xFFF6C0), 0));
  }
  p.Ellipse({-h.x * 0.45f, h.y * 0.7f}, {h.x * 0.28f, h.y * 0.05f}, Alpha(Color::white(), 0.8f));
  p.Ellipse({h.x * 0.3f, h.y * 0.82f}, {h.x * 0.22f, h.y * 0.04f}, Alpha(Color::white(), 0.7f));
}

// Mown stripes with the chalk line along the top edge, where the bird stands.
void Pitch(Pen& p, Vector2 h) {
  p.Rect({-h.x, -h.y, 2 * h.x, 2 * h.y}, kGrassDark, kGrass);
  const int stripes = 8;
  for (int i = 0; i < stripes; i += 2) {
    const float x = -h.x + static_cast<float>(i) * 2 * h.x / stripes;
    p.Rect({x, -h.y, 2 * h.x / stripes, 2 * h.y}, Alpha(Color::white(), 0.08f));
  }
  p.Rect({-h.x, h.y - h.y * 0.06f, 2 * h.x, h.y * 0.06f}, Shade(kGrassDark, 0.8f));
  p.Rect({-h.x, h.y * 0.55f, 2 * h.x, h.y * 0.05f}, Alpha(kChalk, 0.9f));
}

// The gauge: a track red at both ends (the ball is about to roll off) and green in the middle.
void Gauge(Pen& p, Vector2 h) {
  const float r = h.y;
  p.RoundRect({-h.x, -h.y, 2 * h.x, 2 * h.y}, r, Alpha(kInk, 0.55f));
  const float inset = h.y * 0.25f;
  const engine::Rect inner{-h.x + inset, -h.y + inset, 2 * (h.x - inset), 2 * (h.y - inset)};
  p.RoundRect(inner, r - inset, Color::Hex(0xE5383B));
  const float greenHalf = (h.x - inset) * 0.6f;
  p.Rect({-greenHalf, inner.y, 2 * greenHalf, inner.height}, Color::Hex(0xFFD23F));
  p.Rect({-greenHalf * 0.5f, inner.y, greenHalf, inner.height}, Color::Hex(0x4CC84A));
  p.Line({0, -h.y}, {0, h.y}, h.y * 0.12f, Alpha(Color::white(), 0.8f));
}

// A football: white leather with dark patches.
void FootballIcon(Pen& p) {
  p.Ball({0, 0}, 0.9f, Color::Hex(0xF6F6F6), kInk, 0.08f);
  p.Poly(Star({0, 0}, 5, 0.3f, 0.3f * std::cos(36 * engine::kDeg2Rad)), kInk);
  for (int i = 0; i < 5; ++i) {
    const float a = (90 + 72 * static_cast<float>(i)) * engine::kDeg2Rad;
    const Vector2 c{0.66f * std::cos(a), 0.66f * std::sin(a)};
    p.Circle(c, 0.16f, kInk);
  }
  p.Shine({0, 0}, 0.9f, 0.7f);
}

// A grain sack spilling seeds, for the feeding mode.
void FeedingIcon(Pen& p) {
  const Color sack = Color::Hex(0xD9B38C), sackDark = Color::Hex(0x9C7448);
  const Points outline = {{-0.6f, -0.85f}, {0.6f, -0.85f}, {0.72f, 0.2f},
                          {0.4f, 0.55f},   {-0.4f, 0.55f}, {-0.72f, 0.2f}};
  p.Outlined(outline, sack, sackDark, 0.07f);
  p.Ellipse({0, 0.55f}, {0.46f, 0.16f}, Color::Hex(0xF5D76E));
  for (int i = 0; i < 9; ++i) {
    const float x = -0.5f + 0.12f * static_cast<float>(i), y = 0.6f + 0.12f * Hash(i + 40);
    p.Ellipse({x, y}, {0.07f, 0.045f}, Color::Hex(0xE8A317), 30.0f * static_cast<float>(i));
  }
  p.Line({-0.38f, 0.38f}, {0.38f, 0.38f}, 0.07f, sackDark);
}

}  // namespace

void AddModes(Catalogue& out) {
  out.push_back({{kBackgroundFootball,
                  "football stadium: sky, floodlights, stands with a crowd",
                  "full screen",
                  {0.5625f, 1}},
                 InScreenBox([](Pen& p, Vector2 h, const SpriteArgs&) { Stadium(p, h); })});
  out.push_back({{kFootballPitch,
                  "striped grass with a chalk line, its top edge the ground",
                  "8 x 6 world units",
                  {1, 0.375f}},
                 InScreenBox([](Pen& p, Vector2 h, const SpriteArgs&) { Pitch(p, h); })});
  out.push_back({{kFootballGauge,
                  "balance gauge: red ends, yellow, green middle",
                  "about 620 x 70 canvas units",
                  {1, 0.11f}},
                 InBox([](Pen& p, Vector2 h, const SpriteArgs&) { Gauge(p, h); })});
  out.push_back({{kFootballIcon, "football with dark patches (gauge marker, modes button)", "square", {1, 1}},
                 InUnitBox([](Pen& p, const SpriteArgs&) { FootballIcon(p); })});
  out.push_back({{kFeedingIcon, "grain sack spilling seeds (modes button)", "square", {1, 1}},
                 InUnitBox([](Pen& p, const SpriteArgs&) { FeedingIcon(p); })});
}

}  // namespace art
