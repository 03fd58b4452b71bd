/*
 * Pins down how JSON text becomes a configuration: defaults for what is left out, overrides for
 * what is given, and an exact message for what is refused. ParseConfig returns either a config or
 * an error, with its second argument put before the message; LoadConfig does the same for a file,
 * using its path. The tests for default paths set environment variables before asking for a
 * configuration, because the certificate path is built from them. Those variables stay set for the
 * rest of the process.
 */
#include "engine/config/config.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

TEST(Config, EmptyObjectGivesTheDefaults) {
  // Set before parsing, since the expected bundle path starts with this folder. The final 1
  // replaces a value inherited from the caller's environment.
  setenv("XDG_DATA_HOME", "/data/home", 1);
  const auto r = engine::ParseConfig("{}");
  // An ASSERT, because the next line dereferences the optional, which is undefined when parsing
  // failed.
  ASSERT_TRUE(r.config.has_value()) << r.error;
  const engine::Config& c = *r.config;
  EXPECT_EQ(c.identityServer, "https://127.0.0.1:8443");
  EXPECT_EQ(c.recordServer, "https://127.0.0.1:8443");
  EXPECT_EQ(c.timeServer, "https://127.0.0.1:8443");
  EXPECT_EQ(c.switchServer, "https://127.0.0.1:8443");
  EXPECT_EQ(c.caBundle, "/data/home/cooravel/certs/ca.pem");
  EXPECT_EQ(c.font, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  // For the keys and identifiers only the lengths are pinned, so their values can change without
  // touching this test.
  EXPECT_EQ(c.buildId.size(), 32u);
  EXPECT_EQ(c.adAppKey.size(), 32u);
  EXPECT_EQ(c.gameServiceIds.size(), 13u);
  EXPECT_EQ(c.gameServiceIds.count("leaderboardIDFeeding"), 1u);
  for (const auto& [name, id] : c.gameServiceIds) EXPECT_EQ(id.size(), 18u) << name;
}

TEST(Config, DataFolderFallsBackToHome) {
  // Must be removed, not just left alone: an earlier test or the caller's shell may have set it,
  // and it takes precedence over HOME.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(engine::DefaultConfig().caBundle, "/home/p/.local/share/cooravel/certs/ca.pem");
}

TEST(Config, GivenKeysOverrideAndOthersKeepDefaults) {
  // Mixes the kinds of override: a plain string, hexadecimal in mixed case that must be kept as
  // written, an empty string that is allowed for this key, and a nested object.
  const auto r = engine::ParseConfig(R"({
    "time_server": "https://time.example:9000",
    "build_id": "ABCDEF0123456789abcdef0123456789",
    "ca_bundle": "",
    "game_service_ids": {"leaderboardIDStars": "XYZ"}
  })");
  ASSERT_TRUE(r.config.has_value()) << r.error;
  EXPECT_EQ(r.config->timeServer, "https://time.example:9000");
  EXPECT_EQ(r.config->identityServer, "https://127.0.0.1:8443");
  EXPECT_EQ(r.config->buildId, "ABCDEF0123456789abcdef0123456789");
  EXPECT_EQ(r.config->caBundle, "");  // empty: the system's trust store
  // The nested object is merged entry by entry: one identifier is replaced and the others keep
  // their defaults. A three-character value is accepted, so the default length of 18 is not
  // enforced.
  EXPECT_EQ(r.config->gameServiceIds.at("leaderboardIDStars"), "XYZ");
  EXPECT_EQ(r.config->gameServiceIds.at("leaderboardIDFeeding"),
            engine::DefaultConfig().gameServiceIds.at("leaderboardIDFeeding"));
}

