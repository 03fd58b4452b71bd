#pragma once
// The scene that opens the game: the identity form and the play-time limits' boards.

inline constexpr const char* kIdentitySceneName = "Identity";

// Builds the scene's objects (registered at build position 0).
void BuildIdentityScene();
