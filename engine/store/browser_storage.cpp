#include "engine/store/browser_storage.h"

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

void CopyFilesToDurableStorage() {
#if defined(__EMSCRIPTEN__)
  // The page's script copies the data folder into IndexedDB; a copy asked for while one runs
  // follows it, so the last write always gets one.
  EM_ASM({
    if (Module.cooravelSyncStorage) Module.cooravelSyncStorage();
  });
#endif
}

}  // namespace engine
