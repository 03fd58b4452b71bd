#pragma once
// The advertising manager's template: the manager and the full-screen video panel it shows on a
// canvas of its own, kept across scenes with the manager.

#include "engine/core/engine.h"

void RegisterAdsManagerTemplate(engine::Engine& engine);
