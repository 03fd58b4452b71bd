/*
 * Checks the driver's line protocol, one JSON request in and one JSON answer out, on a bare engine
 * without the game's scenes. Most tests hand single lines to the driver and parse the answer;
 * those about ending a session run a whole stream through Serve, where it shows which lines go
 * unanswered. Requests and direct engine calls work on the same engine, so a test can build
 * objects or preferences in code and read them back by request. Frames have a fixed length, which
 * lets frame numbers and times be worked out beforehand.
 */
#include "app/driver.h"

#include "engine/store/prefs.h"

#include <gtest/gtest.h>

#include <sstream>

using nlohmann::json;

namespace {

class DriverTest : public ::testing::Test {
 protected:
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.fixedDeltaTime = 0.1;
    return o;
  }
  // The parse throws on an answer that is not JSON, so a malformed answer fails the test by
  // itself.
  json Send(const std::string& line) { return json::parse(driver.HandleLine(line)); }

  // The order matters: members are built from top to bottom and destroyed in reverse, so the
  // preferences are in place before the engine and the driver never outlives the engine it refers
  // to.
  engine::ScopedPrefs prefs;
  engine::Engine engine{Options()};
  Driver driver{engine};
};

TEST_F(DriverTest, StepsByFramesAndBySeconds) {
  json r = Send(R"({"op":"step","frames":3})");
  EXPECT_TRUE(r["ok"].get<bool>());
  EXPECT_EQ(r["frame"], 3);
  r = Send(R"({"op":"step","seconds":0.25})");  // 0.25 s at 0.1 s frames needs 3 frames
  // The count runs on from the first request: 3 + 3 = 6 frames, and 6 x 0.1 s = 0.6 s.
  EXPECT_EQ(r["frame"], 6);
  EXPECT_NEAR(r["time"].get<double>(), 0.6, 1e-9);
}

TEST_F(DriverTest, TapIsDownThisFrameAndUpTheNext) {
  struct Watcher : engine::Component {
    std::vector<std::string> seen;
    void Update() override {
      if (engine::Input::GetMouseButtonDown(0))
        seen.push_back("down@" + std::to_string(engine::Time::frameCount()));
      if (engine::Input::GetMouseButtonUp(0))
        seen.push_back("up@" + std::to_string(engine::Time::frameCount()));
    }
  };
  auto* w = engine::GameObject::Create("w")->AddComponent<Watcher>();
  // Uses up frame 0 before the tap, so the press can be seen in frame 1 at the earliest and the
  // release in frame 2. Comparing the whole list also proves that each was seen just once.
  Send(R"({"op":"step","frames":1})");
  EXPECT_TRUE(Send(R"({"op":"tap","x":10,"y":20})")["ok"].get<bool>());
  Send(R"({"op":"step","frames":1})");
  EXPECT_EQ(w->seen, (std::vector<std::string>{"down@1", "up@2"}));
  EXPECT_EQ(engine::Input::mousePosition(), engine::Vector3(10, 20, 0));
}

TEST_F(DriverTest, BadLinesGetAnErrorAndTheSessionGoesOn) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The last case reaches the JSON library's own exception: the driver must turn it into an
  // answer, and the expected text includes the library's wording.
  const Case cases[] = {
      {"not json", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {R"({"no":"op"})", "missing \"op\""},
      {R"({"op":"fly"})", "unknown op \"fly\""},
      {R"({"op":"step"})", "step needs \"frames\" or \"seconds\""},
      {R"({"op":"step","frames":-1})", "\"frames\" must be between 0 and 10000000"},
      {R"({"op":"tap","x":"a","y":1})", "tap needs numeric \"x\" and \"y\""},
      {R"({"op":"pointer","action":"wiggle","x":1,"y":1})",
       "pointer \"action\" must be \"down\", \"up\" or \"move\""},
      {R"({"op":"key","key":"Q"})", "unknown key \"Q\""},
      {R"({"op":"key","key":7})",
       "bad request: [json.exception.type_error.302] type must be string, but is number"},
  };
  for (const auto& c : cases) {
    const json r = Send(c.line);
    EXPECT_FALSE(r["ok"].get<bool>()) << c.line;
    EXPECT_EQ(r["error"], c.error) << c.line;
  }
  EXPECT_TRUE(Send(R"({"op":"step","frames":1})")["ok"].get<bool>());
}

TEST_F(DriverTest, PrefsTreeAndLogReportTheWorld) {
  engine::Prefs::SetInt("coins", 12);
  engine::Prefs::SetString("stars", "300");
  engine::Prefs::SetFloat("volume", 0.5f);
  json r = Send(R"({"op":"prefs"})");
  EXPECT_EQ(r["prefs"]["coins"], (json{{"type", "int"}, {"value", 12}}));
  // Stays the string "300": a number 300 would not compare equal.
  EXPECT_EQ(r["prefs"]["stars"]["value"], "300");
  EXPECT_EQ(r["prefs"]["volume"]["type"], "float");

  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  engine::GameObject::Create("Play", &canvas->transform())->SetActive(false);
  r = Send(R"({"op":"tree"})");
  ASSERT_EQ(r["objects"].size(), 1u);
  EXPECT_EQ(r["objects"][0]["children"][0]["path"], "Canvas/Play");
  // An inactive object is still listed, marked as such.
  EXPECT_EQ(r["objects"][0]["children"][0]["active"], false);

  engine::Log::Warning("something to act on");
  r = Send(R"({"op":"log"})");
  ASSERT_EQ(r["lines"].size(), 1u);
  EXPECT_EQ(r["lines"][0]["level"], "warning");
  // Reading the log empties it, so the same warning is not reported twice.
  EXPECT_EQ(Send(R"({"op":"log"})")["lines"].size(), 0u);
}

TEST_F(DriverTest, QuitStopsServing) {
  std::istringstream in(
      "{\"op\":\"step\",\"frames\":1}\n{\"op\":\"quit\"}\n{\"op\":\"step\",\"frames\":1}\n");
  std::ostringstream out;
  driver.Serve(in, out);
  EXPECT_TRUE(driver.quitRequested());
  // The step after "quit" gets no answer. The text can be compared exactly because the JSON
  // library writes an object's keys in sorted order.
  EXPECT_EQ(out.str(), "{\"frame\":1,\"ok\":true,\"time\":0.1}\n{\"ok\":true}\n");
}

TEST_F(DriverTest, TheGameQuittingByItselfEndsTheSession) {
  // Stands for YES in the game's quit dialog: the engine is asked to quit by the game, not by "quit".
  driver.AddOperation("yes", [this](const json&, json&) {
    engine.Quit();
    // The empty string stands for no error, so the answer is a plain ok.
    return std::string();
  });
  std::istringstream in("{\"op\":\"yes\"}\n{\"op\":\"step\",\"frames\":1}\n{\"op\":\"state\"}\n");
  std::ostringstream out;
  driver.Serve(in, out);
  // The driver must report the quit although no "quit" request came; the two requests after "yes"
  // stay unanswered.
  EXPECT_TRUE(driver.quitRequested());
  EXPECT_EQ(out.str(), "{\"ok\":true}\n");
}

}  // namespace
