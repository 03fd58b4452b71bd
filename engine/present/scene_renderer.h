#pragma once
// Draws what the loaded scene holds: a camera's view of every active sprite, line,
// mesh, particle system and skeleton, then the interface canvases on top, each
// object only when the camera's culling mask takes its layer. One call per frame for
// the main camera (windowed or off screen), one per picture for the others.

#include "engine/render/canvas.h"

#include <cstdint>
#include <vector>

namespace engine {

class Camera;
class Engine;
class SkeletonAnimation;
class GameObject;
class ParticleSystem;

class SceneRenderer {
 public:
  explicit SceneRenderer(Canvas& canvas) : canvas_(canvas) {}
  // The main camera's view (with no main camera: the interface alone, every layer).
  void Render(const Engine& engine);
  // `camera`'s view, cleared to its background, at the canvas's size.
  void RenderView(const Engine& engine, const Camera& camera);

 private:
  static constexpr int kInterfaceLayer = 1000;  // above every world sorting layer

  void Draw(const Engine& engine, const Camera* camera);
  void DrawWorld(const Engine& engine);
  void DrawInterface(const Engine& engine);
  void DrawInterfaceTree(const GameObject& object, int layer, int& order, float now);
  void DrawPictureParticles(const ParticleSystem& ps);
  void DrawSkeleton(const SkeletonAnimation& anim, const Affine2& placement, float now);
  Canvas& canvas_;
  std::uint32_t cullingMask_ = 0xffffffffu;  // of the view being drawn
  std::vector<Vector2> points_;              // scratch, kept between frames
  std::vector<ColorVertex> vertices_;
};

}  // namespace engine
