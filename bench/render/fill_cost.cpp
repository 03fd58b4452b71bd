// fill_cost [WIDTH HEIGHT] [FRAMES]: what one full-window layer costs SDL's renderer, in CPU time
// of the whole process a frame (the renderer's worker threads included), for each kind of layer a
// frame of the game is made of: plain colour and textured, opaque and blended, texels sampled as
// they are and filtered. Run it in a real window, e.g. under Xvfb with SDL_RENDER_DRIVER=opengl, to
// see what a GL that draws on the processor charges a pixel; each frame waits out the rest of a
// 60 fps frame as the game does, so the workers sleep between frames as they do there.

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

double ProcessSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Layer {
  const char* name;
  bool textured = false;
  bool blend = false;
  bool filtered = false;
  bool layer = true;  // false: the clear alone
};

constexpr Layer kLayers[] = {
    {"clear only", false, false, false, false},
    {"plain, opaque"},
    {"plain, blended", false, true},
    {"texture, opaque, texel on pixel", true},
    {"texture, blended, texel on pixel", true, true},
    {"texture, opaque, filtered", true, false, true},
    {"texture, blended, filtered", true, true, true},
};

}  // namespace

int main(int argc, char** argv) {
  const int width = argc > 2 ? std::atoi(argv[1]) : 1080;
  const int height = argc > 2 ? std::atoi(argv[2]) : 1920;
  const int frames = argc > 3 ? std::atoi(argv[3]) : argc == 2 ? std::atoi(argv[1]) : 300;
  if (width <= 0 || height <= 0 || frames <= 0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "usage: %s [WIDTH HEIGHT] [FRAMES] (in a window: %s)\n", argv[0], SDL_GetError());
    return 2;
  }
  SDL_Window* window = SDL_CreateWindow("fill cost", 0, 0, width, height, SDL_WINDOW_SHOWN);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "no window renderer: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  // Texels that differ from their neighbours, so no sampler can take a short cut on them.
  std::vector<std::uint32_t> texels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < texels.size(); ++i)
    texels[i] = 0xFF000000u | ((static_cast<std::uint32_t>(i) * 2654435761u) >> 8);
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  SDL_UpdateTexture(texture, nullptr, texels.data(), width * 4);

  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  std::printf("%s, %dx%d, %d frames a layer: process CPU a frame\n", info.name, width, height, frames);
  double clearMs = 0;
  for (const Layer& layer : kLayers) {
    SDL_SetTextureBlendMode(texture, layer.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(texture, layer.filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetRenderDrawBlendMode(renderer, layer.blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    const Uint8 alpha = layer.blend ? 200 : 255;
    // Filtered: the texture is shown a little smaller than it is, as a turned or scaled picture is.
    const float inset = layer.filtered ? 0.25f : 0.0f;
    const SDL_Vertex quad[4] = {{{0, 0}, {255, 255, 255, alpha}, {inset / w, inset / h}},
                                {{w, 0}, {255, 255, 255, alpha}, {1 - inset / w, inset / h}},
                                {{w, h}, {255, 255, 255, alpha}, {1 - inset / w, 1 - inset / h}},
                                {{0, h}, {255, 255, 255, alpha}, {inset / w, 1 - inset / h}}};
    double start = 0;
    Uint64 next = SDL_GetPerformanceCounter();
    const Uint64 frame = SDL_GetPerformanceFrequency() / 60;
    for (int f = -30; f < frames; ++f) {  // 30 frames to warm up (shaders compiled, caches filled)
      if (f == 0) start = ProcessSeconds();
      SDL_Event event;
      while (SDL_PollEvent(&event)) {
      }
      SDL_SetRenderDrawColor(renderer, 20, 30, 40, 255);
      SDL_RenderClear(renderer);
      if (layer.layer) SDL_RenderGeometry(renderer, layer.textured ? texture : nullptr, quad, 4, indices, 6);
      SDL_RenderPresent(renderer);
      next += frame;
      const Uint64 now = SDL_GetPerformanceCounter();
      if (now < next) SDL_Delay(static_cast<Uint32>((next - now) * 1000 / SDL_GetPerformanceFrequency()));
    }
    const double ms = (ProcessSeconds() - start) * 1000 / frames;
    if (!layer.layer) clearMs = ms;
    std::printf("  %-34s %6.2f ms", layer.name, ms);
    if (layer.layer)
      std::printf("   the layer %6.2f ms, %5.2f ns a pixel", ms - clearMs, (ms - clearMs) * 1e6 / (w * h));
    std::printf("\n");
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
