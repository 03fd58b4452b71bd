/*
 * Compares the current text entry view of the play area with the one last sent and calls the page
 * only when they differ; the page's edits come back through an exported function that queues them
 * on the current engine's input.
 */
#include "engine/present/browser_text_entry.h"

#include "engine/core/engine.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>

// The page's side, in browser_text_entry.js.
extern "C" void engine_text_element_sync(int focused, float x, float y, float width, float height,
                                         const char* text, const float* fields, int fieldCount);

// The box's text changed from what the game last gave it (`shown`) to `now`.
extern "C" EMSCRIPTEN_KEEPALIVE void engine_text_element_input(const char* shown, const char* now) {
  if (!engine::Engine::HasCurrent() || shown == nullptr || now == nullptr) return;
  engine::QueueTextElementEdit(engine::Engine::Current().input(), shown, now);
}
#endif

namespace engine {

void BrowserTextEntry::Sync(const PlayArea& area) {
  TextEntryView view = ViewTextEntry(area);
  if (view == shown_) return;
  shown_ = std::move(view);
#if defined(__EMSCRIPTEN__)
  std::vector<float> fields;
  // Each field adds four floats, in the order x, y, width, height: two fields give eight floats,
  // while the count passed below is 2.
  for (const WindowRect& r : shown_.fields) fields.insert(fields.end(), {r.x, r.y, r.width, r.height});
  const WindowRect& r = shown_.rect;
  engine_text_element_sync(shown_.focused ? 1 : 0, r.x, r.y, r.width, r.height, shown_.text.c_str(),
                           fields.data(), static_cast<int>(shown_.fields.size()));
#endif
}

}  // namespace engine
