/*
 * Builds a seed as a flat slice of a ring and keeps its picture in step with its kind and state.
 * InitSector has to run first: it turns radii and angles into a mesh, a peck point and a peck
 * distance, then calls UpdateVisual to draw the result. From then on UpdateVisual redraws from
 * seedType and seedState, TakeSeed marks the seed eaten and hands back a copy of its picture, and
 * HowIsPointIn measures pecks with the point and distance set up earlier.
 */
#include "fruits/sector_seed.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kAngleTolerance = 0.1f;     // degrees
constexpr float kRadiusTolerance = 0.01f;   // scene units
constexpr float kArcStep = 3;               // degrees between mesh points
constexpr float kBombPictureRadius = 0.4f;  // the bomb picture's own half-width at scale 1

engine::Vector2 Polar(float r, float degrees) {
  return {r * std::cos(degrees * engine::kDeg2Rad), r * std::sin(degrees * engine::kDeg2Rad)};
}

void SetShown(const auto& part, bool shown) {
  if (part) part->gameObject()->SetActive(shown);
}
void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (part) part->SetActive(shown);
}

}  // namespace

// Angles are compared without wrapping, so leftAngle and rightAngle must lie in the same 0 to 360
// range that alpha is folded into.
bool SectorSeed::Covers(engine::Vector2 p, float innerRadius, float outerRadius, float leftAngle,
                        float rightAngle) {
  const float distance = std::sqrt(p.x * p.x + p.y * p.y);
  float alpha = std::atan2(p.y, p.x) * engine::kRad2Deg;
  if (alpha < 0) alpha += 360;
  return alpha - rightAngle <= kAngleTolerance && leftAngle - alpha <= kAngleTolerance &&
         innerRadius - distance <= kRadiusTolerance && distance - outerRadius <= kRadiusTolerance;
}

engine::Mesh SectorSeed::SectorMesh(float innerRadius, float outerRadius, float leftAngle, float rightAngle,
                                    engine::Vector2 middle) {
  engine::Mesh mesh;
  // Rounding up keeps each step within kArcStep: a 20 degree sector gets 7 steps, so 16 vertices
  // and 14 triangles. The minimum of 1 avoids dividing by zero below.
  const int steps = std::max(1, static_cast<int>(std::ceil((rightAngle - leftAngle) / kArcStep)));
  for (int i = 0; i <= steps; ++i) {
    const float a = leftAngle + (rightAngle - leftAngle) * static_cast<float>(i) / static_cast<float>(steps);
    const engine::Vector2 in = Polar(innerRadius, a) - middle;
    const engine::Vector2 out = Polar(outerRadius, a) - middle;
    mesh.vertices.push_back({in.x, in.y, 0});
    mesh.vertices.push_back({out.x, out.y, 0});
    if (i == 0) continue;
    const int k = 2 * i;
    // Both triangles of a step wind counter-clockwise as the angle grows, so the whole strip faces
    // one way.
    mesh.triangles.insert(mesh.triangles.end(), {k - 2, k - 1, k + 1, k - 2, k + 1, k});
  }
  mesh.RecalculateBounds();
  return mesh;
}

