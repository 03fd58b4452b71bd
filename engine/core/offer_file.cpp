/*
 * Passes a file's path, name, type and text to the page's offerFile hook in a browser build, and
 * returns false in any other build.
 */
#include "engine/core/offer_file.h"

#include <string>

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

namespace engine {

bool OfferFile(std::string_view path, std::string_view name, std::string_view type, std::string_view text) {
#if defined(__EMSCRIPTEN__)
  // UTF8ToString reads up to a zero byte, which a string_view need not have, so each argument is
  // copied first.
  const std::string p(path), n(name), t(type), x(text);
  return EM_ASM_INT(
             {
               if (!Module['offerFile']) return 0;
               Module['offerFile'](UTF8ToString($0), UTF8ToString($1), UTF8ToString($2), UTF8ToString($3));
               return 1;
             },
             p.c_str(), n.c_str(), t.c_str(), x.c_str()) != 0;
#else
  (void)path, (void)name, (void)type, (void)text;
  return false;
#endif
}

}  // namespace engine
