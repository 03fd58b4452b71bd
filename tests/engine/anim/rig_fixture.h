/*
 * Supplies the rig as text built into the tests, so they depend on no content files. LoadRig
 * parses it anew on each call and hands the result to the caller, while tests of the parser can
 * also take the raw text and damage it.
 */
#pragma once
// A tiny rig shared by the animation tests: a root, a body with a head on it, one
// slot each, a few events and animations whose keys make poses easy to predict.

#include "engine/anim/skeleton_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace anim_test {

// Order matters: bones and slots are referred to by index, and a parent must come before its
// children. Offsets add up along the chain, so the unturned head lies at 1 + 2 = 3. "turn" goes
// evenly from 0 to 90 degrees, giving 45 at 0.5 s, while "short" has one key and holds 10
// throughout. Changing names, order or numbers here breaks expectations in the tests that use the
// rig.
inline constexpr const char* kRigJson = R"({
  "skeleton": {"name": "tiny"},
  "bones": [
    {"name": "root"},
    {"name": "body", "parent": "root", "x": 1, "y": 0},
    {"name": "head", "parent": "body", "x": 2, "y": 0}
  ],
  "slots": [
    {"name": "body", "bone": "body", "attachment": "body"},
    {"name": "head", "bone": "head", "attachment": "head", "color": "ffffff"}
  ],
  "events": {"couch": {}, "fail": {"int": 3, "string": "sting"}},
  "skins": {
    "default": {"attachments": {
      "body": {"body": {"shape": "ellipse", "width": 2, "height": 1.5, "color": "808080"}},
      "head": {"head": {"shape": "circle", "radius": 0.5, "color": "808080"},
               "head_closed": {"shape": "circle", "radius": 0.4}}
    }},
    "pigeon": {"attachments": {"body": {"body": {"shape": "ellipse", "width": 2, "height": 1.5,
                                                 "color": "8090a0", "image": "body_pigeon"}}},
               "tints": {"head": "ff000080"}}
  },
  "animations": {
    "turn": {"duration": 1, "bones": {"body": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}},
             "events": [{"time": 0.25, "name": "couch"}, {"time": 0.75, "name": "fail"}]},
    "short": {"duration": 0.5, "bones": {"body": {"rotate": [{"time": 0, "value": 10}]}}},
    "loop": {"duration": 0.5, "events": [{"time": 0.1, "name": "couch"}]},
    "end_sting": {"duration": 0.5, "events": [{"time": 0.5, "name": "fail"}]},
    "low": {"duration": 1, "bones": {"body": {"rotate": [{"time": 0, "value": 10}]},
                                     "head": {"translate": [{"time": 0, "x": 0, "y": 2}]}}},
    "high": {"duration": 1, "bones": {"body": {"rotate": [{"time": 0, "value": 45}]}},
             "slots": {"head": {"attachment": [{"time": 0, "name": "head_closed"}],
                                "color": [{"time": 0, "color": "00ff00"}]}}},
    "steps": {"duration": 1, "bones": {"body": {"translate": [
      {"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 4, "y": 0}]}}}
  }
})";

// The caller owns the result and should check it for null before use.
inline std::unique_ptr<engine::SkeletonData> LoadRig() {
  std::string error;
  auto data = engine::SkeletonData::Parse(kRigJson, "tiny.json", &error);
  // An ASSERT would not compile here, since it returns without a value and this function has to
  // return one.
  EXPECT_NE(data, nullptr) << error;
  return data;
}

}  // namespace anim_test
