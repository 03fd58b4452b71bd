// Costs of the stored settings: a write to disk of 50 changed keys (a real file in the
// temp folder), plain or synced; a level's end as the game writes it (four plain writes
// and a sync); and one GetInt on a store of 200 keys.

#include "engine/store/settings_store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A fresh folder under $TMPDIR (or /tmp), removed when the benchmark ends.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "cooravel-store-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

std::vector<std::string> KeyNames(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("skinUnlocked" + std::to_string(i));
  return keys;
}

// state.range(0): 0 a plain save (survives a kill), 1 a synced one (survives a power cut).
void BM_SaveFiftyChangedKeys(benchmark::State& state) {
  ScratchFolder folder;
  auto store = engine::SettingsStore::Open(folder.Path() / "prefs.db");
  const auto keys = KeyNames(50);
  const bool sync = state.range(0) != 0;
  int32_t generation = 0;
  for (auto _ : state) {
    ++generation;
    for (const auto& key : keys) store->SetInt(key, generation);
    if (!(sync ? store->SaveAndSync() : store->Save())) {
      state.SkipWithError("save failed");
      break;
    }
  }
}
BENCHMARK(BM_SaveFiftyChangedKeys)
    ->ArgName("synced")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// What a won level writes: the level number at its start, then stars, the unlock and the
// coins, each its own plain write, and one sync at the end.
void BM_LevelEndWrites(benchmark::State& state) {
  ScratchFolder folder;
  auto store = engine::SettingsStore::Open(folder.Path() / "prefs.db");
  int32_t level = 0;
  for (auto _ : state) {
    ++level;
    store->SetInt("currentLevelNumber", level);
    store->Save();
    store->SetString("stars", std::string(static_cast<size_t>(level % 260 + 1), '3'));
    store->Save();
    store->SetInt("lastLevelUnlocked", level + 1);
    store->Save();
    store->SetInt("coins", level * 5);
    store->Save();
    if (!store->SaveAndSync()) {
      state.SkipWithError("sync failed");
      break;
    }
  }
}
BENCHMARK(BM_LevelEndWrites)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetIntOnTwoHundredKeys(benchmark::State& state) {
  auto store = engine::SettingsStore::InMemory();
  const auto keys = KeyNames(200);
  for (size_t i = 0; i < keys.size(); ++i) store->SetInt(keys[i], static_cast<int32_t>(i));
  size_t next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store->GetInt(keys[next]));
    next = (next + 37) % keys.size();  // stride through the keys so lookups differ
  }
}
BENCHMARK(BM_GetIntOnTwoHundredKeys);

}  // namespace
