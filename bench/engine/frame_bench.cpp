// One frame of a scene of 1,000 objects, each with one updating component and a
// running sequence: the engine's own per-frame overhead.

#include "engine/core/engine.h"

#include <benchmark/benchmark.h>

namespace {

class Spinner : public engine::Component {
 public:
  float speed = 90;
  int ticks = 0;
  engine::Sequence Pulse() {
    for (;;) {
      ++ticks;
      co_await engine::Wait(0.05);
    }
  }

 protected:
  void Start() override { StartSequence(Pulse()); }
  void Update() override { transform().Rotate(speed * engine::Time::deltaTime()); }
};

void BM_FrameOf1000Objects(benchmark::State& state) {
  engine::EngineOptions options;
  options.fixedDeltaTime = 1.0 / 60;
  engine::Engine engine(options);
  engine::GameObject* root = engine::GameObject::Create("root");
  for (int i = 0; i < 1000; ++i) {
    engine::GameObject::Create("spinner", &root->transform())->AddComponent<Spinner>();
  }
  engine.Step();
  for (auto _ : state) engine.Step();
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameOf1000Objects)->Unit(benchmark::kMicrosecond);

// The same work on flat arrays: what the frame would cost with no engine at all.
void BM_FlatBaseline1000(benchmark::State& state) {
  std::vector<float> rotation(1000, 0.0f), timers(1000, 0.0f);
  std::vector<int> ticks(1000, 0);
  const float dt = 1.0f / 60;
  for (auto _ : state) {
    for (size_t i = 0; i < rotation.size(); ++i) {
      rotation[i] += 90 * dt;
      timers[i] -= dt;
      if (timers[i] <= 0) {
        timers[i] += 0.05f;
        ++ticks[i];
      }
    }
    benchmark::DoNotOptimize(rotation.data());
    benchmark::DoNotOptimize(ticks.data());
  }
}
BENCHMARK(BM_FlatBaseline1000)->Unit(benchmark::kMicrosecond);

}  // namespace
