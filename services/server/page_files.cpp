#include "services/server/page_files.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>

namespace services {
namespace {

constexpr const char* kPage = "cooravel.html";

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

const char* ContentType(std::string_view name) {
  const auto ends = [&](std::string_view suffix) {
    return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
  };
  if (ends(".html")) return "text/html; charset=utf-8";
  if (ends(".js")) return "text/javascript; charset=utf-8";
  if (ends(".wasm")) return "application/wasm";
  if (ends(".json")) return "application/json; charset=utf-8";
  if (ends(".webmanifest")) return "application/manifest+json";
  if (ends(".png")) return "image/png";
  if (ends(".css")) return "text/css; charset=utf-8";
  return "application/octet-stream";
}

// The path's file name inside the folder, or nothing for a path that must not be served: every
// part a plain name (no "..", no hidden or empty parts), no precompressed copy asked for itself.
std::optional<std::string> FileName(std::string_view path) {
  if (path.empty() || path.front() != '/') return std::nullopt;
  path.remove_prefix(1);
  if (path.empty()) return std::string(kPage);
  std::string name;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part.empty() || part.front() == '.' || part.find('\\') != std::string_view::npos) return std::nullopt;
    if (!name.empty()) name += '/';
    name += part;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  const std::string lower = Lower(name);
  if (lower.size() > 3 && (lower.ends_with(".gz") || lower.ends_with(".br"))) return std::nullopt;
  return name;
}

// Names one version of one file as sent: its size and time of change, and the encoding.
std::string EntityTag(const std::filesystem::path& file, size_t size, std::string_view coding) {
  std::error_code ec;
  const auto changed = std::filesystem::last_write_time(file, ec);
  const auto ticks = ec ? 0 : static_cast<long long>(changed.time_since_epoch().count());
  return "\"" + std::to_string(size) + "-" + std::to_string(ticks) + (coding.empty() ? "" : "-") +
         std::string(coding) + "\"";
}

// If-None-Match holds the tag (or is "*"): the browser's copy is this one.
bool AlreadyHeld(std::string_view header, std::string_view tag) {
  if (Trim(header) == "*") return true;
  while (!header.empty()) {
    const size_t comma = header.find(',');
    std::string_view item = Trim(header.substr(0, comma));
    if (item.starts_with("W/")) item.remove_prefix(2);
    if (item == tag) return true;
    if (comma == std::string_view::npos) break;
    header.remove_prefix(comma + 1);
  }
  return false;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

AcceptedEncodings ParseAcceptEncoding(std::string_view header) {
  AcceptedEncodings accepted;
  while (!header.empty()) {
    const size_t comma = header.find(',');
    std::string_view item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view() : header.substr(comma + 1);
    const size_t semicolon = item.find(';');
    const std::string coding = Lower(Trim(item.substr(0, semicolon)));
    bool refused = false;
    if (semicolon != std::string_view::npos) {
      const std::string params = Lower(Trim(item.substr(semicolon + 1)));
      // "q=0", "q=0.0", "q=0.000": refused; any other weight accepts.
      if (params.starts_with("q=")) {
        const std::string_view q = std::string_view(params).substr(2);
        refused = !q.empty() && q.find_first_not_of("0.") == std::string_view::npos;
      }
    }
    if (coding == "br") accepted.brotli = !refused;
    if (coding == "gzip") accepted.gzip = !refused;
  }
  return accepted;
}

void ServePageFolder(httplib::Server& server, std::string folder) {
  const std::filesystem::path root(std::move(folder));
  const auto serve = [root](const httplib::Request& req, httplib::Response& res) {
    const auto name = FileName(req.path);
    std::optional<std::string> body;
    if (name) body = ReadFile(root / *name);
    if (!body) {
      res.status = 404;
      res.set_content("not found\n", "text/plain; charset=utf-8");
      return;
    }
    const AcceptedEncodings accepted = ParseAcceptEncoding(req.get_header_value("Accept-Encoding"));
    const std::pair<bool, const char*> encodings[] = {{accepted.brotli, "br"}, {accepted.gzip, "gzip"}};
    std::filesystem::path sent = root / *name;
    std::string_view sentCoding;
    for (const auto& [ok, coding] : encodings) {
      if (!ok) continue;
      const std::filesystem::path packedFile = root / (*name + (coding[0] == 'b' ? ".br" : ".gz"));
      auto packed = ReadFile(packedFile);
      if (!packed) continue;
      body = std::move(packed);
      sent = packedFile;
      sentCoding = coding;
      res.set_header("Content-Encoding", coding);
      break;
    }
    // One answer per encoding: a cache keeps them apart. Every file is asked for again (never kept
    // stale), and a browser that holds this version gets a bodiless 304: the offline worker's copy
    // of each file, fetched just after the page's own, costs no second download.
    res.set_header("Vary", "Accept-Encoding");
    res.set_header("Cache-Control", "no-cache");
    const std::string tag = EntityTag(sent, body->size(), sentCoding);
    res.set_header("ETag", tag);
    if (AlreadyHeld(req.get_header_value("If-None-Match"), tag)) {
      res.status = 304;
      return;
    }
    // Given as a provider of known length: the library compresses a text body set whole on its
    // own, which would pack a packed copy twice (and answers the page uncompressed or not at all).
    auto shared = std::make_shared<const std::string>(std::move(*body));
    res.set_content_provider(shared->size(), ContentType(*name),
                             [shared](size_t offset, size_t length, httplib::DataSink& sink) {
                               sink.write(shared->data() + offset, length);
                               return true;
                             });
  };
  server.Get(R"(/.*)", serve);
}

}  // namespace services
