#pragma once
// The web game's page folder served by the services themselves, so the page and the services it
// calls share one origin (no settings file, no cross-origin reading). A file is sent as the
// precompressed copy beside it (NAME.br, NAME.gz) when the browser accepts that encoding.

#include <httplib.h>

#include <string>
#include <string_view>

namespace services {

// The encodings the request's Accept-Encoding allows (a q of 0 refuses one), best first of those we keep.
struct AcceptedEncodings {
  bool brotli = false;
  bool gzip = false;
};
AcceptedEncodings ParseAcceptEncoding(std::string_view header);

// GET and HEAD of any other path are answered from `folder`: "/" is the page, a name that leaves the
// folder or a hidden name is not found, and the precompressed copies are never sent as themselves.
void ServePageFolder(httplib::Server& server, std::string folder);

}  // namespace services
