#pragma once
// A plain picture in memory: RGBA8 pixels, rows top to bottom. What a render target
// reads back and what the PNG helpers write and read.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba8&) const = default;
};

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  bool Empty() const { return width <= 0 || height <= 0; }
  std::size_t ByteSize() const {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  }
  // Pixel (x, y), y counted from the top row. The caller keeps x and y in range.
  Rgba8 At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }
};

}  // namespace engine
