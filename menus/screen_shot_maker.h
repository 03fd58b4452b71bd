#pragma once
// A developer's tool for store pictures: on the C key it saves the main camera's view,
// interface included, at two preset phone and tablet sizes as "iPhonePlus_n.png" and
// "iPadPro_n.png" in the data folder, n counting up across runs.

#include "engine/core/object.h"
#include "engine/core/sequence.h"
#include "engine/gfx/camera.h"
#include "engine/gfx/render_texture.h"

#include <string>
#include <string_view>

class ScreenShotMaker : public engine::Component {
 public:
  // The camera to capture; the interface canvases it does not cull are drawn with it.
  engine::Ref<engine::Camera> camera;
  engine::Ref<engine::RenderTexture> iPhonePlus;
  engine::Ref<engine::RenderTexture> iPadPro;

  bool IsRunning() const { return sequence_.IsRunning(); }

 protected:
  void Update() override;

 private:
  engine::Sequence MakeScreenShots();
  // Draws the camera into `picture` and writes it as "<prefix><n>.png"; the file's
  // path, or empty (logged) when any step failed.
  std::string Capture(engine::RenderTexture* picture, std::string_view prefix, int n);

  engine::SequenceSlot sequence_;
};
