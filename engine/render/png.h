#pragma once
// PNG files for screenshots and the in-game photo: write RGBA8 pixels (with their alpha
// or as plain RGB), read them back.

#include "engine/render/rgba_image.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

// Rgb drops the alpha channel: photos and screenshots are opaque pictures, and viewers
// and share sheets show a file without alpha the same everywhere.
enum class PngChannels { Rgba, Rgb };

// Writes `rgba` (width * height * 4 bytes, top row first) as a PNG file. The file is
// written beside the target under a temporary name and renamed over it, so a kill
// mid-write leaves the previous file whole. Returns false and logs (leaving the old
// file as it was) when the size does not match the pixels or the file cannot be written.
[[nodiscard]] bool WritePng(const std::string& path, int width, int height,
                            std::span<const std::uint8_t> rgba, PngChannels channels = PngChannels::Rgba);
[[nodiscard]] bool WritePng(const std::string& path, const RgbaImage& image,
                            PngChannels channels = PngChannels::Rgba);

// Reads any PNG as RGBA8 (an RGB file reads with opaque alpha); `fileChannels`, when
// given, receives how many channels the file itself holds. Returns false and logs
// (leaving `out` empty) when the file is missing or not a picture.
[[nodiscard]] bool ReadPng(const std::string& path, RgbaImage& out, int* fileChannels = nullptr);

}  // namespace engine
