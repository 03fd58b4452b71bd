/*
 * The first line from the page builds the driver and its game operations on the stored engine;
 * later lines reuse that driver, so its state carries over from call to call.
 */
#include "app/page_driver.h"

#include "app/driver.h"
#include "app/game_driver.h"

#include <emscripten.h>
#include <memory>
#include <string>

namespace {

engine::Engine* drivenEngine = nullptr;
std::unique_ptr<Driver> pageDriver;
std::string lastReply;

}  // namespace

void ServeDriverToPage(engine::Engine& engine) { drivenEngine = &engine; }

extern "C" EMSCRIPTEN_KEEPALIVE const char* cooravel_driver_line(const char* line) {
  if (drivenEngine == nullptr) return R"({"ok":false,"error":"the game has not started yet"})";
  if (!pageDriver) {
    pageDriver = std::make_unique<Driver>(*drivenEngine);
    AddGameOperations(*pageDriver, *drivenEngine);
  }
  // A null line is handled as an empty one.
  lastReply = pageDriver->HandleLine(line == nullptr ? "" : line);
  return lastReply.c_str();
}
