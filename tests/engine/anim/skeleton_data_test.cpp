/*
 * Tests the rig parser from three sides: a good document gives the expected data, documents that
 * each break one rule give a null result with a precise message, and mechanically damaged text
 * gives either an error or a usable rig. Parse reports failure through its null result and the
 * error string together, so the tests look at both.
 */
#include "engine/anim/skeleton_data.h"

#include "rig_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::SkeletonData;

TEST(SkeletonData, ReadsTheFixtureRig) {
  auto data = anim_test::LoadRig();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Name(), "tiny");
  // Parents are stored as indexes into the bone list: the head is bone 2 and its parent, the body,
  // is bone 1.
  EXPECT_EQ(data->Bones()[2].parent, 1);
  EXPECT_EQ(data->Slots()[1].attachment, "head");
  // Skins are asked by slot index and attachment name; slot 1 is the head.
  const engine::Attachment* head = data->DefaultSkin().GetAttachment(1, "head");
  ASSERT_NE(head, nullptr);
  EXPECT_FLOAT_EQ(head->size.x, 1) << "radius 0.5 is a diameter of 1";
  const engine::Animation* turn = data->FindAnimation("turn");
  ASSERT_NE(turn, nullptr);
  EXPECT_FLOAT_EQ(turn->duration, 1);
  ASSERT_EQ(turn->events.size(), 2u);
  EXPECT_EQ(data->Events()[turn->events[1].event].name, "fail");
}

TEST(SkeletonData, BadDocumentsFailWithFileAndReason) {
  struct Case {
    const char* text;
    const char* reason;  // a fragment the message must hold
  };
  // Roughly in document order: syntax, bones, slots, skins, animations. Each text is as small as
  // it can be, so only the intended rule can fail. Some are valid JSON with a bad value: 1e300
  // does not fit a float, "12345" is one digit short of RRGGBB, four point numbers make only 2
  // points, and a key at 2 s lies beyond a duration of 1 s.
  const Case cases[] = {
      {"", "not valid JSON"},
      {"{\"bones\": [", "not valid JSON"},
      {"[1, 2]", "expected an object at the top"},
      {"{}", "bones: missing"},
      {R"({"bones": []})", "at least one bone"},
      {R"({"bones": [{"name": "a"}, {"name": "a", "parent": "a"}]})", "second bone named \"a\""},
      {R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})",
       "parent \"c\" is not a bone listed before it"},
      {R"({"bones": [{"name": "a", "x": "1"}]})", "bones[0].x: expected a number"},
      {R"({"bones": [{"name": "a", "x": 1e300}]})", "number out of range"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})", "no bone named \"b\""},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "12345"}]})",
       "is not RRGGBB or RRGGBBAA"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "blend": "screen"}]})",
       "unknown blend"},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "skins": {"default": {"attachments": {"s": {"x": {"shape": "star"}}}}}})",
       "unknown shape \"star\""},
      {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
          "skins": {"default": {"attachments": {"s": {"x": {"shape": "polygon", "points": [0, 0, 1, 1]}}}}}})",
       "a polygon needs 3 points"},
      {R"({"bones": [{"name": "a"}], "skins": {"red": {"attachments": {"nope": {}}}}})",
       "no slot named \"nope\""},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {}}}}})",
       "animations.\"x\".bones.\"b\": no bone named \"b\""},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": -1, "value": 0}]}}}}})",
       "time must lie in [0, 3600]"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1}]}}}}})",
       "missing number \"value\""},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"value": 1, "curve": "wobbly"}]}}}}})",
       "unknown curve \"wobbly\""},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"events": [{"time": 0, "name": "boom"}]}}})",
       "event \"boom\" is not listed"},
      {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 1, "bones": {"a": {"rotate": [{"time": 2, "value": 0}]}}}}})",
       "lies after the duration"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_EQ(SkeletonData::Parse(c.text, "broken.json", &error), nullptr);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the message begins with the document name passed to Parse.
    EXPECT_EQ(error.rfind("broken.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(SkeletonData, MissingFileIsAnError) {
  std::string error;
  // Passing a path in a folder that does not exist makes the opening itself fail, so the message
  // has no place inside a document, only the path and the reason.
  EXPECT_EQ(SkeletonData::LoadFile("/nonexistent/dir/bird.json", &error), nullptr);
  EXPECT_EQ(error, "/nonexistent/dir/bird.json: cannot open the file");
}

TEST(SkeletonData, EveryTruncationOrByteFlipFailsSoft) {
  // Parsing any damaged copy either fails with a message or yields usable data.
  const std::string good = anim_test::kRigJson;
  int failures = 0;
  // Cuts the text at every third length, starting with the empty string, and never passes it
  // whole.
  for (size_t n = 0; n < good.size(); n += 3) {
    std::string error;
    auto data = SkeletonData::Parse(good.substr(0, n), "cut.json", &error);
    if (!data) {
      ++failures;
      EXPECT_FALSE(error.empty());
    }
  }
  // Guards against a parser that accepts everything, for which the loop above would check nothing.
  EXPECT_GT(failures, 0);
  for (size_t i = 0; i < good.size(); i += 5) {
    // The characters open strings, change numbers or upset the nesting. Some replacements do no
    // harm, such as a letter changed inside a name, so success is allowed here as well.
    for (char replacement : {'"', '9', '{', ']', 'x'}) {
      std::string bad = good;
      bad[i] = replacement;
      std::string error;
      auto data = SkeletonData::Parse(bad, "flip.json", &error);
      if (data) {
        // Accepted data must still have a bone and a skin, since code that uses a rig counts on a
        // root bone and a default skin.
        EXPECT_FALSE(data->Bones().empty());
        EXPECT_FALSE(data->Skins().empty());
      } else {
        EXPECT_FALSE(error.empty());
      }
    }
  }
}

}  // namespace
