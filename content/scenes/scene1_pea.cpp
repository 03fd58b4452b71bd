#include "content/scenes/scene1_pea.h"

#include "content/art/fruit_looks.h"
#include "content/art/sprite_names.h"
#include "content/levels/level_record.h"
#include "content/levels/level_templates.h"
#include "content/scenes/game_content.h"
#include "content/scenes/scene1_corn.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/spline.h"
#include "engine/gfx/renderers.h"
#include "fruits/pea.h"
#include "fruits/pea_seed.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::GameObject;
using engine::Transform;

constexpr auto kPeaKind = static_cast<size_t>(Level::FruitType::Pea);
// A pea at scale 1 is a ball of the template's radius; every round picture it carries
// (eaten hollow, bomb, specials) is drawn at that size so it fills the pea.
constexpr float kPeaDiameter = 2 * Pea::kSeedRadius;
constexpr engine::Vector2 kPeaSize{kPeaDiameter, kPeaDiameter};
constexpr float kWormScale = 0.6f;

// The pod's half thickness over the largest pea's radius: the pod shows round every pea.
constexpr float kPodMargin = 1.25f;
// The pod's pointed tips reach this many half thicknesses past its end points.
constexpr float kTipLength = 1.2f;
constexpr int kPodSamples = 64;

GameObject* BuildPeaSeed(Transform* parent) {
  PeaSeed* pea = nullptr;
  // Every picture but the tutorial arrow is the pea's size: built so, not resized after.
  GameObject* o = BuildRingSeed(
      kPeaSeedTemplate, parent,
      {art::kSeedGoodByKind[kPeaKind], art::kSeedBadByKind[kPeaKind], kPeaSize, kPeaSize, kPeaSize},
      [&](GameObject* seedObject) {
        pea = seedObject->AddComponent<PeaSeed>();
        return pea;
      });
  if (!pea) return o;
  // The worm hangs on a node of its own, which the pea turns to face out of the pod when the
  // worm comes out, whatever the pea's rolling has done to its own rotation.
  if (pea->worm) {
    GameObject* node = GameObject::Create("WormNode", &o->transform());
    pea->worm->transform().SetParent(&node->transform(), false);
    pea->worm->scale = kWormScale;
  }
  return o;
}

// A ribbon along the curve, `half` thick on each side at its widest, tapering to a point
// beyond each end; coloured `outer` along its edges and `inner` along its middle.
engine::Mesh PodRibbon(const engine::Spline& pod, float half, engine::Color outer, engine::Color inner) {
  engine::Mesh mesh;
  mesh.vertices.reserve(3 * (kPodSamples + 1));
  mesh.colors.reserve(3 * (kPodSamples + 1));
  mesh.triangles.reserve(12 * kPodSamples);
  const float length = pod.Length();
  const float tip = kTipLength * half;
  for (int i = 0; i <= kPodSamples; ++i) {
    const float s = -tip + (length + 2 * tip) * static_cast<float>(i) / kPodSamples;
    const float t = engine::math::Clamp01(s / length);
    const float angle = pod.LocalAngle(t) * engine::kDeg2Rad;
    const engine::Vector3 along{std::cos(angle), std::sin(angle), 0};
    // Past an end the pod carries on straight to its tip.
    const engine::Vector3 centre = pod.LocalPoint(t) + along * (s - t * length);
    const float u = (s - length / 2) / (length / 2 + tip);
    const float h = half * std::pow(std::max(0.0f, 1 - u * u), 0.35f);
    const engine::Vector3 side{-along.y * h, along.x * h, 0};
    mesh.vertices.push_back(centre + side);
    mesh.vertices.push_back(centre);
    mesh.vertices.push_back(centre - side);
    mesh.colors.insert(mesh.colors.end(), {outer, inner, outer});
    if (i == 0) continue;
    const int b = 3 * i, a = b - 3;
    for (int k = 0; k < 2; ++k) {
      mesh.triangles.insert(mesh.triangles.end(), {a + k, b + k, a + k + 1});
      mesh.triangles.insert(mesh.triangles.end(), {a + k + 1, b + k, b + k + 1});
    }
  }
  mesh.RecalculateBounds();
  return mesh;
}

void DrawPod(GameObject* podObject, const engine::Spline& pod, float half) {
  const art::FruitLook& look = art::LookOf(kPeaKind);
  auto layer = [&](float share, engine::Color outer, engine::Color inner, int order) {
    podObject->AddComponent<engine::MeshRenderer>([&](engine::MeshRenderer& m) {
      m.mesh = PodRibbon(pod, half * share, outer, inner);
      m.sortingLayer = engine::sorting::kFruit;
      m.sortingOrder = order;
    });
  };
  // Dark rim, the green shell lit along its middle, and the dark split the peas sit in.
  layer(1.0f, look.skinDark, look.skinDark, 0);
  layer(0.88f, look.skin, look.fleshLight, 1);
  layer(0.62f, look.skinDark, engine::Color::Lerp(look.skinDark, look.skin, 0.35f), 2);
}

}  // namespace

void RegisterPeaTemplates(engine::Engine& engine) {
  engine.RegisterTemplate(std::string(kPeaSeedTemplate), BuildPeaSeed);
}

GameObject* BuildPeaLevel(const content::LevelRecord& record, Transform* parent) {
  // The pea's Init reads the wiring below, so it waits until the tree is complete.
  engine::Engine::ConstructionScope scope;
  GameObject* o = GameObject::Create(LevelTemplateName(record.index), parent);
  GameObject* center = GameObject::Create("Center", &o->transform());
  GameObject* henHolder = GameObject::Create("HenHolder", &o->transform());
  std::vector<engine::Ref<engine::Spline>> pods;
  const int32_t perPod =
      record.pods.empty() ? 0 : record.seedsAmount / static_cast<int32_t>(record.pods.size());
  for (size_t p = 0; p < record.pods.size(); ++p) {
    GameObject* podObject = GameObject::Create("Pod" + std::to_string(p), &center->transform());
    engine::Spline* pod =
        podObject->AddComponent<engine::Spline>([&](engine::Spline& s) { s.points = record.pods[p]; });
    pod->Precompute();
    // Raw pea widths reach 1.2 of the mean, so the largest pea's radius is 0.6 of a share.
    const float largestRadius = perPod > 0 ? 0.6f * pod->Length() / static_cast<float>(perPod) : 0.25f;
    DrawPod(podObject, *pod, kPodMargin * largestRadius);
    pods.push_back(pod);
  }
  o->AddComponent<Pea>([&](Pea& pea) {
    content::ApplyLevelFields(record, pea);
    pea.pods = pods;
    pea.seedPrefab = std::string(kPeaSeedTemplate);
    pea.henHolder = henHolder;
    pea.center = center;
    pea.peaSpeed = record.peaSpeed;
    pea.insectPrefab = std::string(record.insectGood ? kGoodInsectTemplate : kBadInsectTemplate);
  });
  return o;
}
