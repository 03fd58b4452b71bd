/*
 * Writes the input events and named facts of a running engine to a file of JSON lines, and plays
 * such a file back. A recording is a header line, then lines tagged with a frame number, then a
 * line with the end frame. The recorder writes events from a hook after input is applied. The
 * player checks and loads the whole file first, then queues each frame's events from a hook before
 * input, so they land in the frame they came from. The clock adds the engine's running time to a
 * fixed start.
 */
#include "app/replay.h"

#include "engine/core/log.h"
#include "engine/core/replay_facts.h"
#include "engine/ui/input_field.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <sys/stat.h>

using nlohmann::json;

namespace {

// The position in this list is the value of InputEvent::Kind, cast in both directions, so the
// order has to match the enum. EventFromJson also picks the payload by position: 0 to 2 take a
// point, 3 and 4 a key, 5 text, 6 the wheel, 7 a count.
constexpr const char* kKindNames[] = {"down", "up", "move", "key_down", "key_up", "text", "wheel", "erase"};
constexpr int kKinds = static_cast<int>(std::size(kKindNames));
// What a recording keeps of a key or text meant for a private field.
constexpr const char* kMaskedKind = "typed";

// Limits that keep a damaged or hostile file from exhausting memory or the stack, or from running
// for ever: a recorded line is a few hundred bytes, three levels deep.
constexpr size_t kMaxLineBytes = size_t{1} << 20;
constexpr int kMaxDepth = 4;
constexpr size_t kMaxEventsPerFrame = 4096;
constexpr double kMaxRunSeconds = 24 * 3600;  // of game time
constexpr double kMinFixedDt = 1e-4, kMaxFixedDt = 1;
constexpr int64_t kMaxScreenSide = 16384;
constexpr double kMaxCoordinate = 1e6;  // pixels
constexpr double kMaxWheel = 100;       // notches in one event

json EventToJson(const engine::InputEvent& e) {
  const char* kind = kKindNames[static_cast<int>(e.kind)];
  switch (e.kind) {
    case engine::InputEvent::Kind::PointerDown:
    case engine::InputEvent::Kind::PointerUp:
    case engine::InputEvent::Kind::PointerMove:
      return json::array({kind, e.position.x, e.position.y});
    case engine::InputEvent::Kind::KeyDown:
    case engine::InputEvent::Kind::KeyUp:
      return json::array({kind, std::string(engine::KeyName(e.key))});
    case engine::InputEvent::Kind::Text:
      return json::array({kind, e.text});
    case engine::InputEvent::Kind::Wheel:
      return json::array({kind, e.wheel});
    case engine::InputEvent::Kind::Erase:
      return json::array({kind, e.count});
  }
  return json::array();
}

bool IsCoordinate(const json& v) {
  return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= kMaxCoordinate;
}

// For ["down", 540, 960] the name is found at k = 0, so the array must have three elements and the
// last two become the position. A wrong length, type, range or name gives no event, and Read then
// refuses the file.
std::optional<engine::InputEvent> EventFromJson(const json& j) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) return std::nullopt;
  const std::string& kind = j[0].get_ref<const std::string&>();
  for (int k = 0; k < kKinds; ++k) {
    if (kind != kKindNames[k]) continue;
    engine::InputEvent e;
    e.kind = static_cast<engine::InputEvent::Kind>(k);
    if (k <= 2) {
      if (j.size() != 3 || !IsCoordinate(j[1]) || !IsCoordinate(j[2])) return std::nullopt;
      e.position = {j[1].get<float>(), j[2].get<float>()};
    } else if (k <= 4) {
      if (j.size() != 2 || !j[1].is_string()) return std::nullopt;
      auto key = engine::KeyFromName(j[1].get<std::string>());
      if (!key) return std::nullopt;
      e.key = *key;
    } else if (k == 5) {
      if (j.size() != 2 || !j[1].is_string()) return std::nullopt;
      e.text = j[1].get<std::string>();
    } else if (k == 7) {
      // A number with a minus sign does not count as unsigned, so -1 cannot wrap into a huge
      // size_t.
      if (j.size() != 2 || !j[1].is_number_unsigned()) return std::nullopt;
      e.count = j[1].get<size_t>();
    } else {
      if (j.size() != 2 || !j[1].is_number() || !std::isfinite(j[1].get<double>()) ||
          std::fabs(j[1].get<double>()) > kMaxWheel)
        return std::nullopt;
      e.wheel = j[1].get<float>();
    }
    return e;
  }
  return std::nullopt;
}

