/*
 * Passes SDL's log messages to the engine's log, picking the level by priority.
 */
#include "engine/present/sdl_log.h"

#include "engine/core/log.h"

#include <SDL.h>

#include <string>

namespace engine {
namespace {

void Forward(void*, int, SDL_LogPriority priority, const char* message) {
  const std::string text = std::string("SDL: ") + (message ? message : "");
  // SDL priorities rise with severity, so errors and critical messages land here too.
  if (priority >= SDL_LOG_PRIORITY_WARN) {
    Log::Warning(text);
  } else {
    Log::Info(text);
  }
}

}  // namespace

void ForwardSdlLog() { SDL_LogSetOutputFunction(&Forward, nullptr); }

}  // namespace engine
