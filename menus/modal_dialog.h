#pragma once
// The desktop form of Dialogs: a panel over the whole interface that blocks the screen
// below it, with the title, the message and the one action button. The back key, the
// close button and a tap beside the panel dismiss it.

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/text.h"
#include "menus/dialogs.h"

class ModalDialog : public engine::Component, public Dialogs {
 public:
  // ---- set by the scene. The component sits on an object that stays active; `panel`
  // (a child) is what shows and hides.
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::ui::Text> title, message, actionLabel;
  engine::Ref<engine::AudioSource> click;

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
};
