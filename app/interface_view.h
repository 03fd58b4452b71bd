#pragma once
// What a player sees of the interface at one moment: every element's rectangle on screen and
// whether it is drawn and not hidden behind an opaque image drawn after it. Built once per
// question from the canvases' draw order, so it reads the frame as the renderer would draw it.

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

#include <vector>

class InterfaceView {
 public:
  InterfaceView();

  // Whether `o` (an interface element) shows: a graphic of its own, or of one of its
  // children, is drawn and not covered.
  bool Visible(const engine::GameObject& o) const;
  static engine::ui::Rect ScreenRect(const engine::GameObject& o);

 private:
  struct Drawn {
    const engine::GameObject* object;
    engine::ui::Rect rect;
    bool covers;   // an opaque image: what it fills is hidden
    bool covered;  // under a cover drawn after it
  };
  void Collect(const engine::GameObject& o);
  bool Covered(size_t index) const;
  std::vector<Drawn> drawn_;  // back to front
};
