/*
 * Maps the enabled input fields to window rectangles for a platform's text element, and turns that
 * element's edits into queued erase and text input. Both work on whole snapshots, so no state is
 * kept between calls.
 */
#include "engine/present/text_entry.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/utf8.h"

namespace engine {
namespace {

// The flip uses the field's top edge: in an area at y 0 of height 800, a field from 650 to 700
// lands at y 100, height 50.
WindowRect ToWindow(const ui::Rect& screen, const PlayArea& area) {
  // Screen pixels have their origin at the bottom-left of the play area, y up.
  return {static_cast<float>(area.x) + screen.min.x, static_cast<float>(area.y + area.height) - screen.max.y,
          screen.width(), screen.height()};
}

}  // namespace

TextEntryView ViewTextEntry(const PlayArea& area) {
  TextEntryView view;
  ui::InputField* focused = ui::InputField::focused();
  for (ui::InputField* field : ui::InputField::enabledFields()) {
    GameObject& o = *field->gameObject();
    if (!o.activeInHierarchy() || !field->interactable || !ui::CanvasGroup::IsInteractable(o)) continue;
    const ui::Rect r = ui::ComputeLayout(o).screenRect();
    if (r.width() <= 0 || r.height() <= 0) continue;
    view.fields.push_back(ToWindow(r, area));
    if (field == focused) view.rect = view.fields.back();
  }
  // Set even when the loop skipped the focused field, so rect can still be all zeros here.
  if (focused != nullptr) {
    view.focused = true;
    view.text = focused->text();
  }
  return view;
}

void QueueTextElementEdit(InputState& input, std::string_view shown, std::string_view now) {
  const utf8::EndEdit edit = utf8::Difference(utf8::Sanitize(shown), utf8::Sanitize(now));
  if (edit.erase > 0) input.QueueErase(edit.erase);
  if (!edit.append.empty()) input.QueueText(edit.append);
}

}  // namespace engine
