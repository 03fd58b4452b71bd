#pragma once
// PNG files for screenshots and the in-game photo: write RGBA8 pixels, read them back.

#include "engine/render/rgba_image.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Writes `rgba` (width * height * 4 bytes, top row first) as a PNG file. Returns false
// and logs when the size does not match the pixels or the file cannot be written.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> rgba);
[[nodiscard]] bool WritePng(const std::string& path, const RgbaImage& image);

// Reads any PNG as RGBA8. Returns false and logs (leaving `out` empty) when the file is
// missing or not a picture.
[[nodiscard]] bool ReadPng(const std::string& path, RgbaImage& out);

}  // namespace engine
