#pragma once
// The automation driver for the page's script in the web build: the page calls
// cooravel_driver_line with one JSON line and reads the reply line, as a script does on desktop.

#include "engine/core/engine.h"

// From now on the page's calls drive this engine, which must outlive them. The driver itself
// (which keeps every log line for "log") is made on the first call, so a page nobody drives
// keeps nothing.
void ServeDriverToPage(engine::Engine& engine);

// One request line in, one reply line out; the reply stays valid until the next call.
extern "C" const char* cooravel_driver_line(const char* line);
