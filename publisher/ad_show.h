#pragma once
// Hides the host's banner each time its object is shown (on the video panel: a banner must not
// sit over the video).

#include "engine/core/object.h"

class ADShow : public engine::Component {
 protected:
  void OnEnable() override;
};
