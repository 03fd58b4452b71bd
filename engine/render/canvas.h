#pragma once
// The one drawing interface of the game: shapes, strokes, meshes, sprites and text in world,
// pixel or canvas units, collected per frame, sorted by (layer, order, submission) and
// sent to a window or an off-screen target as a few batched geometry calls. Sprites and
// other still drawings are kept as pictures (sprite_pictures.h) and sent as quads.

#include "engine/core/math.h"
#include "engine/render/affine2.h"
#include "engine/render/clip_region.h"
#include "engine/render/ortho_camera.h"
#include "engine/render/play_area.h"
#include "engine/render/rgba_image.h"
#include "engine/render/sprite_library.h"
#include "engine/render/text_style.h"
#include "engine/render/triangulator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Texture;

namespace engine {

class DrawList;
class PictureCache;
class RenderTarget;
class SpritePictures;
class TextCache;

#if defined(__EMSCRIPTEN__)
inline constexpr const char* kDefaultFontPath = "/fonts/cooravel.ttf";  // packed into the web page
#else
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
#endif

// Texels of new pictures a frame. A browser's page makes them slower (every making is a
// WebGL target switch and upload, on a phone's core) and its screen is smaller: a scene that
// opens with all its pictures new spreads them over a few more frames there, none long.
// A sprite picture is read back from the texture it is drawn into: in a browser that waits
// for the GPU, a cost of its own however small the picture, so each counts for that many
// texels more there (a frame makes a dozen at most). Text runs are rasterised on the CPU.
#if defined(__EMSCRIPTEN__)
inline constexpr long long kDefaultPictureBudgetPixels = 300'000;
inline constexpr long long kDefaultPictureReadBackPixels = 25'000;
#else
inline constexpr long long kDefaultPictureBudgetPixels = 1'500'000;
inline constexpr long long kDefaultPictureReadBackPixels = 0;
#endif

// The font of every canvas whose definition names no other: the game sets it once at start from
// its settings, so windows, screenshots and pictures all draw text in the font the player chose.
void SetDefaultFontPath(std::string path);
const std::string& DefaultFontPath();
// Whether canvases keep art as pictures (CanvasDef::pictures) unless their definition says
// otherwise: set once at start from the settings.
void SetPicturesByDefault(bool on);
bool PicturesByDefault();

// What the coordinates of a draw call mean. Every space has y pointing up and angles
// counter-clockwise, so a rotation reads the same in the world and on screen.
enum class Space {
  World,        // world units through the camera
  Pixels,       // target pixels, origin at the bottom-left corner
  CanvasUnits,  // interface units of the reference resolution, origin bottom-left
};

enum class LineCap { Butt, Round, Square };

// How a fill amount uncovers a shape: left to right, bottom to top, or clockwise
// from the top around the centre of the bounds.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Axis-aligned box by its bottom-left corner (y up).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

struct ColorVertex {
  Vector2 position;
  Color color;
};

struct StrokeStyle {
  float width = 0.1f;
  float endWidth = -1;  // negative: the same as width; otherwise tapers along the length
  Color color = Color::white();
  Color endColor = Color::white();
  bool gradient = false;  // blend color to endColor along the length
  LineCap cap = LineCap::Butt;
};

struct FillMask {
  FillMethod method = FillMethod::Horizontal;
  float amount = 1;  // 0 shows nothing, 1 everything
  Rect bounds;       // in the units current when the fill begins
};

struct CanvasDef {
  std::string fontPath = DefaultFontPath();
  int fontFace = 0;
  std::size_t textCacheEntries = 256;
  std::size_t textCacheBytes = std::size_t{32} << 20;
  // Largest gap between a true curve and its polygon, in pixels; sets segment counts.
  float curveTolerancePx = 0.35f;
  // Canvas units: the interface is laid out for this resolution and scaled to the
  // target, by width (0), by height (1) or between the two (logarithmically).
  Vector2 referenceResolution{1080, 1920};
  float matchWidthOrHeight = 0.5f;
  // > 0: a target wider than this (width over height) is drawn in a centred column of
  // this aspect, bars of `barColor` either side (see play_area.h); 0 draws on all of it.
  float maxAspect = 0;
  Color barColor = Color::black();
  // Sprites (DrawSprite) and other pictured drawings are drawn once into textures at the
  // size they are shown and then drawn from there as quads; off, they are drawn as shapes
  // every frame.
  bool pictures = PicturesByDefault();
  // Texels of new pictures a frame at most (what is left out is drawn as shapes that
  // frame and made in a later one).
  long long pictureBudgetPixels = kDefaultPictureBudgetPixels;
  // Texels each sprite picture made counts for on top of its own (its read back).
  long long pictureReadBackPixels = kDefaultPictureReadBackPixels;
  // The first frame makes no picture (all shapes, as fast as without pictures): a window
  // opens as soon as it did, and its pictures are made over the frames that follow.
  bool firstFrameAsShapes = false;
};

// A drawing the canvas may keep as a picture: `draw(context, canvas, tint)` draws it in the
// current units, its colours multiplied by `tint`.
struct PictureDraw {
  void (*draw)(void* context, Canvas& canvas, Color tint) = nullptr;
  void* context = nullptr;
};

struct FrameStats {
  std::size_t items = 0;
  std::size_t batches = 0;  // SDL_RenderGeometry calls
  std::size_t triangles = 0;
  std::size_t vertices = 0;
  int failedCalls = 0;
  std::size_t pictured = 0;      // drawings sent as a quad of a picture
  std::size_t asShapes = 0;      // drawings that could have been pictures, drawn as shapes
  std::size_t picturesMade = 0;  // text runs put in the pages included
  std::size_t textPictured = 0;  // text runs drawn from the picture pages
  std::size_t textApart = 0;     // text runs drawn from textures of their own
  double filledPixels = 0;       // area of every triangle sent, overlaps counted again
};

class Canvas {
 public:
  // The target must outlive the canvas; text textures belong to its renderer.
  explicit Canvas(RenderTarget& target, const CanvasDef& def = {});
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // ---- Frame ----------------------------------------------------------------------
  // Starts collecting; resets space (World), sorting (0, 0), opacity, transforms, clips.
  void BeginFrame(Color clearColor = Color::black());
  // Clears the target, then draws everything collected in sorted order. The window
  // target still needs its Present(); an off-screen one can be read back at once.
  void EndFrame();
  // The size drawn on: the play area, which is the whole target unless `maxAspect` says otherwise.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Where the play area lies on the target, as of the last BeginFrame.
  const PlayArea& Area() const { return area_; }