TEST(Config, RefusedFilesNameTheKeyAndTheReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The messages are compared whole, so a change of wording must be made here too. The two long
  // build_id values probe separate rules: the first has 31 characters, the second has 32 but ends
  // in g, which is not hexadecimal. The upper-case HTTP entry shows that the scheme is matched
  // without regard to case.
  const Case cases[] = {
      {R"({"identity_servr": "x"})", "cfg: unknown key \"identity_servr\""},
      {R"({"identity_server": 5})", "cfg: key \"identity_server\" must be a string, not number"},
      {R"({"time_server": ""})", "cfg: key \"time_server\" must not be empty"},
      {R"({"font": ["a"]})", "cfg: key \"font\" must be a string, not array"},
      {R"({"build_id": "0123456789abcdef0123456789abcde"})",
       "cfg: key \"build_id\" must be 32 hexadecimal characters"},
      {R"({"build_id": "0123456789abcdef0123456789abcdeg"})",
       "cfg: key \"build_id\" must be 32 hexadecimal characters"},
      {R"({"build_id": 12})", "cfg: key \"build_id\" must be a string, not number"},
      {R"({"ad_app_key": "short"})", "cfg: key \"ad_app_key\" must be 32 hexadecimal characters"},
      {R"({"game_service_ids": "x"})",
       "cfg: key \"game_service_ids\" must be an object of strings, not string"},
      {R"({"game_service_ids": {"nope": "x"}})",
       "cfg: key \"game_service_ids\" has no identifier named \"nope\""},
      {R"({"game_service_ids": {"leaderboardIDStars": 1}})",
       "cfg: key \"game_service_ids\" \"leaderboardIDStars\" must be a string, not number"},
      {R"([1, 2])", "cfg: must be a JSON object, not array"},
      {R"({"font": )", "cfg: not valid JSON"},
      {R"({"identity_server": "http://id.example.com"})",
       "cfg: key \"identity_server\" must use https:// for a host other than this machine (identity data "
       "would travel in clear)"},
      {R"({"record_server": "HTTP://10.0.0.1:80/x"})",
       "cfg: key \"record_server\" must use https:// for a host other than this machine (identity data "
       "would travel in clear)"},
      // User information before the host does not make a foreign host local.
      {R"({"identity_server": "http://127.0.0.1@evil.example/"})",
       "cfg: key \"identity_server\" must use https:// for a host other than this machine (identity data "
       "would travel in clear)"},
      {R"({"identity_server": "http://127.0.0.1.evil.example/"})",
       "cfg: key \"identity_server\" must use https:// for a host other than this machine (identity data "
       "would travel in clear)"},
  };
  for (const auto& c : cases) {
    const auto r = engine::ParseConfig(c.text, "cfg");
    // Both halves matter: a refused text must yield no config at all, not a partly filled one
    // beside an error.
    EXPECT_FALSE(r.config.has_value()) << c.text;
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(Config, PlainHttpIsAllowedOnlyToThisMachine) {
  // Covers the forms of a local host: another address in the 127 block, the name, bracketed IPv6,
  // and user information before a loopback address. The https entry shows that a foreign host is
  // fine once encrypted.
  for (const char* address : {"http://127.0.0.1:8080", "http://127.1.2.3/x", "http://localhost:1",
                              "http://[::1]:9000/", "https://id.example.com", "http://user@127.0.0.1:5"}) {
    // The address goes into both keys because the rule covers both servers; a failure on either
    // one refuses the text.
    const std::string text =
        std::string(R"({"identity_server": ")") + address + R"(", "record_server": ")" + address + R"("})";
    const auto r = engine::ParseConfig(text, "cfg");
    ASSERT_TRUE(r.config.has_value()) << address << ": " << r.error;
    EXPECT_EQ(r.config->identityServer, address);
  }
  // Only identity data is held to this: the time may come from anywhere.
  EXPECT_TRUE(engine::ParseConfig(R"({"time_server": "http://time.example.com"})").config.has_value());
}

TEST(Config, AFileNamesItsServersOnlyWhenItGivesOne) {
  struct Case {
    const char* text;
    bool named;
  };
  // What counts is that a server key is present, not that its value differs from the default.
  // Other keys, such as the font, leave the flag false.
  const Case cases[] = {
      {"{}", false},
      {R"({"font": "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "ca_bundle": ""})", false},
      // Naming the loopback default is naming it: services run by hand there are the ones meant.
      {R"({"identity_server": "https://127.0.0.1:8443"})", true},
      {R"({"switch_server": "https://switch.example"})", true},
      {R"({"time_server": "https://time.example"})", true},
      {R"({"record_server": "https://record.example"})", true},
  };
  for (const Case& c : cases) {
    const auto r = engine::ParseConfig(c.text, "cfg");
    ASSERT_TRUE(r.config.has_value()) << c.text << ": " << r.error;
    EXPECT_EQ(r.config->serversNamed, c.named) << c.text;
  }
  EXPECT_FALSE(engine::DefaultConfig().serversNamed);
}

TEST(Config, RequestTimeoutIsSecondsUpToFiveMinutes) {
  EXPECT_EQ(engine::DefaultConfig().requestTimeout, 30);
  const auto r = engine::ParseConfig(R"({"request_timeout_s": 0.5})", "cfg");
  ASSERT_TRUE(r.config.has_value()) << r.error;
  // Exact comparison is fine here, as 0.5 has an exact binary form.
  EXPECT_EQ(r.config->requestTimeout, 0.5);
  // Zero is outside the range, and 301 is just past the upper limit of 300 that the message
  // states.
  for (const char* bad :
       {R"({"request_timeout_s": 0})", R"({"request_timeout_s": -1})", R"({"request_timeout_s": 301})"}) {
    const auto refused = engine::ParseConfig(bad, "cfg");
    EXPECT_FALSE(refused.config.has_value()) << bad;
    EXPECT_EQ(refused.error, "cfg: key \"request_timeout_s\" must be more than 0 and at most 300 seconds");
  }
  EXPECT_EQ(engine::ParseConfig(R"({"request_timeout_s": "5"})", "cfg").error,
            "cfg: key \"request_timeout_s\" must be a number of seconds, not string");
}

TEST(Config, TheWholeFileIsReadPastANulByte) {
  // The explicit length keeps what follows the NUL: 2 + 1 + 7 = 10 bytes. Without it the string
  // would end at the NUL and be a valid empty object, and the test would prove nothing.
  const std::string text("{}\0garbage", 10);
  const auto r = engine::ParseConfig(text, "cfg");
  EXPECT_FALSE(r.config.has_value());
  EXPECT_EQ(r.error, "cfg: contains a NUL byte");
}

TEST(Config, AFontFileMustBeAFont) {
  // An empty string means the font was accepted. This line needs the default font to be installed
  // on the machine running the test.
  EXPECT_EQ(engine::CheckFontFile(engine::DefaultConfig().font), "");
  EXPECT_EQ(engine::CheckFontFile("/nonexistent/font.ttf"), "cannot open '/nonexistent/font.ttf'");
  // This file exists and opens, so the check gets past the "cannot open" case and has to judge the
  // contents; the .ttf ending must not be enough.
  const std::string notAFont = ::testing::TempDir() + "/not-a-font.ttf";
  FILE* f = std::fopen(notAFont.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("{}", f);
  // Closing flushes the buffered text, so the check reads the two characters and not an empty
  // file.
  std::fclose(f);
  EXPECT_EQ(engine::CheckFontFile(notAFont), "'" + notAFont + "' is not a TrueType or OpenType font");
}

TEST(Config, UnreadableFileIsAnErrorNotTheDefaults) {
  // A path given but unreadable must not silently turn into the defaults, or a mistyped path would
  // go unnoticed.
  const auto r = engine::LoadConfig("/nonexistent/cooravel.json");
  EXPECT_FALSE(r.config.has_value());
  EXPECT_EQ(r.error, "/nonexistent/cooravel.json: cannot be read");
}

}  // namespace
