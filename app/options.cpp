/*
 * Turns the argument list into an options record plus an error text, and holds the start-up
 * helpers beside it: help text, data folder, terminal log level. Parsing goes left to right and
 * stops at the first bad argument; flags are checked against each other only once the whole list
 * is in. Problems go back to the caller as text. The record may be half filled when an error is
 * set, so look at the error before using it.
 */
#include "app/options.h"

#include "app/player_model.h"
#include "engine/core/float_text.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <type_traits>

namespace {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if constexpr (std::is_floating_point_v<T>) {
    return engine::ParseDoubleText(text, out);
  } else {
    // The whole text has to be the number: from_chars stops at the first character it cannot use,
    // so "12ab" leaves ptr short of the end and fails. Empty text, a leading plus or space, and a
    // value too big for T fail as well.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
  }
}

// One indented line a player the bot can play as.
std::string PlayerLines() {
  std::string lines;
  for (const PlayerSkill& skill : PlayerSkills()) {
    // The default mark goes by name, so "perfect" has to match the initial value of
    // AppOptions::player.
    lines += "                         " + DescribePlayerSkill(skill) +
             (skill.name == "perfect" ? " (default)\n" : "\n");
  }
  return lines;
}

}  // namespace

// The player list is built from PlayerSkills(), but the flags, ranges and defaults are written by
// hand and have to follow ParseAppOptions.
std::string AppUsage() {
  return "usage: cooravel [options]\n"
         "  --data-dir DIR       where stored settings, photos and screenshots live\n"
         "  --config FILE        settings file (JSON); see docs/config.md\n"
         "  --headless           no window and no sound device (no sound is even made)\n"
         "  --audio              with --headless: make the sounds and play them on the sound device\n"
         "  --driver             with --headless: automation over JSON lines (docs/driver.md)\n"
         "  --frames N           stop after N frames\n"
         "  --fixed-dt SECONDS   every frame lasts exactly this long (repeatable runs)\n"
         "  --seed N             seed the shared random generator; the clock then follows the frames\n"
         "  --screenshot FILE    render one picture headless to a PNG and exit\n"
         "  --size WxH           picture or window size in pixels (default 1080x1920 headless, 540x960 "
         "window)\n"
         "  --after SECONDS      game seconds to run before the picture\n"
         "  --panel NAME         open a panel first (start, levels, skins, settings, modes, daily)\n"
         "  --level N            play level index N first\n"
         "  --autoplay LEVELS    with --headless: a bot plays the levels (e.g. 0-19,25) and reports;\n"
         "                       \"feeding\" plays one feeding game to game over\n"
         "  --player KIND        with --autoplay LEVELS: how fast the bot's hand is (the players of\n"
         "                       content/levels/README.md):\n" +
         PlayerLines() +
         "  --report FILE        where --autoplay writes its report (default: standard output)\n"
         "  --record FILE        write every input to a replay file (with the seed, clock and frame time)\n"
         "  --replay FILE        play a replay file back headless and exit\n"
         "  --verbose            show info lines on the terminal (also COORAVEL_LOG=info); by default\n"
         "                       only warnings and errors show\n"
         "  --help               this text\n";
}

