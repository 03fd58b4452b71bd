// Fuzzes the progress pack's unpacking into a store holding some progress of its own. Beyond
// "no crash" it checks the promise: a refused pack changes nothing at all; an accepted one
// leaves every key the pack does not carry alone and packs back to a pack that is accepted.

#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "menus/progress_pack.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string Dump(const engine::SettingsStore& store) {
  std::string text;
  for (const auto& e : store.Entries())
    text += e.key + '\x1f' + std::to_string(static_cast<int>(e.type)) + '\x1f' + e.value + '\n';
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  engine::ScopedPrefs prefs;
  engine::SettingsStore& store = prefs.Store();
  store.SetInt("coins", 40);
  store.SetString("stars", "3120");
  store.SetInt("skinUnlocked4", 1);
  store.SetInt("UnderAge", 2);
  store.SetString("PlayerIdCard", "x");
  store.SetInt("watchesLeftFor3Video", 2);
  const std::string before = Dump(store);

  const progress_pack::UnpackResult r = progress_pack::Unpack(text);
  if (!r.ok) {
    Require(!r.error.empty());
    Require(Dump(store) == before);
    return 0;
  }
  Require(r.restored >= 0 && r.restored <= progress_pack::kRecords);
  // Keys outside the pack are exactly as they were.
  Require(store.GetInt("UnderAge") == 2);
  Require(store.GetString("PlayerIdCard") == "x");
  Require(store.GetInt("watchesLeftFor3Video") == 2);
  // What was restored packs to a valid pack that restores the same store again.
  const std::string restored = Dump(store);
  const progress_pack::UnpackResult again = progress_pack::Unpack(progress_pack::Pack());
  Require(again.ok);
  Require(Dump(store) == restored);
  return 0;
}
