#pragma once
// Prefs: how game code reaches the stored settings from anywhere, through one
// current SettingsStore. ScopedPrefs gives a test its own store for a scope.

#include "engine/store/settings_store.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
 public:
  // Not owning: the caller keeps the store alive while it is current (a store that
  // is destroyed while current is dropped automatically). nullptr means none: calls
  // then go to a process-wide in-memory store, so nothing crashes but nothing persists.
  static void Use(SettingsStore* store);
  // The store set with Use(), or nullptr.
  static SettingsStore* InUse();
  static SettingsStore& Current();

  static bool HasKey(std::string_view key) { return Current().HasKey(key); }
  static int32_t GetInt(std::string_view key, int32_t fallback = 0) {
    return Current().GetInt(key, fallback);
  }
  static float GetFloat(std::string_view key, float fallback = 0.0f) {
    return Current().GetFloat(key, fallback);
  }
  static std::string GetString(std::string_view key, std::string_view fallback = "") {
    return Current().GetString(key, fallback);
  }
  static void SetInt(std::string_view key, int32_t value) { Current().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Current().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Current().SetString(key, value); }
  static void DeleteKey(std::string_view key) { Current().DeleteKey(key); }
  static void DeleteAll() { Current().DeleteAll(); }
  static bool Save() { return Current().Save(); }
  static bool SaveAndSync() { return Current().SaveAndSync(); }

 private:
  friend class SettingsStore;
  static void Forget(const SettingsStore* store);
};

// Makes a store current for its lifetime (an in-memory one unless given) and puts
// the previous store back when it ends. Scopes nest.
class ScopedPrefs {
 public:
  explicit ScopedPrefs(std::unique_ptr<SettingsStore> store = SettingsStore::InMemory());
  ~ScopedPrefs();
  ScopedPrefs(const ScopedPrefs&) = delete;
  ScopedPrefs& operator=(const ScopedPrefs&) = delete;

  SettingsStore& Store() { return *store_; }

 private:
  std::unique_ptr<SettingsStore> store_;
  SettingsStore* previous_;
};

}  // namespace engine
