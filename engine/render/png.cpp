#include "engine/render/png.h"

#include "engine/core/log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

namespace engine {
namespace {
constexpr int kMaxSide = 16384;
}  // namespace

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("png: refusing to write '" + path + "': size " + std::to_string(width) + "x" +
               std::to_string(height) + " is out of range");
    return false;
  }
  const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (rgba.size() != expected) {
    Log::Error("png: refusing to write '" + path + "': " + std::to_string(rgba.size()) + " bytes given, " +
               std::to_string(expected) + " expected for " + std::to_string(width) + "x" +
               std::to_string(height) + " RGBA");
    return false;
  }
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("png: cannot write '" + path + "' (folder missing or not writable?)");
    return false;
  }
  return true;
}

bool WritePng(const std::string& path, const RgbaImage& image) {
  return WritePng(path, image.width, image.height, image.pixels);
}

bool ReadPng(const std::string& path, RgbaImage& out) {
  out = {};
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (data == nullptr) {
    Log::Error("png: cannot read '" + path + "': " + stbi_failure_reason());
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) {
    stbi_image_free(data);
    Log::Error("png: '" + path + "' has an unusable size " + std::to_string(w) + "x" + std::to_string(h));
    return false;
  }
  out.width = w;
  out.height = h;
  out.pixels.resize(out.ByteSize());
  std::memcpy(out.pixels.data(), data, out.pixels.size());
  stbi_image_free(data);
  return true;
}

}  // namespace engine
