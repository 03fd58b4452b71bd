#include "fruits/hazelnut.h"

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "fruits/pistachio.h"

namespace {

constexpr float kFlingLength = 0.5f;                     // seconds a cleared ring's nuts fly
constexpr float kFlingSpeedMin = 5, kFlingSpeedMax = 7;  // units per second
constexpr float kFlingSpinMin = 30, kFlingSpinMax = 50;  // degrees per second, either way

}  // namespace

void Hazelnut::SpecialSeedSetup(Seed* seed) {
  // Every shell keeps the rhythm of the fruit's turn; the first one reports a still fruit.
  Pistachio::StartShells(*this, seed, seeds.size() == 1);
}

engine::Sequence Hazelnut::DestroyLayerSequence(int32_t layer) {
  // Every nut of the ring, eaten ones as empty shells too.
  std::vector<FlyingPiece> nuts;
  for (int32_t x = RingStart(layer); x < RingEnd(layer) && x < static_cast<int32_t>(seeds.size()); ++x) {
    Seed* s = seeds[static_cast<size_t>(x)].get();
    engine::GameObject* nut = s ? s->TakeSeed() : nullptr;
    if (!nut) continue;
    // Off the spinning fruit, so that it flies straight.
    nut->transform().SetParent(nullptr, true);
    const float speedDrawn = engine::Random::Range(kFlingSpeedMin, kFlingSpeedMax);
    float spinDrawn = engine::Random::Range(kFlingSpinMin, kFlingSpinMax);
    if (engine::Random::Range(-10.0f, 10.0f) < 0) spinDrawn = -spinDrawn;
    nuts.push_back({nut, speedDrawn, spinDrawn});
  }
  return FlyApartSequence(std::move(nuts), nullptr, kFlingLength);
}

engine::Sequence Hazelnut::ExplodeSequence(std::vector<engine::Ref<Seed>> neighbours) {
  // They burst where they sit, on the frame of the bomb; the garnet has counted them already.
  for (const engine::Ref<Seed>& s : neighbours) {
    if (s) s->Explode();
  }
  co_await engine::NextFrame();
}
