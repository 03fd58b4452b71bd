#pragma once
// The Football scene: the stadium, the bird and its ball, the kick points and the balance's
// pivot, and the display over them.

inline constexpr const char* kFootballSceneName = "Football";
inline constexpr int kFootballSceneIndex = 5;

void BuildFootballScene();