// Typing: text, erasures, and the letter keys a field's text may contain.
bool IsTyping(const engine::InputEvent& e) {
  using Kind = engine::InputEvent::Kind;
  // B and C are the only keys treated as typing; other keys, pointer and wheel events are recorded
  // in full even while a private field has the focus.
  const bool letter = e.key == engine::Key::B || e.key == engine::Key::C;
  return e.kind == Kind::Text || e.kind == Kind::Erase ||
         ((e.kind == Kind::KeyDown || e.kind == Kind::KeyUp) && letter);
}

// "typed" is not in kKindNames, so EventFromJson would refuse it; Read has to test for it first.
bool IsMasked(const json& j) { return j.is_array() && j.size() == 1 && j[0] == kMaskedKind; }

// How deep brackets nest, outside strings: checked before parsing, so neither the parser nor a
// message about the value walks a hostile depth.
int NestingDepth(std::string_view text) {
  // The line {"f":7,"e":[["up",3,4]]} gives 3. An escaped quote does not end a string, so brackets
  // after it still go uncounted. Surplus closing brackets can take depth below zero, but the
  // parser gives up at the first of those.
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return deepest;
}

// One line of at most kMaxLineBytes + 1 bytes kept (more tells the caller it was too long); the
// rest of a longer line is skipped without being held.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  char c = 0;
  // Tells a last line without a newline from the end of the input.
  bool any = false;
  while (in.get(c)) {
    any = true;
    if (c == '\n') return true;
    if (line.size() <= kMaxLineBytes) line.push_back(c);
  }
  return any;
}

// An integer field within [lo, hi]; absent, the fallback when there is one.
bool ReadInt(const json& j, const char* field, int64_t lo, int64_t hi, std::optional<int64_t> fallback,
             int64_t& out, std::string& problem) {
  const std::string name = std::string("field \"") + field + "\": ";
  if (!j.contains(field)) {
    if (fallback) {
      out = *fallback;
      return true;
    }
    problem = name + "missing";
    return false;
  }
  const json& v = j[field];
  bool fits = false;
  // The JSON library keeps parsed non-negative integers as unsigned, and is_number_integer is true
  // for those too, so this branch comes first. The bound on u stops a value such as 2^63 from
  // turning negative in the cast. A fraction, even 1.0, matches neither branch and is refused.
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    fits = u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) && static_cast<int64_t>(u) >= lo &&
           static_cast<int64_t>(u) <= hi;
  } else if (v.is_number_integer()) {
    fits = v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
  }
  if (!fits) {
    problem = name + "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
              ", not " + (v.is_number() ? v.dump() : std::string(v.type_name()));
    return false;
  }
  out = v.get<int64_t>();
  return true;
}

bool ReadHeader(const json& j, ReplayHeader& header, std::string& problem) {
  int64_t version = 0, seed = 0, clock = 0, width = 0, height = 0;
  // Reading stops at the first bad field, and problem names it. Version and seed are required,
  // while clock, width and height have fallbacks. The ranges keep the narrowing casts below from
  // losing anything.
  if (!ReadInt(j, "cooravel_replay", 1, 1, std::nullopt, version, problem) ||
      !ReadInt(j, "seed", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
               std::nullopt, seed, problem) ||
      !ReadInt(j, "clock", 0, int64_t{1} << 40, 0, clock, problem) ||
      !ReadInt(j, "width", 1, kMaxScreenSide, 1080, width, problem) ||
      !ReadInt(j, "height", 1, kMaxScreenSide, 1920, height, problem)) {
    return false;
  }
  const json* dt = j.contains("fixed_dt") ? &j["fixed_dt"] : nullptr;
  if (dt == nullptr || !dt->is_number() ||
      !(dt->get<double>() >= kMinFixedDt && dt->get<double>() <= kMaxFixedDt)) {
    problem = "field \"fixed_dt\": must be seconds from 0.0001 to 1";
    return false;
  }
  header = {static_cast<int32_t>(seed), clock, dt->get<double>(), static_cast<int>(width),
            static_cast<int>(height)};
  return true;
}

