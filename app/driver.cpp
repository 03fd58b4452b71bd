/*
 * Lets a script run the game by answering each line of JSON with one line of JSON. Serve reads the
 * lines, HandleLine parses one and looks its "op" up in a table, and the handler found there
 * queues input, runs frames or fills the reply with what it reads. Serve runs no frame by itself,
 * so queued input waits until some request steps the engine. An error text from a handler takes
 * the place of the whole reply. Meanwhile a log sink, put in by the constructor and taken out by
 * the destructor, collects lines for "log".
 */
#include "app/driver.h"

#include "app/interface_view.h"
#include "engine/store/prefs.h"
#include "engine/store/settings_store.h"
#include "engine/ui/text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <istream>
#include <memory>
#include <ostream>

using nlohmann::json;

namespace {

// Reads a finite number field; false when absent or not a number.
bool ReadNumber(const json& j, const char* key, double& out) {
  auto it = j.find(key);
  if (it == j.end() || !it->is_number()) return false;
  out = it->get<double>();
  // `out` has been written by now even when this is false, so callers must go by the return value.
  return std::isfinite(out);
}

// typeid looks through the base reference to the component's own class. The demangled name is
// allocated with malloc, hence std::free as the deleter; if demangling fails, the raw name is
// used.
std::string TypeNameOf(const engine::Component& c) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(typeid(c).name());
}

json Vec(engine::Vector3 v) { return json::array({v.x, v.y, v.z}); }

// `origin`: where the screen's bottom-left corner is in the window.
json TreeOf(engine::GameObject& o, const InterfaceView& view, engine::Vector2 origin) {
  json components = json::array();
  for (const auto& c : o.components()) {
    // A component on its way out may still be in the list; reporting it would show something about
    // to vanish.
    if (!c->isDestroying()) components.push_back(TypeNameOf(*c));
  }
  json node = {{"path", o.Path()},
               {"active", o.activeSelf()},
               {"activeInHierarchy", o.activeInHierarchy()},
               {"position", Vec(o.transform().position())},
               {"components", components}};
  // Interface elements: where a finger would press them, and whether a player sees them.
  if (o.GetComponent<engine::ui::RectTransform>()) {
    const engine::ui::Rect r = InterfaceView::ScreenRect(o);
    // In window coordinates, as taps are: the screen may be a column inside a wider window.
    node["rect"] = {
        {"x", r.min.x + origin.x}, {"y", r.min.y + origin.y}, {"width", r.width()}, {"height", r.height()}};
    node["visible"] = view.Visible(o);
  }
  if (const auto* text = o.GetComponent<engine::ui::Text>()) node["text"] = text->text;
  json children = json::array();
  for (int i = 0; i < o.transform().childCount(); ++i)
    children.push_back(TreeOf(*o.transform().GetChild(i)->gameObject(), view, origin));
  // A leaf gets no "children" key, so readers must take a missing key as an empty list.
  if (!children.empty()) node["children"] = std::move(children);
  return node;
}

const char* TypeName(engine::ValueType t) {
  switch (t) {
    case engine::ValueType::Int:
      return "int";
    case engine::ValueType::Float:
      return "float";
    case engine::ValueType::String:
      return "string";
  }
  return "?";
}

}  // namespace

// The sink and the bound handlers hold `this`, so the driver must stay at one address while they
// are in use. The previous sink is kept for the destructor to put back; with two drivers alive,
// the later one must be destroyed first or the sinks are restored in the wrong order.
Driver::Driver(engine::Engine& engine) : engine_(engine) {
  // Log lines go to standard error as usual and are also kept for "log".
  previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view text) {
    log_.push_back({level, std::string(text)});
    std::fprintf(stderr, "[%s] %.*s\n", engine::Log::LevelName(level), static_cast<int>(text.size()),
                 text.data());
  });
  // Wraps a member function as an Operation, so the built-in operations share one table with those
  // other modules add.
  auto bind = [this](auto method) {
    return [this, method](const json& rq, json& rp) { return (this->*method)(rq, rp); };
  };
  AddOperation("step", bind(&Driver::Step));
  AddOperation("pointer", bind(&Driver::Pointer));
  AddOperation("tap", bind(&Driver::Tap));
  AddOperation("key", bind(&Driver::KeyOp));
  AddOperation("wheel", bind(&Driver::Wheel));
  AddOperation("tree", bind(&Driver::Tree));
  AddOperation("prefs", bind(&Driver::Prefs));
  AddOperation("log", bind(&Driver::LogOp));
  AddOperation("quit", [this](const json&, json&) {
    // Serve tests this flag only after writing the reply, so "quit" is still answered.
    quit_ = true;
    engine_.Quit();
    return std::string();
  });
}

