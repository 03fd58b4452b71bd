#pragma once
// The plain full-screen picture shown while a rewarded video plays: it covers the game (and takes
// its taps) and counts down the seconds to the reward when the game itself plays the video.

#include "engine/core/object.h"
#include "engine/ui/text.h"

#include <optional>
#include <string>

class VideoPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> label;

  // secondsLeft: the countdown; nullopt while the host plays the video and the game cannot know.
  void Show(std::optional<int> secondsLeft);
  void Hide();
  bool shown() const;
  std::string text() const;

  // The label in the chosen language.
  static std::string Caption(std::optional<int> secondsLeft, bool chinese);

 private:
  std::optional<int> shownSeconds_;
};
