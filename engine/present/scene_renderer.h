#pragma once
// Draws what the loaded scene holds: the main camera's view of every active
// sprite, line, mesh, particle system and skeleton, then the interface canvases
// on top, then the fade. One call per frame, windowed or off screen.

#include "engine/render/canvas.h"

namespace engine {

class Engine;
class SkeletonAnimation;
class GameObject;

class SceneRenderer {
 public:
  explicit SceneRenderer(Canvas& canvas) : canvas_(canvas) {}
  void Render(const Engine& engine);

 private:
  static constexpr int kInterfaceLayer = 1000;  // above every world sorting layer

  void DrawWorld(const Engine& engine);
  void DrawInterface(const Engine& engine);
  void DrawInterfaceTree(const GameObject& object, int layer, int& order, float now);
  void DrawSkeleton(const SkeletonAnimation& anim, const Affine2& placement, float now);
  Canvas& canvas_;
  std::vector<Vector2> points_;  // scratch, kept between frames
  std::vector<ColorVertex> vertices_;
};

}  // namespace engine