bool MakeDataFolder(const std::string& path, std::string& error) {
  std::error_code ec;
  const std::filesystem::path folder(path);
  // A folder that is already there is accepted as it is, its mode included.
  if (std::filesystem::is_directory(folder, ec)) return true;
  // A folder that does not exist yet is the usual case, not an error: is_directory() reports it
  // as one, and a name with no parent ("newdir") would otherwise keep that error to the end.
  ec.clear();
  // For "a/b/c" this makes a and b with ordinary permissions; only c gets its mode from the mkdir
  // below.
  if (folder.has_parent_path() && !folder.parent_path().empty()) {
    std::filesystem::create_directories(folder.parent_path(), ec);
  }
  // mkdir's mode only loses bits to the umask, so the folder is never more open than 0700.
  if (!ec && ::mkdir(path.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
    ec = std::error_code(errno, std::generic_category());
  }
  // mkdir's "exists" may be a file of that name.
  if (!ec && !std::filesystem::is_directory(folder, ec) && !ec) {
    ec = std::make_error_code(std::errc::not_a_directory);
  }
  if (ec) {
    error = "cannot create the data folder " + path + ": " + ec.message();
    return false;
  }
  return true;
}

ParseResult ParseAppOptions(const std::vector<std::string>& args) {
  ParseResult r;
  AppOptions& o = r.options;
  // Every element is read as a flag or as the value of one, so args must not start with the
  // program's name. A flag given twice keeps its last value.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    // Takes the next argument, whatever it looks like, and moves i past it so that the loop does
    // not read it as a flag. That lets "--seed -5" through.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = flag + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--verbose") {
      o.verbose = true;
    } else if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--audio") {
      o.audio = true;
    } else if (flag == "--driver") {
      o.driver = true;
    } else if (flag == "--data-dir") {
      if (!value(o.dataDir)) return r;
    } else if (flag == "--screenshot") {
      if (!value(o.screenshotFile)) return r;
    } else if (flag == "--size") {
      if (!value(v)) return r;
      // "540x960" splits at index 3 into 540 and 960. The tests run left to right, so a missing x
      // ends them before substr is reached; a second x stays in the height text and makes it fail.
      const size_t x = v.find('x');
      if (x == std::string::npos || !ParseNumber(std::string_view(v).substr(0, x), o.width) ||
          !ParseNumber(std::string_view(v).substr(x + 1), o.height) || o.width < 16 || o.height < 16 ||
          o.width > 8192 || o.height > 8192) {
        r.error = "--size takes WIDTHxHEIGHT in pixels (16 to 8192), not '" + v + "'";
        return r;
      }
    } else if (flag == "--after") {
      if (!value(v)) return r;
      // Written as a negated range so that a NaN, for which both comparisons are false, is refused
      // too.
      if (!ParseNumber(v, o.after) || !(o.after >= 0 && o.after <= 3600)) {
        r.error = "--after takes seconds between 0 and 3600, not '" + v + "'";
        return r;
      }
    } else if (flag == "--panel") {
      if (!value(o.panel)) return r;
    } else if (flag == "--level") {
      if (!value(v)) return r;
      // Negative numbers are refused because -1 stands for no level given.
      if (!ParseNumber(v, o.level) || o.level < 0 || o.level > 259) {
        r.error = "--level takes a level index from 0 to 259, not '" + v + "'";
        return r;
      }
    } else if (flag == "--autoplay") {
      if (!value(o.autoplay)) return r;
    } else if (flag == "--player") {
      if (!value(o.player)) return r;
      if (!FindPlayerSkill(o.player)) {
        r.error = "--player takes perfect, good or casual, not '" + o.player + "'";
        return r;
      }
    } else if (flag == "--report") {
      if (!value(o.reportFile)) return r;
    } else if (flag == "--record") {
      if (!value(o.recordFile)) return r;
    } else if (flag == "--replay") {
      if (!value(o.replayFile)) return r;
    } else if (flag == "--config") {
      if (!value(o.configFile)) return r;
    } else if (flag == "--frames") {
      if (!value(v)) return r;
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        r.error = "--frames takes a whole number of frames, not '" + v + "'";
        return r;
      }
    } else if (flag == "--fixed-dt") {
      if (!value(v)) return r;
      // Zero is refused because in the options it stands for real time; exactly 1 is allowed.
      if (!ParseNumber(v, o.fixedDt) || !(o.fixedDt > 0 && o.fixedDt <= 1)) {
        r.error = "--fixed-dt takes seconds between 0 and 1, not '" + v + "'";
        return r;
      }
    } else if (flag == "--seed") {
      if (!value(v)) return r;
      // Parsed into a local first, so that o.seed stays empty until a number was read and "no
      // seed" differs from seed 0.
      int32_t seed = 0;
      if (!ParseNumber(v, seed)) {
        r.error = "--seed takes a 32-bit whole number, not '" + v + "'";
        return r;
      }
      o.seed = seed;
    } else {
      r.error = "unknown option '" + flag + "'";
      return r;
    }
  }
  // These checks wait for the full list because flags may come in any order. Their own order
  // counts: --driver is tested before --screenshot switches headless on, --autoplay after it. When
  // several fail, the last message is kept.
  if (o.driver && !o.headless) r.error = "--driver needs --headless";
  if (!o.panel.empty() && o.level >= 0) r.error = "--panel and --level cannot be used together";
  if (!o.screenshotFile.empty()) o.headless = true;
  if (!o.autoplay.empty() && !o.headless) r.error = "--autoplay needs --headless";
  // The default cannot be told from a given value, so "--player perfect" passes without
  // --autoplay.
  if (o.player != "perfect" && (o.autoplay.empty() || o.autoplay == "feeding"))
    r.error = "--player needs --autoplay with a level list";
  if (!o.recordFile.empty() && !o.replayFile.empty())
    r.error = "--record and --replay cannot be used together";
  return r;
}

engine::LogLevel TerminalLogLevel(const AppOptions& options, const char* env, std::string& error) {
  // Wins before the variable is looked at, so a bad value there goes unreported with --verbose.
  if (options.verbose) return engine::LogLevel::Info;
  if (env == nullptr || *env == '\0') return engine::LogLevel::Warning;
  if (const std::optional<engine::LogLevel> level = engine::Log::ParseLevel(env)) return *level;
  error = std::string("COORAVEL_LOG takes info, warning or error, not '") + env + "'";
  return engine::LogLevel::Warning;
}
