// The audio callback's cost. One 512-frame buffer lasts 10.7 ms; mixing every
// voice the mixer has, resampled, should take well under 5 % of that (0.5 ms).
// The silent backend's Skip runs once per frame of headless play and must stay
// far below a frame of game logic.

#include "engine/audio/audio_mixer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

std::shared_ptr<const engine::AudioClip> Tone(int channels) {
  std::vector<float> samples(static_cast<std::size_t>(channels) * engine::kAudioSampleRate);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
  return engine::AudioClip::Make("tone", channels, std::move(samples));
}

void StartVoices(engine::AudioMixer& mixer, int count) {
  const auto mono = Tone(1), stereo = Tone(2);
  for (int i = 0; i < count; ++i) {
    (void)mixer.Play(i % 2 ? stereo : mono, i % 3 ? "Shots" : "Music",
                     {.volume = 0.5f, .pitch = 0.8f + 0.01f * static_cast<float>(i), .loop = true});
  }
}

void BM_RenderBuffer(benchmark::State& state) {
  engine::AudioMixer mixer;
  StartVoices(mixer, static_cast<int>(state.range(0)));
  std::vector<float> buffer(2 * 512);
  for (auto _ : state) {
    mixer.Render(buffer.data(), 512);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 512 * state.range(0));
}
BENCHMARK(BM_RenderBuffer)->Arg(1)->Arg(16)->Arg(engine::AudioMixer::kMaxVoices);

void BM_SilentSkipFrame(benchmark::State& state) {
  engine::AudioMixer mixer;
  StartVoices(mixer, engine::AudioMixer::kMaxVoices);
  for (auto _ : state) mixer.Skip(800);  // one 60 fps frame
}
BENCHMARK(BM_SilentSkipFrame);

}  // namespace
