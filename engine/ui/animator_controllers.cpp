/*
 * Keeps animator controllers in one process-wide registry and builds them from JSON. LoadDirectory
 * passes the text of each file to LoadJson, which has Parse build a controller through Reader and
 * then hands it to Register; a text that Reader turns down registers nothing. Register and Clear
 * can destroy controllers, and they raise the generation, by which holders of pointers from Find
 * learn to look them up again. Animator then reads the registered data through FindState, Layers
 * and Sample.
 */
#include "engine/ui/animator_controllers.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

namespace engine::ui {
namespace {

using Json = nlohmann::json;

struct Registry {
  std::map<std::string, std::unique_ptr<AnimatorController>, std::less<>> controllers;
  uint64_t generation = 1;
};

// A local static is built on first use, so controllers can be registered even during static
// initialization.
Registry& TheRegistry() {
  static Registry r;
  return r;
}

std::optional<AnimatedProperty> PropertyFromName(std::string_view name) {
  if (name == "position") return AnimatedProperty::Position;
  if (name == "scale") return AnimatedProperty::Scale;
  if (name == "rotation") return AnimatedProperty::Rotation;
  if (name == "alpha") return AnimatedProperty::Alpha;
  return std::nullopt;
}

bool IsTwoDimensional(AnimatedProperty p) {
  return p == AnimatedProperty::Position || p == AnimatedProperty::Scale;
}

// Parsing state: the first problem found, with where it was.
struct Reader {
  std::string source;
  std::string error;

  // Keeps only the first message and returns false, so that a reader can fail in one return
  // statement. ReadController uses the comma operator to give nullopt instead.
  bool Fail(std::string message) {
    if (error.empty()) error = std::move(message);
    return false;
  }

  bool ReadKey(const Json& j, AnimatedProperty property, const std::string& where, AnimatorKey& key) {
    const size_t want = IsTwoDimensional(property) ? 3 : 2;
    if (!j.is_array() || j.size() != want) {
      return Fail(where + ": a key must be an array of " + std::to_string(want) + " numbers");
    }
    for (const auto& v : j) {
      if (!v.is_number() || !std::isfinite(v.get<double>()))
        return Fail(where + ": key values must be finite numbers");
    }
    key.time = j[0].get<float>();
    key.x = j[1].get<float>();
    key.y = want == 3 ? j[2].get<float>() : 0.0f;
    return true;
  }

  bool ReadTrack(const Json& j, const std::string& where, AnimatorTrack& track) {
    if (!j.is_object()) return Fail(where + ": a track must be an object");
    if (j.contains("target")) {
      if (!j["target"].is_string()) return Fail(where + ": \"target\" must be a string");
      track.target = j["target"].get<std::string>();
    }
    if (!j.contains("property") || !j["property"].is_string())
      return Fail(where + ": \"property\" is missing");
    const auto property = PropertyFromName(j["property"].get<std::string>());
    if (!property) {
      return Fail(where + ": unknown property \"" + j["property"].get<std::string>() +
                  "\" (position, scale, rotation or alpha)");
    }
    // The property must be known before the keys are read, as it decides how many numbers a key
    // has. The order of the members in the JSON text does not matter.
    track.property = *property;
    if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) {
      return Fail(where + ": \"keys\" must be a non-empty array");
    }
    for (const auto& k : j["keys"]) {
      AnimatorKey key;
      if (!ReadKey(k, track.property, where, key)) return false;
      // Equal times pass and make a jump: with values 5 and then 9 both at 1 s and a last key at 2
      // s, the track runs up to 5 and reads 9 at 1 s.
      if (!track.keys.empty() && key.time < track.keys.back().time)
        return Fail(where + ": key times must ascend");
      track.keys.push_back(key);
    }
    return true;
  }

  bool ReadState(const Json& j, AnimatorState& state) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
      return Fail("a state needs a \"name\" string");
    }
    state.fullName = j["name"].get<std::string>();
    const std::string where = "state \"" + state.fullName + "\"";
    const size_t dot = state.fullName.find('.');
    // The first dot ends the layer name, and both sides need text: ".Idle" and "Base." fail, while
    // "Base.A.B" is state "A.B" on layer "Base".
    if (dot == std::string::npos || dot == 0 || dot + 1 == state.fullName.size()) {
      return Fail(where + ": the name must be \"<layer>.<state>\"");
    }
    if (!j.contains("duration") || !j["duration"].is_number() || !(j["duration"].get<double>() > 0) ||
        !std::isfinite(j["duration"].get<double>())) {
      return Fail(where + ": \"duration\" must be a positive number of seconds");
    }
    state.duration = j["duration"].get<float>();
    if (j.contains("loop")) {
      if (!j["loop"].is_boolean()) return Fail(where + ": \"loop\" must be true or false");
      state.loop = j["loop"].get<bool>();
    }
    if (j.contains("next") && !j["next"].is_null()) {
      if (!j["next"].is_string()) return Fail(where + ": \"next\" must be a state name");
      state.next = j["next"].get<std::string>();
    }
    if (j.contains("tracks")) {
      if (!j["tracks"].is_array()) return Fail(where + ": \"tracks\" must be an array");
      for (size_t i = 0; i < j["tracks"].size(); ++i) {
        AnimatorTrack track;
        if (!ReadTrack(j["tracks"][i], where + " track " + std::to_string(i), track)) return false;
        state.tracks.push_back(std::move(track));
      }
    }
    return true;
  }

  std::optional<AnimatorController> ReadController(const Json& j) {
    if (!j.is_object()) return Fail("the top level must be an object"), std::nullopt;
    AnimatorController c;
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
      return Fail("\"name\" must be a non-empty string"), std::nullopt;
    }
    c.name = j["name"].get<std::string>();
    if (!j.contains("states") || !j["states"].is_array())
      return Fail("\"states\" must be an array"), std::nullopt;
    for (const auto& s : j["states"]) {
      AnimatorState state;
      if (!ReadState(s, state)) return std::nullopt;
      // FindState returns the first match, so a second state of the same name could not be
      // reached.
      if (c.FindState(state.fullName))
        return Fail("state \"" + state.fullName + "\" appears twice"), std::nullopt;
      c.states.push_back(std::move(state));
    }
    // This is a second pass, so that a state can name one further down the list, or itself, as its
    // next.
    for (const auto& s : c.states) {
      if (!s.next.empty() && !c.FindState(s.next)) {
        return Fail("state \"" + s.fullName + "\": next state \"" + s.next + "\" does not exist"),
               std::nullopt;
      }
    }
    if (j.contains("default") && !j["default"].is_null()) {
      if (!j["default"].is_string()) return Fail("\"default\" must be a state name"), std::nullopt;
      c.defaultState = j["default"].get<std::string>();
      if (!c.defaultState.empty() && !c.FindState(c.defaultState)) {
        return Fail("default state \"" + c.defaultState + "\" does not exist"), std::nullopt;
      }
    }
    return c;
  }
};

}  // namespace

