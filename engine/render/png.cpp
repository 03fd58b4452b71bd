/*
 * Converts between RGBA pixels in memory and PNG files through the stb libraries. Writing checks
 * the size, optionally strips alpha, encodes the whole picture into memory and only then touches
 * the disk through ReplaceFile, so an encoding failure leaves no file behind. Reading lets stb
 * decode to four channels, checks the size and copies the result into the caller's picture.
 */
#include "engine/render/png.h"

#include "engine/core/log.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {
// Bounds both writing and reading: 16384 * 16384 * 4 is 2^30 bytes, which still fits a 32-bit
// signed int.
constexpr int kMaxSide = 16384;

// The encoder's output callback: context is the vector handed to stbi_write_png_to_func, and
// appending keeps the chunks in order however many arrive.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Writes `bytes` to a temporary file next to `path`, then renames it over `path`: the
// rename is atomic on one file system, so readers see the old file or the new one. The
// bytes reach the disk before the rename, so a power cut cannot leave the new name on an
// empty file either.
bool ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  const std::string temporary = path + ".tmp";
  std::FILE* f = std::fopen(temporary.c_str(), "wb");
  if (f == nullptr) {
    Log::Error("png: cannot write '" + path + "': " + std::strerror(errno));
    return false;
  }
  // The order matters: fflush hands the stdio buffer to the system, and only then can fsync push
  // it to disk.
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() && std::fflush(f) == 0 &&
                       ::fsync(::fileno(f)) == 0;
  // Saved before fclose can overwrite errno; the message uses it when writing failed, and the
  // later errno when only closing did.
  const int writeError = errno;
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    Log::Error("png: cannot write '" + path + "': " + std::strerror(written ? errno : writeError));
    std::remove(temporary.c_str());
    return false;
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    Log::Error("png: cannot replace '" + path + "': " + std::strerror(errno));
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool WritePng(const std::string& path, int width, int height, std::span<const std::uint8_t> rgba,
              PngChannels channels) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    Log::Error("png: refusing to write '" + path + "': size " + std::to_string(width) + "x" +
               std::to_string(height) + " is out of range");
    return false;
  }
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Input is four bytes per pixel even when Rgb is asked for: 2x2 needs 16 bytes.
  if (rgba.size() != pixels * 4) {
    Log::Error("png: refusing to write '" + path + "': " + std::to_string(rgba.size()) + " bytes given, " +
               std::to_string(pixels * 4) + " expected for " + std::to_string(width) + "x" +
               std::to_string(height) + " RGBA");
    return false;
  }
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* source = rgba.data();
  int components = 4;
  if (channels == PngChannels::Rgb) {
    rgb.resize(pixels * 3);
    // Packs the colours tightly: pixel 1 moves from bytes 4-6 to bytes 3-5.
    for (std::size_t i = 0; i < pixels; ++i) std::memcpy(&rgb[i * 3], &rgba[i * 4], 3);
    source = rgb.data();
    components = 3;
  }
  std::vector<std::uint8_t> encoded;
  if (stbi_write_png_to_func(AppendBytes, &encoded, width, height, components, source, width * components) ==
      0) {
    Log::Error("png: cannot encode '" + path + "'");
    return false;
  }
  return ReplaceFile(path, encoded);
}

bool WritePng(const std::string& path, const RgbaImage& image, PngChannels channels) {
  return WritePng(path, image.width, image.height, image.pixels, channels);
}

bool ReadPng(const std::string& path, RgbaImage& out, int* fileChannels) {
  out = {};
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb deliver RGBA, while channels still reports the file's own count.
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
  if (fileChannels != nullptr) *fileChannels = channels;
  return true;
}

}  // namespace engine
