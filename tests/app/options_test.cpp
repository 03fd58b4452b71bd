/*
 * Checks how command-line arguments turn into app options, which log level the terminal gets, and
 * how the data folder is made. ParseAppOptions returns the options and an error text together, and
 * an empty text means success. TerminalLogLevel and MakeDataFolder instead write their message
 * into a string the caller passes in. Rules with many inputs are kept as tables of cases, so a new
 * rule is usually one more row. The last test works on the disk and moves the process's working
 * folder while it runs.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

TEST(AppOptions, ParsesEveryFlag) {
  // The value after --seed starts with a dash and must still be read as that flag's value, not as
  // another option.
  const ParseResult r = ParseAppOptions({"--data-dir", "/tmp/x", "--config", "c.json", "--headless",
                                         "--frames", "120", "--fixed-dt", "0.016", "--seed", "-7"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(r.options.configFile, "c.json");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.frames, 120);
  EXPECT_DOUBLE_EQ(r.options.fixedDt, 0.016);
  // The seed is optional, so its presence is asserted before the dereference below.
  ASSERT_TRUE(r.options.seed.has_value());
  EXPECT_EQ(*r.options.seed, -7);
}

TEST(AppOptions, TheTerminalShowsWarningsUnlessVerboseOrCooravelLogSaysOtherwise) {
  using engine::LogLevel;
  struct Case {
    bool verbose;
    const char* env;
    LogLevel level;
    const char* error;
  };
  // An empty variable counts as unset. Matching is case-sensitive: 'INFO' leaves a message and the
  // level stays at Warning. With --verbose, the value "error" still gives Info.
  const Case cases[] = {
      {false, nullptr, LogLevel::Warning, ""},
      {false, "", LogLevel::Warning, ""},
      {true, nullptr, LogLevel::Info, ""},
      {false, "info", LogLevel::Info, ""},
      {false, "error", LogLevel::Error, ""},
      {true, "error", LogLevel::Info, ""},  // the flag is the nearer wish
      {false, "INFO", LogLevel::Warning, "COORAVEL_LOG takes info, warning or error, not 'INFO'"},
      {false, "debug", LogLevel::Warning, "COORAVEL_LOG takes info, warning or error, not 'debug'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.env ? c.env : "(unset)");
    AppOptions o;
    o.verbose = c.verbose;
    // A fresh string for each case keeps one row's message from showing up in the next.
    std::string error;
    EXPECT_EQ(TerminalLogLevel(o, c.env, error), c.level);
    EXPECT_EQ(error, c.error);
  }
  EXPECT_TRUE(ParseAppOptions({"--verbose"}).options.verbose);
}

// Messages are compared whole, so changing their wording means changing this table too.
TEST(AppOptions, BadFlagsSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // Some rows sit just past a limit: level 260 follows the last index, 259, and 10x10 is well
  // formed but below 16 pixels. The 'expert' row passes a valid --headless and --autoplay, so that
  // only the name can be refused.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "--frames takes a whole number of frames, not 'ten'"},
      {{"--frames", "-1"}, "--frames takes a whole number of frames, not '-1'"},
      {{"--fixed-dt", "0"}, "--fixed-dt takes seconds between 0 and 1, not '0'"},
      {{"--fixed-dt", "abc"}, "--fixed-dt takes seconds between 0 and 1, not 'abc'"},
      {{"--seed", "99999999999"}, "--seed takes a 32-bit whole number, not '99999999999'"},
      {{"--size", "100"}, "--size takes WIDTHxHEIGHT in pixels (16 to 8192), not '100'"},
      {{"--size", "10x10"}, "--size takes WIDTHxHEIGHT in pixels (16 to 8192), not '10x10'"},
      {{"--level", "260"}, "--level takes a level index from 0 to 259, not '260'"},
      {{"--after", "-1"}, "--after takes seconds between 0 and 3600, not '-1'"},
      {{"--panel", "levels", "--level", "3"}, "--panel and --level cannot be used together"},
      {{"--driver"}, "--driver needs --headless"},
      {{"--record", "a", "--replay", "b"}, "--record and --replay cannot be used together"},
      {{"--headless", "--autoplay", "0-3", "--player", "expert"},
       "--player takes perfect, good or casual, not 'expert'"},
      {{"--headless", "--player", "good"}, "--player needs --autoplay with a level list"},
      {{"--headless", "--autoplay", "feeding", "--player", "casual"},
       "--player needs --autoplay with a level list"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseAppOptions(c.args).error, c.error);
}

TEST(AppOptions, TheBotsPlayerIsPerfectUnlessNamed) {
  EXPECT_EQ(ParseAppOptions({"--headless", "--autoplay", "0-3"}).options.player, "perfect");
  for (const char* kind : {"perfect", "good", "casual"}) {
    const ParseResult r = ParseAppOptions({"--headless", "--autoplay", "0-3", "--player", kind});
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.options.player, kind);
  }
}

TEST(AppOptions, ScreenshotImpliesHeadlessAndReadsItsSize) {
  // No --headless is passed here; --screenshot alone must switch it on.
  const ParseResult r = ParseAppOptions({"--screenshot", "a.png", "--size", "720x1600", "--after", "1.5"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.width, 720);
  EXPECT_EQ(r.options.height, 1600);
  EXPECT_DOUBLE_EQ(r.options.after, 1.5);
}

}  // namespace

namespace {

TEST(AppOptions, DataFolderIsMadeWhateverThePathLooksLike) {
  std::string pattern = (std::filesystem::temp_directory_path() / "cooravel-datadir-XXXXXX").string();
  // mkdtemp replaces the X's inside the buffer it is given, so the root path is taken from the
  // string only after this call.
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path root = pattern;
  const std::filesystem::path before = std::filesystem::current_path();
  // Relative paths are taken from the working folder, as a player typing --data-dir gives them.
  std::filesystem::current_path(root);
  std::filesystem::create_directory("existing");
  // Covers a new folder, missing parents, a folder that already exists (which must count as
  // success), a leading dot and an absolute path.
  const std::string cases[] = {"newdir", "nested/deeper/dir", "existing", "./dotted",
                               (root / "absolute/new").string()};
  for (const std::string& path : cases) {
    std::string error;
    EXPECT_TRUE(MakeDataFolder(path, error)) << path << ": " << error;
    EXPECT_TRUE(std::filesystem::is_directory(path)) << path;
  }
  struct stat made {};
  ASSERT_EQ(::stat("newdir", &made), 0);
  // 0077 selects the group and other bits: mode 0700 leaves 0 and passes, while 0755 leaves 0055
  // and fails. Only newdir is checked.
  EXPECT_EQ(made.st_mode & 0077, 0u) << "the data folder is the player's own";
  // A file where the folder should be is still refused with a message.
  {
    std::FILE* f = std::fopen("plainfile", "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  std::string error;
  EXPECT_FALSE(MakeDataFolder("plainfile", error));
  EXPECT_NE(error.find("cannot create the data folder plainfile"), std::string::npos) << error;
  // The working folder is put back before the root is removed, so the process is not left standing
  // in a deleted folder.
  std::filesystem::current_path(before);
  std::filesystem::remove_all(root);
}

}  // namespace