Driver::~Driver() { engine::Log::SetSink(std::move(previousSink_)); }

// A name that is already taken gets the new handler, without an error.
void Driver::AddOperation(std::string name, Operation op) { operations_[std::move(name)] = std::move(op); }

std::string Driver::HandleLine(const std::string& line) {
  json reply = json::object();
  // With exceptions off, malformed text yields a discarded value, which the test below reports,
  // instead of a throw.
  const json request = json::parse(line, nullptr, false);
  std::string error;
  if (request.is_discarded() || !request.is_object()) {
    error = "not a JSON object";
  } else if (!request.contains("op") || !request["op"].is_string()) {
    error = "missing \"op\"";
  } else {
    const std::string op = request["op"].get<std::string>();
    auto it = operations_.find(op);
    if (it == operations_.end()) {
      error = "unknown op \"" + op + "\"";
    } else {
      try {
        error = it->second(request, reply);
      } catch (const std::exception& e) {  // a handler's bad JSON access must not end the session
        error = std::string("bad request: ") + e.what();
      }
    }
  }
  // Drops whatever the handler had filled in, but not what it did: input queued before the failure
  // stays queued.
  if (!error.empty()) reply = json{{"error", error}};
  reply["ok"] = error.empty();
  // The compact form keeps a reply on one line, as line breaks inside strings are escaped. Invalid
  // UTF-8 in a name or text is replaced; otherwise dump would throw here, outside the try above.
  return reply.dump(-1, ' ', false, json::error_handler_t::replace);
}

void Driver::Serve(std::istream& in, std::ostream& out) {
  std::string line;
  while (!quit_ && std::getline(in, line)) {
    // A blank line gets no reply, so a client that counts replies must not count it.
    if (line.empty()) continue;
    out << HandleLine(line) << '\n';
    // A client waiting on a pipe for this answer would hang if it stayed in the buffer.
    out.flush();
    // The game ended itself (YES in its quit dialog): the session ends with it, as the window
    // closes, instead of answering later steps that can run no frame.
    if (engine_.quitRequested()) quit_ = true;
  }
}

// Runs fewer frames if the game asks to quit. Releases are queued after a frame, so the next one
// sees them: after a lone tap, the release waits for the next request that runs a frame.
void Driver::StepFrames(int frames) {
  for (int i = 0; i < frames && !engine_.quitRequested(); ++i) {
    engine_.Step();
    // A tap's release and a key press's release land in the frame after the press.
    if (pendingPointerUp_) {
      pendingPointerUp_ = false;
      engine_.input().QueuePointerUp(pendingUpAt_);
    }
    for (engine::Key k : pendingKeyUps_) engine_.input().QueueKeyUp(k);
    pendingKeyUps_.clear();
  }
}

std::string Driver::Step(const json& request, json& reply) {
  double frames = 0, seconds = 0;
  int count;
  // "frames" wins when both are given, and a fraction is cut off: 2.9 runs 2 frames.
  if (ReadNumber(request, "frames", frames)) {
    if (frames < 0 || frames > 1e7) return "\"frames\" must be between 0 and 10000000";
    count = static_cast<int>(frames);
  } else if (ReadNumber(request, "seconds", seconds)) {
    const double dt = engine_.fixedDeltaTime() > 0 ? engine_.fixedDeltaTime() : 1.0 / 60;
    if (seconds < 0 || seconds > 1e5) return "\"seconds\" must be between 0 and 100000";
    // Rounds up so that at least the asked time passes: at 1/60 s a frame, 0.11 s is 6.6 frames
    // and runs 7. The small subtraction keeps a quotient a hair above 30 from becoming 31.
    count = static_cast<int>(std::ceil(seconds / dt - 1e-9));
  } else {
    return "step needs \"frames\" or \"seconds\"";
  }
  StepFrames(count);
  // Where the game really got to, which is short of the request if it quit on the way.
  reply["frame"] = engine_.frameCount();
  reply["time"] = engine_.time();
  return {};
}

engine::Vector2 Driver::ScreenOrigin() const {
  return {static_cast<float>(engine_.screenX()), static_cast<float>(engine_.screenY())};
}