void SectorSeed::InitSector(float innerRadius, float outerRadius, float leftAngle, float rightAngle,
                            int32_t randomSeedValue, bool wormOutsideValue) {
  const float m = (leftAngle + rightAngle) / 2;
  const engine::Vector2 c = Polar((innerRadius + outerRadius) / 2, m);
  // A fixed share of the depth in from the inner edge; on the rotator this is the circle
  // the bird walks.
  const float rho = innerRadius + 0.3f * (outerRadius - innerRadius);
  // With inner radius 1.7 and outer 2.7, rho is 2.0.
  const engine::Vector2 hit = Polar(rho, m);
  if (damagePoint) damagePoint->transform().SetLocalPosition({hit.x, hit.y, 0});
  // Half the sector's chord at that radius.
  const engine::Vector2 edge = Polar(rho, leftAngle);
  // The floor keeps the divisor in HowIsPointIn above zero for a sector of no width. At rho 2 and
  // 20 degrees wide this gives about 0.35.
  damageDistance = std::max(1e-4f, std::hypot(hit.x - edge.x, hit.y - edge.y));

  if (flat) {
    flat->mesh = SectorMesh(innerRadius, outerRadius, leftAngle, rightAngle, c);
    flat->transform().SetLocalPosition({c.x, c.y, 0});
  }
  wormOutside = wormOutsideValue;
  randomSeed = randomSeedValue;
  if (center) {
    center->transform().SetLocalPosition({c.x, c.y, 0});
    // Up is 90 degrees from +x, so a sector centred on 90 degrees needs no turn.
    center->transform().SetLocalRotation(m - 90);
  }
  if (worm) worm->transform().SetLocalPosition({0, (outerRadius - innerRadius) / 2, 0});
  const float bombScale = damageDistance / kBombPictureRadius;
  if (bomb) bomb->transform().SetLocalScale({bombScale, bombScale, 1});
  UpdateVisual();
}

// An index past the end takes the last colour, and an empty list gives white.
engine::Color SectorSeed::Tint(const std::vector<engine::Color>& colors) const {
  if (colors.empty()) return engine::Color::white();
  return colors[static_cast<size_t>(
      std::clamp<int32_t>(randomSeed, 0, static_cast<int32_t>(colors.size()) - 1))];
}

void SectorSeed::UpdateVisual() {
  // Every picture is hidden first, so a change of kind or state leaves no old one showing.
  SetShown(bomb, false);
  SetShown(detonator, false);
  SetShown(worm, false);
  SetShown(fire, false);
  SetShown(UFO, false);
  SetShown(freeze, false);
  SetShown(color, false);
  SetShown(laser, false);
  SetShown(good, false);
  SetShown(bad, false);
  if (!flat) return;
  const bool whole = seedState == SeedState::Default;
  auto transparent = [this] { flat->color.a = 0; };
  switch (seedType) {
    case SeedType::Good:
    case SeedType::Bad:
      if (whole) {
        flat->color = Tint(seedType == SeedType::Good ? goodColors : badColors);
        // The colours alone do not tell good from bad at a glance: each sector carries its
        // seed's picture as well.
        SetShown(seedType == SeedType::Good ? good : bad, true);
      } else if (seedState == SeedState::Eaten) {
        // In any other state the sector keeps the colour it had, with no picture on it.
        transparent();
      }
      break;
    case SeedType::Bomb:
      transparent();
      SetShown(bomb, whole);
      break;
    case SeedType::Color:
      transparent();
      SetShown(color, whole);
      break;
    case SeedType::UFO:
      transparent();
      SetShown(UFO, whole);
      break;
    case SeedType::Freeze:
      transparent();
      SetShown(freeze, whole);
      break;
    case SeedType::Fire:
      transparent();
      SetShown(fire, whole);
      break;
    case SeedType::Laser:
      transparent();
      SetShown(laser, whole);
      break;
    case SeedType::Respawn:
      break;
  }
}

engine::GameObject* SectorSeed::TakeSeed() {
  seedState = SeedState::Eaten;
  engine::GameObject* piece = nullptr;
  if (seedType == SeedType::Bomb && bomb) {
    piece = bomb->gameObject();
  } else if (flat) {
    piece = flat->gameObject();
  }
  // The copy must come before UpdateVisual, which hides the bomb picture and clears the sector's
  // colour now that the seed is eaten.
  engine::GameObject* copy = piece ? LooseCopy(*piece, true) : nullptr;
  UpdateVisual();
  return copy;
}

// Smaller is closer: with a damageDistance of 0.35, a point 0.7 away measures 2.
float SectorSeed::HowIsPointIn(engine::Vector3 point) {
  const engine::Vector3 from = damagePoint ? damagePoint->transform().position() : transform().position();
  return engine::Vector3::Distance(from, point) / damageDistance;
}
