#pragma once
// The engine's log: plain text lines at three levels. Lines go to standard error
// by default; a sink can take them instead (the driver, tests capturing lines).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Replaces the sink; returns the previous one. An empty sink restores standard error.
  static Sink SetSink(Sink sink);
  static const char* LevelName(LogLevel level);
  // "info", "warning" or "error" (as LevelName writes them); nothing for anything else.
  static std::optional<LogLevel> ParseLevel(std::string_view name);
  // Lines below this level stay out of standard error (a sink still sees every line).
  // Info by default; the game starts players at Warning.
  static void SetThreshold(LogLevel level);
  static LogLevel Threshold();
};

// While it lives, whatever libraries write to standard error goes nowhere (the log's own
// lines still come through): for libraries that report on the terminal what we report
// better ourselves, such as ALSA's lines when there is no sound card.
class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

// Records every line written while it lives (and still passes them to the sink
// that was there before), so a test can assert on exact log lines.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& Lines() const { return lines_; }
  bool Contains(std::string_view text) const;
  bool Contains(LogLevel level, std::string_view text) const;
  // Whether any line contains the fragment anywhere (for "never logged" checks).
  bool AnyLineHas(std::string_view fragment) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<LogLine> lines_;
  Log::Sink previous_;
  bool quiet_;
};

}  // namespace engine