  // ---- State ----------------------------------------------------------------------
  void SetCamera(const OrthoCamera& camera);
  const OrthoCamera& Camera() const { return camera_; }
  void SetSpace(Space space);
  Space CurrentSpace() const { return space_; }
  // Sorting of what follows: lower layers first, then lower orders, then submission.
  void SetSorting(int layer, int order);
  // Multiplies the alpha of everything that follows (a fading group).
  void SetOpacity(float opacity) { state_.opacity = math::Clamp01(opacity); }
  // Transforms compose: the pushed map applies to coordinates first.
  void PushTransform(const Affine2& local);
  void PopTransform();
  // Clips what follows to a rectangle of the current units (fixed in pixels when pushed).
  void PushClipRect(const Rect& rect);
  void PopClipRect();
  // Shows only the part of what follows that the fill amount uncovers (no nesting).
  void BeginFill(const FillMask& mask);
  void EndFill();
  // Current units to target pixels (origin top-left, y down).
  const Affine2& CurrentMatrix() const { return matrix_; }
  // Target pixels per canvas unit.
  float CanvasScale() const;

  // ---- Shapes (current units; degrees counter-clockwise from +x) -------------------
  void FillRect(const Rect& rect, Color color);
  void FillRectGradient(const Rect& rect, Color bottomLeft, Color bottomRight, Color topRight, Color topLeft);
  void FillRoundedRect(const Rect& rect, float radius, Color color);
  // Any simple outline, convex or concave, either winding.
  void FillPolygon(std::span<const Vector2> outline, Color color);
  void FillCircle(Vector2 center, float radius, Color color) { FillCircle(center, radius, color, color); }
  // A radial gradient from the centre to the rim.
  void FillCircle(Vector2 center, float radius, Color inner, Color outer);
  void FillEllipse(Vector2 center, Vector2 radii, Color color);
  void FillPie(Vector2 center, float radius, float startDegrees, float sweepDegrees, Color color);
  void FillRing(Vector2 center, float innerRadius, float outerRadius, Color color, float startDegrees = 0,
                float sweepDegrees = 360);
  // A four-cornered mesh piece, corners in order around it.
  void FillQuad(std::span<const ColorVertex, 4> corners);
  // Triangles with per-vertex colours; no indices means every three vertices.
  // Indices out of range drop their triangle.
  void DrawMesh(std::span<const ColorVertex> vertices, std::span<const int> indices = {});
  void StrokePolyline(std::span<const Vector2> points, const StrokeStyle& style, bool closed = false);
  void StrokeLine(Vector2 a, Vector2 b, const StrokeStyle& style);
  void StrokeArc(Vector2 center, float radius, float startDegrees, float sweepDegrees,
                 const StrokeStyle& style);
  // The whole target, whatever the space and transform (fades).
  void FillScreen(Color color);

