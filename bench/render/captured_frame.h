#pragma once
// The baseline of the rendering benchmarks: the triangles a canvas frame sent, copied
// into plain arrays once and drawn again with plain SDL calls.

#include "engine/render/draw_list.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace bench {

struct CapturedFrame {
  struct Call {
    SDL_Texture* texture;  // owned by the canvas, which must outlive the capture
    bool blend;
    std::vector<int> indices;
  };
  std::vector<SDL_Vertex> vertices;
  std::vector<Call> calls;

  void Capture(const engine::DrawList& list) {
    vertices.assign(list.Vertices().begin(), list.Vertices().end());
    calls.clear();
    for (const engine::DrawList::Batch& b : list.Batches()) {
      calls.push_back({b.texture, b.blend, std::vector<int>(b.indices, b.indices + b.indexCount)});
    }
  }

  std::size_t Triangles() const {
    std::size_t n = 0;
    for (const Call& call : calls) n += call.indices.size() / 3;
    return n;
  }

  // Clears to black and draws every call, then lets the software renderer rasterise.
  void Draw(SDL_Renderer* r) const {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    for (const Call& call : calls) {
      SDL_SetRenderDrawBlendMode(r, call.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
      SDL_RenderGeometry(r, call.texture, vertices.data(), static_cast<int>(vertices.size()),
                         call.indices.data(), static_cast<int>(call.indices.size()));
    }
    SDL_RenderFlush(r);
  }
};

}  // namespace bench