// The last frame a replay may reach: a day of game time at its frame time.
uint64_t MaxFrames(const ReplayHeader& header) {
  // ReadHeader has made sure that fixedDt is at least 0.0001, so the result stays bounded; 0.5
  // gives 172800 frames.
  return static_cast<uint64_t>(kMaxRunSeconds / header.fixedDt);
}

// A replay may hold a name typed into a field that was not private: only its owner reads it.
std::ofstream OpenPrivate(const std::string& path) {
  std::ofstream out(path, std::ios::trunc);
  // Runs before the caller writes anything, and also narrows a file that was already there, whose
  // old mode truncating keeps.
  if (out) ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
  return out;
}

}  // namespace

engine::LocalTime FrameClock::Now() const {
  const double t = engine_.realtimeSinceStartup();
  // With start_ at 1000 and t at 2.75 this gives second 1002 and 750 ms.
  const double whole = std::floor(t);
  return engine::CivilFromUnix(start_ + static_cast<int64_t>(whole), static_cast<int>((t - whole) * 1000));
}

int64_t FrameClock::UnixSeconds() const {
  return start_ + static_cast<int64_t>(engine_.realtimeSinceStartup());
}

ReplayRecorder::ReplayRecorder(engine::Engine& engine, const std::string& path, const ReplayHeader& header)
    : engine_(engine), out_(OpenPrivate(path)) {
  // A file that cannot be opened leaves no hook and no fact recorder, so nothing is recorded.
  if (!out_) {
    engine::Log::Error("cannot write the replay file " + path);
    return;
  }
  out_ << json{{"cooravel_replay", 1},       {"seed", header.seed},   {"clock", header.clockStart},
               {"fixed_dt", header.fixedDt}, {"width", header.width}, {"height", header.height}}
              .dump()
       << '\n';
  hook_ = engine_.AddHook(engine::FramePhase::AfterInput, [this] {
    const auto& events = engine_.input().appliedThisFrame();
    // Frames without events get no event line, so gaps in the frame numbers are normal.
    if (events.empty() || !out_) return;
    // Text and letter keys meant for a private field are kept only as "something was typed".
    const engine::ui::InputField* field = engine::ui::InputField::focused();
    const bool masked = field != nullptr && field->sensitive;
    json list = json::array();
    for (const auto& e : events)
      list.push_back(masked && IsTyping(e) ? json::array({kMaskedKind}) : EventToJson(e));
    out_ << json{{"f", engine_.frameCount()}, {"e", list}}.dump() << '\n';
  });
  // Facts are written the moment they are reported, one line each. They have to come after their
  // frame's AfterInput hook, because Read refuses an event line that follows a fact of the same
  // frame.
  engine::ReplayFacts::SetRecorder([this](std::string_view name, std::string_view value) {
    if (out_) out_ << json{{"f", engine_.frameCount()}, {"fact", json::array({name, value})}}.dump() << '\n';
  });
}

ReplayRecorder::~ReplayRecorder() {
  // Both callbacks capture this and are withdrawn first, so the end line is the last one; Read
  // refuses anything after it.
  if (hook_) engine_.RemoveHook(hook_);
  engine::ReplayFacts::SetRecorder(nullptr);
  if (out_) out_ << json{{"end", engine_.frameCount()}}.dump() << '\n';
}

std::optional<ReplayPlayer> ReplayPlayer::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the replay file " + path;
    return std::nullopt;
  }
  return Read(in, path, error);
}

