#include "engine/store/prefs.h"

#include "engine/core/log.h"

namespace engine {
namespace {

SettingsStore* gInUse = nullptr;

SettingsStore& Fallback() {
  // Built on first use, so the warning appears once; values set here don't carry over to a store
  // set later.
  static const std::unique_ptr<SettingsStore> fallback = [] {
    Log::Warning("Prefs: no stored settings in use; values are kept in memory only and not saved");
    return SettingsStore::InMemory();
  }();
  return *fallback;
}

}  // namespace

void Prefs::Use(SettingsStore* store) { gInUse = store; }

SettingsStore* Prefs::InUse() { return gInUse; }

SettingsStore& Prefs::Current() { return gInUse != nullptr ? *gInUse : Fallback(); }

void Prefs::Forget(const SettingsStore* store) {
  // Every store's destructor calls this, so destroying one that isn't current must change nothing.
  if (gInUse == store) gInUse = nullptr;
}

ScopedPrefs::ScopedPrefs(std::unique_ptr<SettingsStore> store)
    : store_(store ? std::move(store) : SettingsStore::InMemory()), previous_(Prefs::InUse()) {
  Prefs::Use(store_.get());
}

// Runs before store_ is destroyed, so its Forget call finds previous_ already current and leaves
// it.
ScopedPrefs::~ScopedPrefs() { Prefs::Use(previous_); }

}  // namespace engine