// Times outside the keys give the first or last key whole, which also means that a time between
// them has a key on both sides. From 1 at 0 s to 0 at 0.5 s, a time of 0.2 s gives f = 0.4 and x =
// 0.6.
AnimatorKey AnimatorTrack::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front();
  if (time >= keys.back().time) return keys.back();
  const auto upper = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float t, const AnimatorKey& k) { return t < k.time; });
  const AnimatorKey& b = *upper;
  const AnimatorKey& a = *(upper - 1);
  const float span = b.time - a.time;
  const float f = span > 0 ? (time - a.time) / span : 1.0f;
  return {time, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
}

// The view points into fullName, so it is valid only while that string lives unchanged.
std::string_view AnimatorState::layerName() const {
  const std::string_view name = fullName;
  const size_t dot = name.find('.');
  return dot == std::string_view::npos ? std::string_view{} : name.substr(0, dot);
}

// The result points into states, so it can dangle once that list grows or the controller is
// replaced.
const AnimatorState* AnimatorController::FindState(std::string_view fullName) const {
  for (const auto& s : states) {
    if (s.fullName == fullName) return &s;
  }
  return nullptr;
}

// The position in this list is the layer number that Animator uses, so reordering states in the
// data can renumber the layers.
std::vector<std::string> AnimatorController::Layers() const {
  std::vector<std::string> layers;
  for (const auto& s : states) {
    const std::string_view layer = s.layerName();
    if (std::find(layers.begin(), layers.end(), layer) == layers.end()) layers.emplace_back(layer);
  }
  return layers;
}

void AnimatorControllers::Register(std::string name, AnimatorController controller) {
  controller.name = name;
  for (auto& s : controller.states) {
    // Written as not greater than zero so that NaN is caught too. Animator divides by the duration
    // and passes it to fmod, so it must not be 0.
    if (!(s.duration > 0)) {
      Log::Warning("AnimatorControllers: state \"" + s.fullName + "\" of \"" + name +
                   "\" has no positive duration; it is treated as an instant");
      s.duration = 1e-6f;
    }
  }
  auto& r = TheRegistry();
  // Replacing a name destroys the old controller here, and pointers to it from Find dangle. The
  // raised generation makes animators bind again before they use theirs.
  r.controllers[std::move(name)] = std::make_unique<AnimatorController>(std::move(controller));
  ++r.generation;
}

const AnimatorController* AnimatorControllers::Find(std::string_view name) {
  const auto& r = TheRegistry();
  const auto it = r.controllers.find(name);
  return it == r.controllers.end() ? nullptr : it->second.get();
}

void AnimatorControllers::Clear() {
  auto& r = TheRegistry();
  r.controllers.clear();
  ++r.generation;
}

uint64_t AnimatorControllers::generation() { return TheRegistry().generation; }

std::optional<AnimatorController> AnimatorControllers::Parse(std::string_view json, std::string_view source) {
  // With exceptions off, a syntax error comes back as a discarded value.
  const Json j = Json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (j.is_discarded()) {
    Log::Error("AnimatorControllers: " + std::string(source) + " is not valid JSON; controller not loaded");
    return std::nullopt;
  }
  Reader reader{std::string(source), {}};
  auto controller = reader.ReadController(j);
  if (!controller) {
    Log::Error("AnimatorControllers: " + std::string(source) + ": " + reader.error +
               "; controller not loaded");
  }
  return controller;
}

bool AnimatorControllers::LoadJson(std::string_view json, std::string_view source) {
  auto controller = Parse(json, source);
  if (!controller) return false;
  // Copied first, because the controller is moved from in the same call.
  std::string name = controller->name;
  Register(std::move(name), std::move(*controller));
  return true;
}

int AnimatorControllers::LoadDirectory(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    Log::Error("AnimatorControllers: folder " + folder + " does not exist; no controllers loaded from it");
    return 0;
  }
  std::vector<fs::path> files;
  // An error while stepping through the folder ends the loop without throwing, and the files found
  // so far are still loaded. Subfolders are not entered, and the extension must be in lower case.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  }
  // Directory order is unspecified. Sorting makes it repeatable which file wins when two name the
  // same controller: the later one replaces the earlier, and both are counted.
  std::sort(files.begin(), files.end());
  int loaded = 0;
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      Log::Error("AnimatorControllers: cannot open " + path.string() + "; skipped");
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (LoadJson(text.str(), path.string())) ++loaded;
  }
  return loaded;
}

}  // namespace engine::ui
