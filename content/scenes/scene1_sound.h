#pragma once
// The level scene's pieces for sound, settings, coins, camera and backgrounds: the
// music manager's template, the settings panel, the coin display, the interface frame
// and the backgrounds, each built from engine components and art names.

#include "engine/core/engine.h"
#include "engine/core/object.h"

class MoneyBar;

// The "MusicManager" template: the manager with its normal loop playing and the fog
// loop waiting, both on the "Music" mixer group.
void RegisterMusicManagerTemplate(engine::Engine& engine);

// "Canvas/Settings", hidden: the two toggles, the reset and the close button.
engine::GameObject* BuildSettingsPanel(engine::Transform* canvas);
// "Canvas/MoneyBar", hidden until a level runs: a coin and the balance, top left.
MoneyBar* BuildMoneyBar(engine::Transform* canvas);
// The canvas's UI frame ("Canvas/Margins") that keeps controls clear of tall screens' edges.
void BuildInterfaceFrame(engine::GameObject* canvas);
// "Background": one hidden picture per fruit kind and the fog picture, switched per level.
void BuildBackgrounds();
