#pragma once
// The desktop form of Dialogs: a panel over the whole interface that blocks the screen
// below it, with the title, the message and the one action button. The back key, the
// close button and a tap beside the panel dismiss it.

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "frame/dialogs.h"

#include <optional>
#include <string>

class ModalDialog : public engine::Component, public Dialogs {
 public:
  // ---- set by the scene. The component sits on an object that stays active; `panel`
  // (a child) is what shows and hides.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::ui::Text> title, message, actionLabel;
  engine::Ref<engine::AudioSource> click;
  // The action button, drawn with `actionSprite` or, for a destructive action, `destructiveSprite`;
  // alone it stands at its place in the scene, beside the cancel button it moves `pairOffset` aside.
  engine::Ref<engine::ui::Image> actionImage;
  std::string actionSprite, destructiveSprite;
  engine::Ref<engine::GameObject> cancelButton;  // hidden unless the request names a cancel
  engine::Ref<engine::ui::Text> cancelLabel;
  float pairOffset = 0;

  void Show(Request request) override;
  bool IsShowing() const override;

  // ---- bound to the panel's buttons
  void ActionClicked();
  void Dismiss();

 protected:
  void Awake() override { Install(this); }
  void OnDestroy() override { Uninstall(this); }
  void Update() override;

 private:
  std::function<void()> onAction_;
  // The frame the dialog opened in: the key press that opened it must not also close it.
  int64_t shownFrame_ = -1;
  // Where the action button stands alone (read once, the first time the dialog shows).
  std::optional<engine::Vector2> actionPlace_;
};
