// The game executable: parses the command line, opens the stored settings in the
// data folder, registers the game's scenes and runs the main loop.

#include "app/driver.h"
#include "app/options.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/store/prefs.h"
#include "engine/store/settings_store.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = ParseAppOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "cooravel: %s\n%s", parsed.error.c_str(), AppUsage().c_str());
    return 2;
  }
  const AppOptions& options = parsed.options;
  if (options.help) {
    std::fputs(AppUsage().c_str(), stdout);
    return 0;
  }

  engine::EngineOptions engineOptions;
  engineOptions.fixedDeltaTime = options.fixedDt;
  engineOptions.dataPath = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
  std::error_code ec;
  std::filesystem::create_directories(engineOptions.dataPath, ec);
  if (ec) {
    std::fprintf(stderr, "cooravel: cannot create the data folder %s: %s\n", engineOptions.dataPath.c_str(),
                 ec.message().c_str());
    return 1;
  }
  if (options.seed) engine::Random::InitState(*options.seed);

  // Everything the game remembers lives in this one store.
  auto store = engine::SettingsStore::Open(std::filesystem::path(engineOptions.dataPath) / "settings.sqlite");
  engine::Prefs::Use(store.get());

  engine::Engine engine(engineOptions);
  engine.RegisterScene("Boot", 0, [] { engine::GameObject::Create("Boot"); });
  engine.LoadSceneNow("Boot");
  engine::Log::Info("cooravel started in " + engineOptions.dataPath);
  if (options.driver) {
    Driver driver(engine);
    driver.Serve(std::cin, std::cout);
  } else if (options.frames > 0) {
    engine.RunFrames(static_cast<int>(options.frames));
  } else if (options.headless) {
    engine::Log::Warning("headless without --frames: nothing to run yet, stopping");
  }
  engine::Prefs::Use(nullptr);
  return 0;
}
