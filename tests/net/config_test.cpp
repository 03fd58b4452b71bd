/*
 * Checks how JSON text becomes settings: keys that are given replace the defaults, and a single
 * bad key refuses the whole text with a message instead of a config. The default certificate path
 * depends on environment variables, which belong to the process and outlast the test that sets
 * them, so the tests that check that path set them up first.
 */
#include "engine/config/config.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(Config, EmptyObjectGivesTheDefaults) {
  setenv("XDG_DATA_HOME", "/data/home", 1);
  const auto r = engine::ParseConfig("{}");
  // Must be an ASSERT: the next line dereferences the optional, which would be undefined behaviour
  // if parsing had failed.
  ASSERT_TRUE(r.config.has_value()) << r.error;
  const engine::Config& c = *r.config;
  EXPECT_EQ(c.identityServer, "https://127.0.0.1:8443");
  EXPECT_EQ(c.recordServer, "https://127.0.0.1:8443");
  EXPECT_EQ(c.timeServer, "https://127.0.0.1:8443");
  EXPECT_EQ(c.switchServer, "https://127.0.0.1:8443");
  EXPECT_EQ(c.caBundle, "/data/home/cooravel/certs/ca.pem");
  EXPECT_EQ(c.font, "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
  EXPECT_EQ(c.buildId.size(), 32u);
  EXPECT_EQ(c.adAppKey.size(), 32u);
  EXPECT_EQ(c.gameServiceIds.size(), 13u);
  EXPECT_EQ(c.gameServiceIds.count("leaderboardIDFeeding"), 1u);
  for (const auto& [name, id] : c.gameServiceIds) EXPECT_EQ(id.size(), 18u) << name;
}

TEST(Config, DataFolderFallsBackToHome) {
  // The variable has to be removed, not just left alone, because an earlier test in the same
  // process may have set it and it would win over HOME.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/p", 1);
  EXPECT_EQ(engine::DefaultConfig().caBundle, "/home/p/.local/share/cooravel/certs/ca.pem");
}

TEST(Config, GivenKeysOverrideAndOthersKeepDefaults) {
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
  // The nested object is merged entry by entry: naming one identifier replaces that one and leaves
  // its neighbours at their defaults.
  EXPECT_EQ(r.config->gameServiceIds.at("leaderboardIDStars"), "XYZ");
  EXPECT_EQ(r.config->gameServiceIds.at("leaderboardIDFeeding"),
            engine::DefaultConfig().gameServiceIds.at("leaderboardIDFeeding"));
}

TEST(Config, RefusedFilesNameTheKeyAndTheReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The two build_id strings fail for different reasons: the first has 31 valid digits, the second
  // has 32 characters but ends in g. An empty time_server is refused, although an empty ca_bundle
  // is accepted above.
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
  };
  for (const auto& c : cases) {
    // The second argument is the source name that prefixes each message, which is why the expected
    // texts begin with "cfg:".
    const auto r = engine::ParseConfig(c.text, "cfg");
    EXPECT_FALSE(r.config.has_value()) << c.text;
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(Config, UnreadableFileIsAnErrorNotTheDefaults) {
  // A path that can't be opened must fail visibly, or a mistyped file name would silently run with
  // default servers.
  const auto r = engine::LoadConfig("/nonexistent/cooravel.json");
  EXPECT_FALSE(r.config.has_value());
  EXPECT_EQ(r.error, "/nonexistent/cooravel.json: cannot be read");
}

}  // namespace