  // ---- Pictures -------------------------------------------------------------------
  // Draws an off-screen picture stretched over `rect` (current units), tinted; its
  // alpha shows through. `version` changes whenever the pixels do (see PictureCache).
  // An empty picture draws nothing.
  void DrawPicture(const RgbaImage& picture, std::uint64_t version, const Rect& rect, Color tint);

  // ---- Sprites --------------------------------------------------------------------
  // Draws the named sprite (see SpriteLibrary) in the current units: from its picture when
  // it has one at this stretch, else made now if the frame's budget allows, else as
  // shapes. A moving sprite is always drawn as shapes. `anySize`: the sprite is shown at
  // ever other sizes (a shrinking particle): its pictures are made at stretches half an
  // octave apart and drawn scaled, rather than one every 5 %.
  void DrawSprite(std::string_view name, const SpriteArgs& args, bool anySize = false);
  // Any drawing kept as a picture the same way, found again by `source` (what draws it,
  // e.g. a rig attachment) and `half`, the box it draws in: both must stand for the same
  // drawing for as long as `source` lives (`tag` may add a fingerprint of what it draws).
  // Its colours are multiplied by `tint`.
  void DrawPictured(const void* source, Vector2 half, Color tint, PictureDraw draw, std::uint32_t tag = 0,
                    bool anySize = false);

  // ---- Text ---------------------------------------------------------------------------
  void DrawText(std::string_view utf8, Vector2 anchor, const TextStyle& style);
  // Size of the text's box in current units; zero when nothing would be drawn.
  Vector2 MeasureText(std::string_view utf8, const TextStyle& style);
  // The lines DrawText would draw, joined by '\n' (word joiners dropped); empty without a font.
  std::string TextLines(std::string_view utf8, const TextStyle& style);

  // ---- Inspection -----------------------------------------------------------------
  const FrameStats& LastFrameStats() const { return stats_; }
  const DrawList& Frame() const { return *list_; }
  const TextCache& Text() const { return *text_; }
  // Null when pictures are off or the target has no renderer.
  const SpritePictures* Pictures() const { return sprites_.get(); }

