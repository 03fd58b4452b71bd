#pragma once
// Stretches the sprite on its object over the whole view of the camera it hangs under (the
// main camera otherwise), each time it is shown, so an overlay's edges sit on the screen's.

#include "engine/core/object.h"

class ScreenOverlay : public engine::Component {
 protected:
  void OnEnable() override;
};
