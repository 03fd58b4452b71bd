// The game executable: parses the command line, opens the stored settings in the
// data folder, registers the game's scenes and runs the main loop.

#include "app/autoplay.h"
#include "app/driver.h"
#include "app/feeding_autoplay.h"
#include "app/game_driver.h"
#if !defined(__EMSCRIPTEN__)
#include "app/local_services.h"
#endif
#include "app/options.h"
#if defined(__EMSCRIPTEN__)
#include "app/page_driver.h"
#endif
#include "app/replay.h"
#include "content/scenes/game_content.h"
#include "content/scenes/game_resources.h"
#include "content/scenes/identity_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/config/config.h"
#include "engine/core/clock.h"
#include "engine/core/content_root.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/host/host.h"
#include "engine/host/simulated_host.h"
#include "engine/present/picture_renderer.h"
#include "engine/present/screenshot.h"
#include "engine/present/sdl_log.h"
#include "engine/present/sdl_platform.h"
#include "engine/present/window_place.h"
#include "engine/render/canvas.h"
#include "engine/store/prefs.h"
#include "engine/store/settings_store.h"
#include "engine/ui/pointer_dispatcher.h"
#include "frame/main_manager.h"
#include "frame/saved_state.h"
#include "level/gameplay.h"
#include "publisher/services.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "cooravel: %s\n", message.c_str());
  return 1;
}

// Runs the scene's first frame and opens a panel of "Scene1" by its short name.
bool OpenPanel(engine::Engine& engine, const std::string& name) {
  const std::pair<const char*, void (Gameplay::*)()> panels[] = {{"levels", &Gameplay::OpenLevels},
                                                                 {"skins", &Gameplay::OpenSkins},
                                                                 {"settings", &Gameplay::OpenSettings},
                                                                 {"modes", &Gameplay::OpenModes},
                                                                 {"daily", &Gameplay::OpenDailyBonus}};
  if (name == "start") return true;
  if (name == "feeding") {
    if (MainManager* main = MainManager::GetInstance()) main->Restart(RT_Feeding);
    engine.Step();
    return true;
  }
  for (const auto& [panel, open] : panels) {
    if (name != panel) continue;
    engine.Step();
    if (Gameplay* g = Gameplay::Instance()) (g->*open)();
    return true;
  }
  return false;
}

