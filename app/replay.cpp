#include "app/replay.h"

#include "engine/core/log.h"

#include <nlohmann/json.hpp>

#include <cmath>

using nlohmann::json;

namespace {

constexpr const char* kKindNames[] = {"down", "up", "move", "key_down", "key_up", "text", "wheel"};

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
  }
  return json::array();
}

std::optional<engine::InputEvent> EventFromJson(const json& j) {
  if (!j.is_array() || j.empty() || !j[0].is_string()) return std::nullopt;
  const std::string kind = j[0].get<std::string>();
  for (int k = 0; k < 7; ++k) {
    if (kind != kKindNames[k]) continue;
    engine::InputEvent e;
    e.kind = static_cast<engine::InputEvent::Kind>(k);
    if (k <= 2) {
      if (j.size() != 3 || !j[1].is_number() || !j[2].is_number()) return std::nullopt;
      e.position = {j[1].get<float>(), j[2].get<float>()};
    } else if (k <= 4) {
      if (j.size() != 2 || !j[1].is_string()) return std::nullopt;
      auto key = engine::KeyFromName(j[1].get<std::string>());
      if (!key) return std::nullopt;
      e.key = *key;
    } else if (k == 5) {
      if (j.size() != 2 || !j[1].is_string()) return std::nullopt;
      e.text = j[1].get<std::string>();
    } else {
      if (j.size() != 2 || !j[1].is_number()) return std::nullopt;
      e.wheel = j[1].get<float>();
      if (!std::isfinite(e.wheel)) return std::nullopt;
    }
    return e;
  }
  return std::nullopt;
}

}  // namespace

engine::LocalTime FrameClock::Now() const {
  const double t = engine_.realtimeSinceStartup();
  const double whole = std::floor(t);
  return engine::CivilFromUnix(start_ + static_cast<int64_t>(whole), static_cast<int>((t - whole) * 1000));
}

int64_t FrameClock::UnixSeconds() const {
  return start_ + static_cast<int64_t>(engine_.realtimeSinceStartup());
}

ReplayRecorder::ReplayRecorder(engine::Engine& engine, const std::string& path, const ReplayHeader& header)
    : engine_(engine), out_(path) {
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
    if (events.empty() || !out_) return;
    json list = json::array();
    for (const auto& e : events) list.push_back(EventToJson(e));
    out_ << json{{"f", engine_.frameCount()}, {"e", list}}.dump() << '\n';
  });
}

ReplayRecorder::~ReplayRecorder() {
  if (hook_) engine_.RemoveHook(hook_);
  if (out_) out_ << json{{"end", engine_.frameCount()}}.dump() << '\n';
}

std::optional<ReplayPlayer> ReplayPlayer::Load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read the replay file " + path;
    return std::nullopt;
  }
  ReplayPlayer player;
  std::string line;
  int lineNo = 0;
  bool sawEnd = false;
  while (std::getline(in, line)) {
    ++lineNo;
    const json j = json::parse(line, nullptr, false);
    const std::string where = path + ":" + std::to_string(lineNo) + ": ";
    if (j.is_discarded() || !j.is_object()) {
      error = where + "not a JSON object";
      return std::nullopt;
    }
    if (lineNo == 1) {
      if (j.value("cooravel_replay", 0) != 1 || !j.contains("seed") || !j["seed"].is_number_integer() ||
          !j.contains("fixed_dt") || !j["fixed_dt"].is_number() || !(j["fixed_dt"].get<double>() > 0)) {
        error = where + "not a replay header";
        return std::nullopt;
      }
      player.header_.seed = j["seed"].get<int32_t>();
      player.header_.clockStart = j.value("clock", int64_t{0});
      player.header_.fixedDt = j["fixed_dt"].get<double>();
      player.header_.width = j.value("width", 1080);
      player.header_.height = j.value("height", 1920);
      continue;
    }
    if (j.contains("end") && j["end"].is_number_unsigned()) {
      player.endFrame_ = j["end"].get<uint64_t>();
      sawEnd = true;
      continue;
    }
    if (!j.contains("f") || !j["f"].is_number_unsigned() || !j.contains("e") || !j["e"].is_array()) {
      error = where + "a frame line needs \"f\" and \"e\"";
      return std::nullopt;
    }
    Frame frame{j["f"].get<uint64_t>(), {}};
    if (!player.frames_.empty() && frame.frame <= player.frames_.back().frame) {
      error = where + "frames must increase";
      return std::nullopt;
    }
    for (const auto& ej : j["e"]) {
      auto e = EventFromJson(ej);
      if (!e) {
        error = where + "unreadable input event " + ej.dump();
        return std::nullopt;
      }
      frame.events.push_back(std::move(*e));
    }
    player.frames_.push_back(std::move(frame));
  }
  if (lineNo == 0) {
    error = path + ": empty replay";
    return std::nullopt;
  }
  if (!sawEnd) player.endFrame_ = player.frames_.empty() ? 0 : player.frames_.back().frame + 1;
  return player;
}

void ReplayPlayer::Attach(engine::Engine& engine) {
  engine_ = &engine;
  next_ = 0;
  hook_ = engine.AddHook(engine::FramePhase::BeforeInput, [this] {
    while (next_ < frames_.size() && frames_[next_].frame == engine_->frameCount()) {
      for (const auto& e : frames_[next_].events) engine_->input().Queue(e);
      ++next_;
    }
  });
}

void ReplayPlayer::Detach() {
  if (engine_ && hook_) engine_->RemoveHook(hook_);
  hook_ = 0;
}