std::string Driver::Pointer(const json& request, json& reply) {
  double x, y;
  if (!ReadNumber(request, "x", x) || !ReadNumber(request, "y", y))
    return "pointer needs numeric \"x\" and \"y\"";
  const std::string action = request.value("action", "");
  // With the screen starting 300 to the right in the window, a window x of 420 becomes 120.
  const engine::Vector2 at = engine::Vector2{static_cast<float>(x), static_cast<float>(y)} - ScreenOrigin();
  if (action == "down") {
    engine_.input().QueuePointerDown(at);
  } else if (action == "up") {
    engine_.input().QueuePointerUp(at);
  } else if (action == "move") {
    engine_.input().QueuePointerMove(at);
  } else {
    return "pointer \"action\" must be \"down\", \"up\" or \"move\"";
  }
  reply["frame"] = engine_.frameCount();
  return {};
}

std::string Driver::Tap(const json& request, json& reply) {
  double x, y;
  if (!ReadNumber(request, "x", x) || !ReadNumber(request, "y", y))
    return "tap needs numeric \"x\" and \"y\"";
  const engine::Vector2 at = engine::Vector2{static_cast<float>(x), static_cast<float>(y)} - ScreenOrigin();
  engine_.input().QueuePointerDown(at);
  pendingPointerUp_ = true;
  // The release must land where the press did, so the point is kept until StepFrames queues it.
  pendingUpAt_ = at;
  StepFrames(1);
  reply["frame"] = engine_.frameCount();
  return {};
}

std::string Driver::KeyOp(const json& request, json& reply) {
  // A "key" that is not a string makes value() throw, which HandleLine reports as a bad request.
  const auto key = engine::KeyFromName(request.value("key", ""));
  if (!key) return "unknown key \"" + request.value("key", "") + "\"";
  const std::string action = request.value("action", "press");
  // "down" and "up" run no frame, so several keys can be queued for the same one; "press" runs a
  // frame and leaves its release to StepFrames.
  if (action == "down") {
    engine_.input().QueueKeyDown(*key);
  } else if (action == "up") {
    engine_.input().QueueKeyUp(*key);
  } else if (action == "press") {
    engine_.input().QueueKeyDown(*key);
    pendingKeyUps_.push_back(*key);
    StepFrames(1);
  } else {
    return "key \"action\" must be \"down\", \"up\" or \"press\"";
  }
  reply["frame"] = engine_.frameCount();
  return {};
}

std::string Driver::Wheel(const json& request, json& reply) {
  double notches;
  if (!ReadNumber(request, "notches", notches) || !std::isfinite(notches) || std::abs(notches) > 100)
    return "wheel needs numeric \"notches\" between -100 and 100";
  engine_.input().QueueWheel(static_cast<float>(notches));
  StepFrames(1);
  reply["frame"] = engine_.frameCount();
  return {};
}

std::string Driver::Tree(const json&, json& reply) {
  json roots = json::array();
  engine::ui::RectTransform::InvalidateLayouts();  // what moved since the frame's last layout
  const InterfaceView view;
  const engine::Vector2 origin = ScreenOrigin();
  for (engine::GameObject* root : engine_.Roots()) roots.push_back(TreeOf(*root, view, origin));
  reply["scene"] = engine_.activeSceneName();
  reply["objects"] = std::move(roots);
  return {};
}

std::string Driver::Prefs(const json&, json& reply) {
  json prefs = json::object();
  for (const auto& e : engine::Prefs::Current().Entries()) {
    // Entries carry their values as text; they are converted by type so that an Int "12" reads as
    // the number 12.
    json value;
    switch (e.type) {
      case engine::ValueType::Int:
        value = std::stoi(e.value);
        break;
      case engine::ValueType::Float:
        value = std::stod(e.value);
        break;
      case engine::ValueType::String:
        value = e.value;
        break;
    }
    prefs[e.key] = {{"type", TypeName(e.type)}, {"value", value}};
  }
  reply["prefs"] = std::move(prefs);
  return {};
}

std::string Driver::LogOp(const json&, json& reply) {
  json lines = json::array();
  for (const auto& l : log_) lines.push_back({{"level", engine::Log::LevelName(l.level)}, {"text", l.text}});
  // Reading empties the store, so a line is reported once; until then it keeps growing.
  log_.clear();
  reply["lines"] = std::move(lines);
  return {};
}