// A bot's report goes to standard output, or to `file` when one is given; false if it cannot
// be written there.
bool WriteReport(const std::string& report, const std::string& file) {
  FILE* f = file.empty() ? stdout : std::fopen(file.c_str(), "w");
  if (!f) return false;
  std::fputs(report.c_str(), f);
  if (f != stdout) std::fclose(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const ParseResult parsed = ParseAppOptions(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "cooravel: %s\n%s", parsed.error.c_str(), AppUsage().c_str());
    return 2;
  }
  AppOptions options = parsed.options;
  if (options.help) {
    std::fputs(AppUsage().c_str(), stdout);
    return 0;
  }
  // A player sees warnings and errors; info lines are for whoever asks for them.
  std::string logError;
  engine::Log::SetThreshold(TerminalLogLevel(options, std::getenv("COORAVEL_LOG"), logError));
  if (!logError.empty())
    std::fprintf(stderr, "cooravel: %s; showing warnings and errors\n", logError.c_str());
  engine::ForwardSdlLog();

  // Server addresses, the trust store and fixed identifiers; a bad file stops the game.
  engine::Config config = engine::DefaultConfig();
  if (!options.configFile.empty()) {
    engine::ConfigResult loaded = engine::LoadConfig(options.configFile);
    if (!loaded.config) {
      std::fprintf(stderr, "cooravel: %s\n", loaded.error.c_str());
      return 2;
    }
    config = std::move(*loaded.config);
  }
  // The font is checked now: a missing one would otherwise only show as empty labels.
  if (const std::string why = engine::CheckFontFile(config.font); !why.empty()) {
    const std::string source = options.configFile.empty() ? "settings" : options.configFile;
    std::fprintf(stderr, "cooravel: %s: key \"font\" %s\n", source.c_str(), why.c_str());
    return 2;
  }
  engine::SetDefaultFontPath(config.font);
  engine::SetPicturesByDefault(config.pictures);

  // A replay brings its own seed, clock and frame time; a recording fixes them.
  std::optional<ReplayPlayer> replay;
  ReplayHeader header;
  if (!options.replayFile.empty()) {
    std::string error;
    replay = ReplayPlayer::Load(options.replayFile, error);
    if (!replay) {
      std::fprintf(stderr, "cooravel: %s\n", error.c_str());
      return 2;
    }
    header = replay->header();
    options.headless = true;
    options.fixedDt = header.fixedDt;
    options.seed = header.seed;
  } else if (!options.recordFile.empty()) {
    if (options.fixedDt <= 0) options.fixedDt = 1.0 / 60;
    header.fixedDt = options.fixedDt;
    header.seed =
        options.seed.value_or(static_cast<int32_t>(engine::SystemClock().UnixSeconds() & 0x7fffffff));
    header.clockStart = engine::SystemClock().UnixSeconds();
    options.seed = header.seed;
  }

  engine::EngineOptions engineOptions;
  engineOptions.fixedDeltaTime = options.fixedDt;
  engineOptions.dataPath = options.dataDir.empty() ? engine::DefaultDataDir() : options.dataDir;
  // Headless, the picture's size stands for the window; the game's screen is its play area.
  const int pictureWidth = options.width > 0 ? options.width : 1080;
  const int pictureHeight = options.height > 0 ? options.height : 1920;
  const engine::PlayArea headlessArea =
      engine::FitPlayArea(pictureWidth, pictureHeight, GameCanvasDef().maxAspect);
  if (options.headless) {
    engineOptions.screenWidth = headlessArea.width;
    engineOptions.screenHeight = headlessArea.height;
  }
  if (std::string error; !MakeDataFolder(engineOptions.dataPath, error)) return Fail(error);
  if (options.seed) engine::Random::InitState(*options.seed);

  // Players start at the identity check; the developer tools (a chosen level or
  // panel, the bot) go straight to the level scene.
  const bool direct = options.level >= 0 || !options.panel.empty() || !options.autoplay.empty();
#if !defined(__EMSCRIPTEN__)
  // A player whose settings name no server gets the game's own services on loopback, so that a
  // freshly installed game can be played at once. Tools that never ask a server (a chosen level
  // or panel, the bot, a replay, a screenshot) start none.
  std::unique_ptr<LocalServices> localServices;
  bool noServer = false;
  if (!config.serversNamed && !direct && !replay && options.screenshotFile.empty()) {
    std::string why = "no cooravel-services beside the game";
    const std::string program = LocalServices::FindProgram();
    if (!program.empty()) localServices = LocalServices::Start(program, engineOptions.dataPath, why);
    if (localServices) {
      for (std::string* server :
           {&config.identityServer, &config.recordServer, &config.timeServer, &config.switchServer}) {
        *server = localServices->baseUrl();
      }
      config.caBundle = localServices->caBundle();
      engine::Log::Info("local services at " + localServices->baseUrl() +
                        " (log: " + localServices->logFile() + ")");
    } else {
      noServer = true;
      engine::Log::Warning("no server is set and the game's own services did not start: " + why +
                           "; the identity check cannot pass (docs/config.md names the servers)");
    }
  }
#endif

  // Everything the game remembers lives in this one store.
  auto store = engine::SettingsStore::Open(std::filesystem::path(engineOptions.dataPath) / "settings.sqlite");
  engine::Prefs::Use(store.get());

  // Content outlives the engine, whose objects point into it.
  GameResources resources;
  if (!resources.errors().empty()) return Fail("the game content is damaged: " + resources.errors().front());

  engine::Engine engine(engineOptions);
  // The driver speaks in the picture's coordinates, as it does in a window's.
  if (options.headless)
    engine.SetScreenOrigin(headlessArea.x, pictureHeight - headlessArea.y - headlessArea.height);
  // Replays, recordings and every run given a --seed (the bot, the driver, a window, a
  // screenshot) run on a clock that moves with the frames, so layouts seeded from the
  // clock repeat; the wall clock would give a new layout each second.
  std::unique_ptr<FrameClock> frameClock;
  if (replay || !options.recordFile.empty()) {
    frameClock = std::make_unique<FrameClock>(engine, header.clockStart);
  } else if (options.seed) {
    frameClock = std::make_unique<FrameClock>(engine, int64_t{1700000000} + *options.seed);
  }
  if (frameClock) engine::Clock::Set(frameClock.get());
  std::unique_ptr<ReplayRecorder> recorder;
  if (!options.recordFile.empty()) {
    recorder = std::make_unique<ReplayRecorder>(engine, options.recordFile, header);
    if (!recorder->ok()) return Fail("cannot write the replay file " + options.recordFile);
  }

  // Sound: the sound card in a window (or headless with --audio), else silence: game time still
  // moves voices on.
  // A run that sends sound nowhere keeps its time with silent stand-ins and synthesises nothing;
  // otherwise the music is made on worker threads and joins in when it is ready.
  const bool silent = options.headless && !options.audio;
#if defined(__EMSCRIPTEN__)
  // Without threads the music would be made in the first frame that plays it (a fifth of a second
  // in a browser, the start screen's first frame); made now, it costs the loading cover instead.
  if (!silent) resources.sounds().MakeLongSoundsNow();
#endif
  engine::AudioSystem audio(engine, silent, [&resources, silent](std::string_view name) {
    return silent ? resources.sounds().GetSilent(name) : resources.sounds().GetSoon(name);
  });

  // Pointer events reach the interface's buttons and fields through this.
  engine::ui::PointerDispatcher pointer(engine);
  pointer.touchMode = options.headless;

  // The web client, polled once per frame, for the identity check and the other services.
  Services services(engine, std::move(config));
#if !defined(__EMSCRIPTEN__)
  services.SetNoServer(noServer);
#endif
  // The host the game runs inside: none on desktop, or the stand-in that answers like one.
  std::unique_ptr<engine::host::Host> host;
  if (services.config().host == "simulated") {
    host = std::make_unique<engine::host::SimulatedHost>(services.config().hostDelay);
  }
  engine::host::HostLink hostLink(engine, std::move(host));

  // Cameras that draw into pictures (the fire-run trail, the photo, the screenshot
  // key) go through this, in a window and headless alike. The bots show nothing to anyone
  // and read no picture, so their runs draw none (the fire run's trail is the most of it).
  std::optional<engine::PictureRenderer> pictures;
  if (options.autoplay.empty()) pictures.emplace(engine);
  RegisterGameContent(engine);
  if (!direct) {
    engine.LoadSceneNow(kIdentitySceneName);
  } else {
    if (options.level >= 0) {
      // As "continue" does: the level scene opens playing the stored level.
      saved::Set(saved::currentLevelNumber, options.level);
      if (MainManager* main = MainManager::GetInstance()) main->Restart(RT_Gameplay);
      engine.Step();
    } else {
      engine.LoadSceneNow("Scene1");
    }
    if (!options.panel.empty() && !OpenPanel(engine, options.panel)) {
      return Fail("unknown panel '" + options.panel +
                  "' (start, levels, skins, settings, modes, daily, feeding)");
    }
  }
  engine::Log::Info("cooravel started in " + engineOptions.dataPath);
  const std::string& installedContent = engine::InstalledContentDir();
  engine::Log::Info("content from " +
                    (installedContent.empty() ? std::string(COORAVEL_CONTENT_DIR) : installedContent));

  if (replay) {
    replay->Attach(engine);
    while (engine.frameCount() < replay->endFrame() && !engine.quitRequested()) engine.Step();
    replay->Detach();
    std::printf("replayed %llu frames\n", static_cast<unsigned long long>(engine.frameCount()));
  } else if (options.autoplay == "feeding") {
    if (options.fixedDt <= 0) engine.SetFixedDeltaTime(1.0 / 60);
    const FeedingAutoplayResult result = FeedingAutoplay(engine).Run();
    if (!WriteReport(FeedingAutoplay::Report(result), options.reportFile))
      return Fail("cannot write the report " + options.reportFile);
    if (!result.over) return 1;
  } else if (!options.autoplay.empty()) {
    std::string error;
    const std::vector<int> levels = ParseLevelList(options.autoplay, error);
    if (levels.empty()) return Fail(error);
    if (options.fixedDt <= 0) engine.SetFixedDeltaTime(1.0 / 60);
    const PlayerSkill player = *FindPlayerSkill(options.player);
    Autoplay bot(engine, player, options.seed.value_or(0));
    const auto results = bot.Run(levels);
    if (!WriteReport(Autoplay::Report(results, &player), options.reportFile))
      return Fail("cannot write the report " + options.reportFile);
    for (const auto& r : results) {
      if (!r.won) return 1;
    }
  } else if (options.driver) {
    // A driven run counts frames, not the wall clock, so scripts repeat exactly.
    if (options.fixedDt <= 0) engine.SetFixedDeltaTime(1.0 / 60);
    Driver driver(engine);
    AddGameOperations(driver, engine);
    driver.Serve(std::cin, std::cout);
  } else if (!options.screenshotFile.empty()) {
    const double dt = options.fixedDt > 0 ? options.fixedDt : 1.0 / 60;
    engine.SetFixedDeltaTime(dt);
    engine.RunFrames(1 + static_cast<int>(std::ceil(options.after / dt - 1e-9)));
    if (!engine::SaveScreenshot(engine, pictureWidth, pictureHeight, options.screenshotFile,
                                GameCanvasDef())) {
      return Fail("could not write the screenshot " + options.screenshotFile);
    }
  } else if (options.headless) {
    if (options.frames > 0) {
      engine.RunFrames(static_cast<int>(options.frames));
    } else {
      engine::Log::Warning("headless without --frames, --driver or --screenshot: nothing to do, stopping");
    }
  } else {
    engine::WindowDef window;
    // The window opens where the player left it, unless --size asks for a size.
    const std::string placeFile = (std::filesystem::path(engineOptions.dataPath) / "window.txt").string();
    const std::optional<engine::WindowPlace> stored = engine::LoadWindowPlace(placeFile);
    if (options.width > 0) {
      window.width = options.width;
      window.height = options.height;
    } else if (stored) {
      window.x = stored->x;
      window.y = stored->y;
      window.width = stored->width;
      window.height = stored->height;
      window.fullScreen = stored->fullScreen;
    } else {
      window.fitDisplay = true;  // a first run: the default size, made smaller on a short screen
    }
    auto platform = engine::SdlPlatform::Create(engine, window, GameCanvasDef());
    if (!platform) return Fail("no window could be opened (is there a display?); try --headless");
#if defined(__EMSCRIPTEN__)
    // The page's script drives the game with the same JSON lines as a script on desktop.
    ServeDriverToPage(engine);
#endif
    engine.Run(*platform, options.frames);
    engine::SaveWindowPlace(placeFile, platform->Place());
  }
  recorder.reset();
  // Closing the store as main returns copies the log into the file and syncs both: after a quit
  // everything saved is on the disk itself. Keys only set in memory (the time played, the levels
  // started) wait for the next write as always; writing them here would cost every start that
  // quits a few disk syncs.
  engine::Clock::Set(nullptr);
  engine::Prefs::Use(nullptr);
  return 0;
}