 private:
  struct Placed;
  void FitArea();
  void UpdateMatrix();
  void UpdateRegions();
  // `opaque`: every colour of the item has full alpha (before the canvas opacity).
  // `own`: drawn by our own rasteriser into the target's surface (see DrawList::OwnTarget).
  void BeginItem(SDL_Texture* texture, bool opaque, std::int8_t filter = -1, bool own = false);
  void EndItem();
  int Vertex(Vector2 local, Color color);  // of a plain shape
  int Vertex(Vector2 local, Color color, Vector2 uv);
  int PixelVertex(Vector2 pixels, Color color, Vector2 uv);
  void Triangle(int a, int b, int c);
  int Segments(float radius, float sweepRadians) const;
  void ArcPoints(Vector2 center, Vector2 radii, float startRadians, float sweepRadians, int segments,
                 bool keepArea);
  HalfPlane PlaneThrough(Vector2 p, Vector2 q, Vector2 inside) const;
  // `make`: a run not in the pages yet may be put there now (budget allowing).
  bool PlaceText(std::string_view utf8, const TextStyle& style, Placed& placed, bool make);
  // `uv0`, `uv1`: the texture's corners drawn at the top left and the bottom right.
  void TexturedQuad(SDL_Texture* texture, Vector2 topLeft, Vector2 size, Color color, Vector2 uv0 = {0, 0},
                    Vector2 uv1 = {1, 1}, std::int8_t filter = -1);
  // Whether a text run may come from the picture pages here.
  bool TextFromPages() const;
  // The picture's quad, or false when there is none to draw from.
  bool DrawFromPicture(const void* source, Vector2 half, Color tint, PictureDraw draw, std::uint32_t tag,
                       bool anySize);
  void PictureQuad(const void* picture, Color tint);

  RenderTarget& target_;
  CanvasDef def_;
  std::unique_ptr<DrawList> list_;
  std::unique_ptr<TextCache> text_;
  std::unique_ptr<PictureCache> pictures_;
  std::unique_ptr<SpritePictures> sprites_;
  bool softwareRenderer_ = false;       // SDL's own (off screen, or a window without GL)
  SDL_Texture* itemTexture_ = nullptr;  // what the item being drawn samples
  bool itemOfShapes_ = false;           // ... a picture page of drawings (see FitSoftwareTexelsSince)
  bool itemOwn_ = false;                // ... drawn by our own rasteriser
  // Turned, stretched and clipped pictures are drawn by our own rasteriser (a software
  // target whose surface is in memory; its pages are kept in memory too).
  bool ownPictures_ = false;
  // While a picture is made, the view is the picture's own (pixels, y down) and the frame's
  // state is set aside (a fresh one, as the default below, stands in).
  bool capturing_ = false;
  Affine2 captureView_;
  std::size_t drawnAsPicture_ = 0, drawnAsShapes_ = 0, madeBefore_ = 0;
  std::size_t textPictured_ = 0, textApart_ = 0;
  std::string textKey_;  // scratch, so finding a text run allocates nothing
  std::uint64_t framesBegun_ = 0;
  Triangulator triangulator_;

  int width_ = 0, height_ = 0;
  PlayArea area_;
  Color clear_ = Color::black();
  OrthoCamera camera_;
  Space space_ = Space::World;
  int layer_ = 0, order_ = 0;
  // What the drawings that follow are drawn under; `regions_` and `matrix_` follow from it.
  struct DrawState {
    float opacity = 1;
    std::vector<Affine2> model{Affine2::Identity()};  // the transform stack
    std::vector<HalfPlane> clipPlanes;
    std::vector<std::size_t> clipMarks;  // where each pushed clip's planes begin
    bool fillActive = false;
    bool fillEmpty = false;
    std::array<ClipRegion, 2> fillRegions{};
    int fillRegionCount = 0;
    SDL_Texture* whitePage = nullptr;  // where plain shapes take their texels from, if anywhere
    Vector2 plainUv;
  };
  DrawState state_;
  Affine2 matrix_;

  std::array<ClipRegion, 2> regions_{};
  int regionCount_ = 0;
  std::size_t mark_ = 0;

  std::vector<Vector2> points_;  // scratch, kept between frames
  std::vector<Vector2> path_;
  std::vector<float> along_;
  std::vector<int> triangles_;
  bool warnedPolygon_ = false;
  bool warnedMesh_ = false;
  FrameStats stats_;
};

}  // namespace engine
