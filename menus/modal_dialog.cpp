/*
 * Fills one reusable panel from a request, shows it, and holds the request's callback until the
 * panel is answered or dismissed. Both ways out hide the panel, but only the action button runs
 * the callback. A Show over an open dialog replaces its texts and callback, and the earlier
 * callback never runs.
 */
#include "menus/modal_dialog.h"

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"

#include <utility>

void ModalDialog::Show(Request request) {
  if (!panel) {
    engine::Log::Error("dialog \"" + request.title + "\" cannot show: the dialog has no panel in this scene");
    return;
  }
  if (title) title->text = request.title;
  if (message) message->text = request.message;
  if (actionLabel) actionLabel->text = request.action;
  const bool paired = !request.cancel.empty();
  if (cancelLabel) cancelLabel->text = request.cancel;
  if (cancelButton) cancelButton->SetActive(paired);
  if (engine::ui::Image* image = actionImage.get()) {
    image->sprite = request.destructive && !destructiveSprite.empty() ? destructiveSprite : actionSprite;
    if (auto* rect = image->gameObject()->GetComponent<engine::ui::RectTransform>()) {
      // Later shows start from this saved place, so the offset cannot add up: from x 100 with an
      // offset of 80, two paired shows both give 180, not 260.
      if (!actionPlace_) actionPlace_ = rect->anchoredPosition();
      engine::Vector2 place = *actionPlace_;
      if (paired && cancelButton) place.x += pairOffset;
      rect->SetAnchoredPosition(place);
    }
  }
  onAction_ = std::move(request.onAction);
  shownFrame_ = static_cast<int64_t>(engine::Time::frameCount());
  panel->SetActive(true);
}

bool ModalDialog::IsShowing() const { return panel && panel->activeSelf(); }

void ModalDialog::ActionClicked() {
  if (!IsShowing()) return;
  if (click) click->Play();
  // Hidden first: the action may leave the scene or open another dialog.
  panel->SetActive(false);
  // Emptied before the call, so a callback set by a Show inside the action survives.
  if (auto action = std::exchange(onAction_, nullptr)) action();
}

void ModalDialog::Dismiss() {
  if (!IsShowing()) return;
  if (click) click->Play();
  panel->SetActive(false);
  onAction_ = nullptr;
}

void ModalDialog::Update() {
  if (!IsShowing() || static_cast<int64_t>(engine::Time::frameCount()) == shownFrame_) return;
  if (engine::Input::GetKeyDown(engine::Key::Escape)) Dismiss();
}
