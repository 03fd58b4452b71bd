// The audio callback's cost. One 512-frame buffer lasts 10.7 ms; mixing every voice the mixer has
// should take well under a tenth of that. Voices at a pitch other than one go through the
// band-limited resampler (24 taps, more above pitch one); at pitch one they are copied. The
// master limiter (true peak, four times oversampled) is measured alone. The silent backend's Skip
// runs once per frame of headless play and must stay far below a frame of game logic.

#include "engine/audio/audio_mixer.h"
#include "engine/audio/limiter.h"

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

// `count` looping voices, each of a clip of its own: copies of one clip past a few take over each
// other, which would leave fewer voices playing than asked for. The counter says how many play.
void StartVoices(benchmark::State& state, engine::AudioMixer& mixer, int count, float pitch) {
  for (int i = 0; i < count; ++i) {
    const float p = pitch == 1.0f ? 1.0f : pitch + 0.01f * static_cast<float>(i % 8);
    (void)mixer.Play(Tone(i % 2 ? 2 : 1), i % 3 ? "Shots" : "Music",
                     {.volume = 0.5f, .pitch = p, .loop = true});
  }
  std::vector<float> warm(2 * 512);
  mixer.Render(warm.data(), 512);
  mixer.Update();
  state.counters["voices"] = mixer.PlayingCount();
}

void BM_RenderBuffer(benchmark::State& state, float pitch) {
  engine::AudioMixer mixer;
  StartVoices(state, mixer, static_cast<int>(state.range(0)), pitch);
  std::vector<float> buffer(2 * 512);
  for (auto _ : state) {
    mixer.Render(buffer.data(), 512);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 512 * state.range(0));
}
BENCHMARK_CAPTURE(BM_RenderBuffer, AtPitchOne, 1.0f)->Arg(1)->Arg(16)->Arg(engine::AudioMixer::kMaxVoices);
BENCHMARK_CAPTURE(BM_RenderBuffer, AtPitch08, 0.8f)->Arg(1)->Arg(16)->Arg(engine::AudioMixer::kMaxVoices);
BENCHMARK_CAPTURE(BM_RenderBuffer, AtPitch3, 3.0f)->Arg(1)->Arg(16)->Arg(engine::AudioMixer::kMaxVoices);

// What a fire run asks: the music at pitch 3 under 16 effects at their own pitch.
void BM_FireRunBuffer(benchmark::State& state) {
  engine::AudioMixer mixer;
  (void)mixer.Play(Tone(2), "Music", {.pitch = 3.0f, .loop = true});
  StartVoices(state, mixer, 16, 1.0f);
  std::vector<float> buffer(2 * 512);
  for (auto _ : state) {
    mixer.Render(buffer.data(), 512);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_FireRunBuffer);

void BM_Limiter(benchmark::State& state) {
  engine::Limiter limiter;
  std::vector<float> buffer(2 * 512);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = 1.5f * std::sin(0.01f * static_cast<float>(i));
  const std::vector<float> loud = buffer;
  for (auto _ : state) {
    buffer = loud;
    limiter.Process(buffer.data(), 512);
    benchmark::DoNotOptimize(buffer.data());
  }
}
BENCHMARK(BM_Limiter);

void BM_SilentSkipFrame(benchmark::State& state) {
  engine::AudioMixer mixer;
  StartVoices(state, mixer, engine::AudioMixer::kMaxVoices, 0.8f);
  for (auto _ : state) mixer.Skip(800);  // one 60 fps frame
}
BENCHMARK(BM_SilentSkipFrame);

}  // namespace
