#pragma once
// Animator controllers as data: named states ("Base Layer.Completed"), each a
// timed motion of position offset, scale, rotation and alpha keys for an object
// and its named children, kept in a registry by controller name and loaded from JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

enum class AnimatedProperty {
  Position,  // offset from where the object was, in its parent's units (x, y)
  Scale,     // factor on the object's scale (x, y)
  Rotation,  // degrees added to the object's rotation (x)
  Alpha      // opacity of the object's CanvasGroup, else of its graphics (x)
};

struct AnimatorKey {
  float time = 0;  // seconds from the state's start
  float x = 0, y = 0;
};

// One property of one object, interpolated linearly between keys and held before
// the first and after the last.
struct AnimatorTrack {
  std::string target;  // path of a child below the animator's object; empty: the object itself
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<AnimatorKey> keys;  // ascending time

  AnimatorKey Sample(float time) const;
};

struct AnimatorState {
  std::string fullName;  // "<layer>.<state>"
  float duration = 1;    // seconds, > 0
  bool loop = false;
  std::string next;  // a state to go on with when a non-looping state ends; empty: hold the end
  std::vector<AnimatorTrack> tracks;

  std::string_view layerName() const;
};

struct AnimatorController {
  std::string name;
  std::string defaultState;  // played when an animator starts; may be empty
  std::vector<AnimatorState> states;

  const AnimatorState* FindState(std::string_view fullName) const;
  // Layer names in the order their first state appears.
  std::vector<std::string> Layers() const;
};

class AnimatorControllers {
 public:
  // Adds or replaces a controller. Animators using the name pick up the new one.
  static void Register(std::string name, AnimatorController controller);
  static const AnimatorController* Find(std::string_view name);
  static void Clear();
  // Changes with every Register or Clear.
  static uint64_t generation();

  // Reads one controller from JSON:
  //   {"name": "Hud.Stars", "default": "Base Layer.Idle",
  //    "states": [{"name": "Base Layer.NoThirdStar", "duration": 0.5, "loop": false, "next": "",
  //                "tracks": [{"target": "Star3", "property": "scale", "keys": [[0, 1, 1], [0.5, 0, 0]]}]}]}
  // Position and scale keys are [time, x, y]; rotation and alpha keys [time, value].
  // Anything malformed logs an error naming `source` and gives nothing.
  static std::optional<AnimatorController> Parse(std::string_view json, std::string_view source);
  // Parses and registers; false (with the error logged) when the text is unusable.
  static bool LoadJson(std::string_view json, std::string_view source);
  // Loads every *.json file of a folder, in name order; returns how many registered.
  static int LoadDirectory(const std::string& folder);
};

}  // namespace engine::ui