std::optional<ReplayPlayer> ReplayPlayer::Read(std::istream& in, const std::string& name,
                                               std::string& error) {
  ReplayPlayer player;
  std::string line;
  int lineNo = 0;
  bool sawEnd = false;
  const auto fail = [&](const std::string& problem) {
    error = name + ":" + std::to_string(lineNo) + ": " + problem;
    return std::nullopt;
  };
  while (ReadLine(in, line)) {
    ++lineNo;
    if (line.size() > kMaxLineBytes) return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
    if (line.find('\0') != std::string::npos) return fail("contains a NUL byte");
    if (NestingDepth(line) > kMaxDepth)
      return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    const json j = json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    std::string problem;
    if (lineNo == 1) {
      if (!ReadHeader(j, player.header_, problem)) return fail(problem);
      continue;
    }
    if (sawEnd) return fail("a line after the end");
    const auto maxFrame = static_cast<int64_t>(MaxFrames(player.header_));
    // With no frames yet this is 0, the same as after a real frame 0, hence the emptiness tests
    // below.
    const auto lastFrame =
        player.frames_.empty() ? int64_t{0} : static_cast<int64_t>(player.frames_.back().frame);
    if (j.contains("end")) {
      int64_t end = 0;
      if (!ReadInt(j, "end", lastFrame, maxFrame, std::nullopt, end, problem)) return fail(problem);
      player.endFrame_ = static_cast<uint64_t>(end);
      sawEnd = true;
      continue;
    }
    int64_t f = 0;
    if (!ReadInt(j, "f", 0, maxFrame, std::nullopt, f, problem)) return fail(problem);
    // A fact comes after the input of its frame, on a line of its own that may repeat the frame.
    const bool sameFrame = !player.frames_.empty() && f == lastFrame;
    // After frame 12, a fact for 12 or a line for 13 is accepted; events for 12 or anything for 11
    // are refused. This keeps frames_ strictly increasing with one entry per frame, as the loop in
    // Attach needs.
    if (!player.frames_.empty() && (f < lastFrame || (sameFrame && !j.contains("fact")))) {
      return fail("field \"f\": frames must increase");
    }
    if (!sameFrame) player.frames_.push_back({static_cast<uint64_t>(f), {}, {}});
    Frame& frame = player.frames_.back();
    if (j.contains("fact")) {
      const json& fact = j["fact"];
      if (!fact.is_array() || fact.size() != 2 || !fact[0].is_string() || !fact[1].is_string()) {
        return fail("field \"fact\": must be [name, value], both text");
      }
      frame.facts.emplace_back(fact[0].get<std::string>(), fact[1].get<std::string>());
      continue;
    }
    if (!j.contains("e") || !j["e"].is_array()) return fail("a frame line needs \"e\", a list of events");
    const json& events = j["e"];
    if (events.size() + frame.events.size() > kMaxEventsPerFrame) {
      return fail("field \"e\": more than " + std::to_string(kMaxEventsPerFrame) + " events in one frame");
    }
    for (size_t i = 0; i < events.size(); ++i) {
      if (IsMasked(events[i])) continue;  // typed into a private field: nothing to replay
      auto e = EventFromJson(events[i]);
      if (!e) return fail("field \"e\": event " + std::to_string(i) + " is not a readable input event");
      frame.events.push_back(std::move(*e));
    }
  }
  if (lineNo == 0) {
    error = name + ": empty replay";
    return std::nullopt;
  }
  // A recording cut off before its end line stops just after its last entry: 41 gives 42. A file
  // with only a header ends at frame 0.
  if (!sawEnd) player.endFrame_ = player.frames_.empty() ? 0 : player.frames_.back().frame + 1;
  return player;
}

void ReplayPlayer::Attach(engine::Engine& engine) {
  engine_ = &engine;
  next_ = 0;
  // The hook captures this, so attach only once the player that Read returned is in its final
  // place, and do not move it while attached.
  hook_ = engine.AddHook(engine::FramePhase::BeforeInput, [this] {
    // The match is exact, so the hook has to be running by the first recorded frame: once the
    // engine's count has passed an entry, that one and those after it are not played.
    while (next_ < frames_.size() && frames_[next_].frame == engine_->frameCount()) {
      for (const auto& e : frames_[next_].events) engine_->input().Queue(e);
      for (const auto& [name, value] : frames_[next_].facts) {
        if (!engine::ReplayFacts::Apply(name, value)) {
          engine::Log::Warning("replay: nothing in this frame takes the recorded \"" + name + "\"");
        }
      }
      ++next_;
    }
  });
}

void ReplayPlayer::Detach() {
  // The engine must still exist here. Clearing hook_ afterwards makes a second call do nothing.
  if (engine_ && hook_) engine_->RemoveHook(hook_);
  hook_ = 0;
}
