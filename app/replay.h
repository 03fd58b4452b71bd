#pragma once
// Replays: a run recorded as every input event with the frame it was applied in,
// plus what makes the run repeatable (random seed, clock start, frame time,
// screen size). Played back with the same build, it reproduces the run exactly,
// so a player's bug report can be a replay file.

#include "engine/core/clock.h"
#include "engine/core/engine.h"

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ReplayHeader {
  int32_t seed = 0;
  int64_t clockStart = 0;  // unix seconds the run's clock started at
  double fixedDt = 1.0 / 60;
  int width = 1080, height = 1920;
};

// A clock that moves with the game: its start plus the real time the engine
// has run. Under a fixed frame time it is as repeatable as the frames.
class FrameClock final : public engine::Clock {
 public:
  FrameClock(const engine::Engine& engine, int64_t startUnixSeconds)
      : engine_(engine), start_(startUnixSeconds) {}
  engine::LocalTime Now() const override;
  int64_t UnixSeconds() const override;

 private:
  const engine::Engine& engine_;
  int64_t start_;
};

class ReplayRecorder {
 public:
  // Writes the header at once and one line per frame that had input.
  ReplayRecorder(engine::Engine& engine, const std::string& path, const ReplayHeader& header);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;
  bool ok() const { return static_cast<bool>(out_); }

 private:
  engine::Engine& engine_;
  std::ofstream out_;
  engine::Engine::HookId hook_ = 0;
};

class ReplayPlayer {
 public:
  struct Frame {
    uint64_t frame;
    std::vector<engine::InputEvent> events;
    std::vector<std::pair<std::string, std::string>> facts;  // name, value (engine/core/replay_facts.h)
  };
  // Reads a replay; on failure returns nothing and says why in `error` ("FILE:LINE: field ...").
  // Every field is checked for type and range, so a damaged file never crashes or hangs the game.
  static std::optional<ReplayPlayer> Load(const std::string& path, std::string& error);
  // The same from a stream; name stands for the file in messages.
  static std::optional<ReplayPlayer> Read(std::istream& in, const std::string& name, std::string& error);

  const ReplayHeader& header() const { return header_; }
  // The frame count the recorded run ended at.
  uint64_t endFrame() const { return endFrame_; }
  // Queues each recorded frame's input just before that frame reads input.
  void Attach(engine::Engine& engine);
  void Detach();

 private:
  ReplayHeader header_;
  std::vector<Frame> frames_;
  uint64_t endFrame_ = 0;
  size_t next_ = 0;
  engine::Engine* engine_ = nullptr;
  engine::Engine::HookId hook_ = 0;
};
