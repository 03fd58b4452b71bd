/*
 * Routes each log line either to an installed sink or, without one, to a private copy of standard
 * error filtered by the threshold. QuietStderr and LogCapture are scope guards over the same
 * process-wide state: the first redirects the standard error descriptor, the second swaps the
 * sink, and both put back what they found when they end.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace engine {
namespace {

// Web requests and the audio thread may log, so the sink is guarded.
std::mutex& SinkMutex() {
  // Function-local statics are built on first use, so logging also works while other globals are
  // still being constructed.
  static std::mutex m;
  return m;
}

Log::Sink& CurrentSink() {
  static Log::Sink sink;
  return sink;
}

std::atomic<LogLevel>& ThresholdLevel() {
  static std::atomic<LogLevel> level{LogLevel::Info};
  return level;
}

// The log's own copy of standard error, taken before anyone quiets it.
FILE* Terminal() {
  static FILE* terminal = [] {
    // A duplicated descriptor keeps pointing at the original target after descriptor 2 is
    // redirected. If the copy can't be made, plain stderr serves instead, and log lines are then
    // silenced along with everything else.
    const int fd = ::dup(STDERR_FILENO);
    FILE* f = fd >= 0 ? ::fdopen(fd, "w") : nullptr;
    if (f == nullptr) return stderr;
    std::setvbuf(f, nullptr, _IOLBF, 0);
    return f;
  }();
  return terminal;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  // The sink is copied under the lock and called after it is released, so a sink that logs or
  // replaces the sink doesn't deadlock on the mutex.
  Sink sink;
  {
    std::lock_guard lock(SinkMutex());
    sink = CurrentSink();
  }
  if (sink) {
    sink(level, text);
    return;
  }
  // Reached only without a sink, which is why sinks see lines below the threshold too.
  if (level < Threshold()) return;
  // A string_view need not end in a null character, so its length is passed as the precision.
  std::fprintf(Terminal(), "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
  for (LogLevel level : {LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    if (name == LevelName(level)) return level;
  }
  return std::nullopt;
}

void Log::SetThreshold(LogLevel level) { ThresholdLevel() = level; }
LogLevel Log::Threshold() { return ThresholdLevel(); }

QuietStderr::QuietStderr() {
  // Must run before the redirection: a first call made later would duplicate /dev/null.
  Terminal();  // the log keeps the real one
  std::fflush(stderr);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) return;
  saved_ = ::dup(STDERR_FILENO);
  if (saved_ >= 0) ::dup2(null, STDERR_FILENO);
  ::close(null);
}

QuietStderr::~QuietStderr() {
  // Still -1 when the constructor could not open or duplicate, in which case there is nothing to
  // restore.
  if (saved_ < 0) return;
  std::fflush(stderr);
  ::dup2(saved_, STDERR_FILENO);
  ::close(saved_);
}

Log::Sink Log::SetSink(Sink sink) {
  std::lock_guard lock(SinkMutex());
  Sink previous = std::move(CurrentSink());
  CurrentSink() = std::move(sink);
  return previous;
}

LogCapture::LogCapture() : quiet_(std::getenv("COORAVEL_TEST_LOG") == nullptr) {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (!quiet_) {
      std::fprintf(stderr, "[%s] %.*s\n", Log::LevelName(level), static_cast<int>(text.size()), text.data());
    }
  });
}

// The sink points at this capture, so it is replaced before the members go. Overlapping captures
// must end in reverse order, or a sink of a dead capture would be put back.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view text) const {
  for (const auto& line : lines_) {
    if (line.text == text) return true;
  }
  return false;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& line : lines_) {
    if (line.level == level && line.text == text) return true;
  }
  return false;
}

bool LogCapture::AnyLineHas(std::string_view fragment) const {
  for (const auto& line : lines_) {
    if (line.text.find(fragment) != std::string::npos) return true;
  }
  return false;
}

}  // namespace engine
