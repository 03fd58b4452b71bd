#pragma once
// Command-line options of the game executable, parsed without side effects so
// that tests can check every flag and every error message.

#include "engine/core/log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
  std::string dataDir;     // empty: $XDG_DATA_HOME/cooravel or ~/.local/share/cooravel
  std::string configFile;  // empty: built-in defaults
  bool headless = false;
  bool audio = false;  // --audio: sound on the device even headless
  int64_t frames = 0;  // 0: run until quit
  double fixedDt = 0;  // 0: real time
  std::optional<int32_t> seed;
  bool driver = false;             // answer JSON lines on standard input (needs --headless)
  std::string recordFile;          // write every input to this replay file
  std::string replayFile;          // play this replay back headless
  std::string screenshotFile;      // render one picture headless and exit
  int width = 0, height = 0;       // --size; 0: the default for the mode
  double after = 0;                // seconds of game time before the screenshot
  std::string panel;               // open this panel before the screenshot
  int level = -1;                  // play this level index before the screenshot
  std::string autoplay;            // level list for the bot, e.g. "0-19"
  std::string reportFile;          // where the bot writes its report
  std::string player = "perfect";  // how fast the bot's hand is (app/player_model.h)
  bool help = false;
  bool verbose = false;  // info lines on the terminal too, not only warnings and errors
};

struct ParseResult {
  AppOptions options;
  std::string error;  // empty when the command line was good
};

ParseResult ParseAppOptions(const std::vector<std::string>& args);
std::string AppUsage();
// Makes the data folder, and any parent missing, when it does not exist yet. The folder itself
// is made 0700: it holds the player's identity and progress. False with the reason on failure.
bool MakeDataFolder(const std::string& path, std::string& error);
// The lowest level of log line the terminal shows: info with --verbose, else what
// COORAVEL_LOG names (`env`, null when unset), else warnings and errors. A value it
// does not know leaves the default, with the reason in `error`.
engine::LogLevel TerminalLogLevel(const AppOptions& options, const char* env, std::string& error);
