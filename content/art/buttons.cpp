// Interface buttons: a glossy round face with a white pictogram, readable from
// about 60 pixels up. The blank and wide ones are for labelled buttons.

#include "catalogue.h"
#include "shapes.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {

using engine::kDeg2Rad;
using engine::SpriteArgs;

// A pictogram drawn in one colour, fattened by `grow` (its outline pass).
using Icon = void (*)(Pen&, Color, float grow);

// A polygon has no radius or size to enlarge, so it is fattened by stroking its own closed edge in
// the fill colour. Icons that pass g plus a constant keep that constant as a stroke in the white
// pass, where g is 0; the house body passes plain g and gets no stroke there.
void Shape(Pen& p, const Points& pts, Color c, float grow) {
  p.Poly(pts, c);
  if (grow > 0) p.Path(pts, grow, c, true);
}

void PlayIcon(Pen& p, Color c, float g) {
  Shape(p, {{-0.2f, 0.34f}, {-0.2f, -0.34f}, {0.36f, 0}}, c, g + 0.06f);
}
void PauseIcon(Pen& p, Color c, float g) {
  // Growth has to stay centred: the corner moves back by g / 2 while the size gains g. With g =
  // 0.1 the left bar goes from x -0.27..-0.09 to -0.32..-0.04. The gap between the bars shrinks
  // from 0.18 to 0.08, so a growth of 0.18 or more would join them.
  p.RoundRect({-0.27f - g / 2, -0.33f - g / 2, 0.18f + g, 0.66f + g}, 0.05f + g / 2, c);
  p.RoundRect({0.09f - g / 2, -0.33f - g / 2, 0.18f + g, 0.66f + g}, 0.05f + g / 2, c);
}
void HomeIcon(Pen& p, Color c, float g) {
  Shape(p, {{-0.42f, 0.02f}, {0, 0.4f}, {0.42f, 0.02f}}, c, g + 0.05f);
  // The body with a door cut out of it, and a chimney.
  Shape(p,
        {{-0.28f, 0.05f},
         {0.28f, 0.05f},
         {0.28f, -0.34f},
         {0.08f, -0.34f},
         {0.08f, -0.12f},
         {-0.08f, -0.12f},
         {-0.08f, -0.34f},
         {-0.28f, -0.34f}},
        c, g);
  // The chimney grows sideways and upwards only. Its foot stays at y 0.14, hidden inside the roof,
  // whose slope is still at about 0.15 at the chimney's outer side (x 0.28).
  p.Rect({0.18f - g / 2, 0.14f, 0.1f + g, 0.2f + g / 2}, c);
}
void LevelsIcon(Pen& p, Color c, float g) {
  // Squares of 0.18 stand 0.24 apart, leaving gaps of 0.06. With g = 0.1 they become 0.28 wide and
  // overlap, so the outline pass lays one solid backing behind the white grid.
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x)
      p.RoundRect({x * 0.24f - 0.09f - g / 2, y * 0.24f - 0.09f - g / 2, 0.18f + g, 0.18f + g}, 0.04f + g / 2,
                  c);
}
void RestartIcon(Pen& p, Color c, float g) {
  p.Arc({0, -0.02f}, 0.28f, 120, 290, 0.13f + g, c);
  // The arrow head is built around the arc's 120 degree point, here about (-0.14, 0.22). The
  // radius 0.28 and the centre height -0.02 repeat the arc's values, so a change to one must be
  // made in both or the head leaves the line.
  const float a = 120 * kDeg2Rad;
  const Vector2 end{std::cos(a) * 0.28f, std::sin(a) * 0.28f - 0.02f};
  Shape(p, {end + Vector2{-0.2f, 0.06f}, end + Vector2{0.14f, 0.2f}, end + Vector2{0.06f, -0.18f}}, c,
        g + 0.03f);
}
void NextIcon(Pen& p, Color c, float g) {
  Shape(p, {{-0.3f, 0.32f}, {-0.3f, -0.32f}, {0.18f, 0}}, c, g + 0.05f);
  p.RoundRect({0.2f - g / 2, -0.32f - g / 2, 0.12f + g, 0.64f + g}, 0.04f + g / 2, c);
}
void ModesIcon(Pen& p, Color c, float g) {
  // A ball beside a grain: the two extra games.
  p.Ring({-0.12f, 0.06f}, std::max(0.18f - g / 2, 0.0f), 0.3f + g / 2, c);
  // In the white pass the dot (0.1) and the ring's inner edge (0.18) leave a gap. With g = 0.1 the
  // dot reaches 0.15 and the ring starts at 0.13, so the outline pass is solid there and its dark
  // colour shows through the gap.
  p.Circle({-0.12f, 0.06f}, 0.1f + g / 2, c);
  p.Ellipse({0.26f, -0.24f}, {0.1f + g / 2, 0.15f + g / 2}, c, -30);
}
void SettingsIcon(Pen& p, Color c, float g) {
  for (int i = 0; i < 8; ++i) {
    p.Push(engine::Affine2::Rotate(45.0f * static_cast<float>(i)));
    // Each tooth is drawn upright from y 0.2 to 0.4 and turned by the pushed rotation. Its foot
    // lies under the ring, which reaches 0.3, so teeth and ring join without a seam.
    p.RoundRect({-0.08f - g / 2, 0.2f - g / 2, 0.16f + g, 0.2f + g}, 0.03f + g / 2, c);
    p.Pop();
  }
  // Growing the ring narrows its hole as well, from 0.1 to 0.05 at g = 0.1, which gives the hole a
  // dark rim. The clamp keeps the inner radius from going negative once g passes 0.2.
  p.Ring({0, 0}, std::max(0.1f - g / 2, 0.0f), 0.3f + g / 2, c);
}
void CloseIcon(Pen& p, Color c, float g) {
  p.Line({-0.26f, -0.26f}, {0.26f, 0.26f}, 0.16f + g, c);
  p.Line({-0.26f, 0.26f}, {0.26f, -0.26f}, 0.16f + g, c);
}
void VideoIcon(Pen& p, Color c, float g) {
  p.RoundRect({-0.4f - g / 2, -0.22f - g / 2, 0.52f + g, 0.44f + g}, 0.08f + g / 2, c);
  Shape(p, {{0.14f, 0}, {0.4f, 0.22f}, {0.4f, -0.22f}}, c, g + 0.03f);
}
void SkipIcon(Pen& p, Color c, float g) {
  Shape(p, {{-0.38f, 0.28f}, {-0.38f, -0.28f}, {0, 0}}, c, g + 0.04f);
  Shape(p, {{0, 0.28f}, {0, -0.28f}, {0.38f, 0}}, c, g + 0.04f);
}
void ShareIcon(Pen& p, Color c, float g) {
  const Vector2 a{0.24f, 0.26f}, b{-0.24f, 0}, d{0.24f, -0.26f};
  p.Line(a, b, 0.08f + g, c);
  p.Line(b, d, 0.08f + g, c);
  for (const Vector2 q : {a, b, d}) p.Circle(q, 0.13f + g / 2, c);
}

void SpeakerIcon(Pen& p, Color c, float g) {
  Shape(
      p,
      {{-0.34f, 0.12f}, {-0.16f, 0.12f}, {0.06f, 0.32f}, {0.06f, -0.32f}, {-0.16f, -0.12f}, {-0.34f, -0.12f}},
      c, g + 0.03f);
  p.Arc({0.08f, 0}, 0.2f, -50, 100, 0.07f + g, c);
  p.Arc({0.08f, 0}, 0.34f, -50, 100, 0.07f + g, c);
}
void NoteIcon(Pen& p, Color c, float g) {
  p.Ellipse({-0.16f, -0.22f}, {0.13f + g / 2, 0.1f + g / 2}, c);
  p.Ellipse({0.2f, -0.14f}, {0.13f + g / 2, 0.1f + g / 2}, c);
  p.Line({-0.05f, -0.2f}, {-0.05f, 0.3f}, 0.07f + g, c);
  p.Line({0.31f, -0.12f}, {0.31f, 0.38f}, 0.07f + g, c);
  p.Line({-0.05f, 0.3f}, {0.31f, 0.38f}, 0.11f + g, c);
}
// The same pictograms struck through: the sound or music is off.
void StrikeThrough(Pen& p, Color c, float g) { p.Line({-0.36f, -0.36f}, {0.36f, 0.36f}, 0.09f + g, c); }
void SpeakerOffIcon(Pen& p, Color c, float g) {
  // The strike gets the same colour and growth as the pictogram, so RoundButton's dark pass
  // outlines both before its white pass covers them.
  SpeakerIcon(p, c, g);
  StrikeThrough(p, c, g);
}
void NoteOffIcon(Pen& p, Color c, float g) {
  NoteIcon(p, c, g);
  StrikeThrough(p, c, g);
}

// The glossy face every round button shares.
void RoundFace(Pen& p, Color face) {
  // The layers go from back to front: shadow, dark rim, mid tone, lit face, gloss. The shadow's
  // centre is lowered by 0.08, so with radius 0.92 it just touches the bottom of the unit box at
  // -1.
  p.Circle({0, -0.08f}, 0.92f, Alpha(Color::Hex(0x1B1020), 0.3f));
  p.Circle({0, 0}, 0.92f, Shade(face, 0.5f));
  p.Circle({0, -0.05f}, 0.86f, Shade(face, 0.75f));
  // The fan's centre sits above the middle of the ellipse, which puts the light spot high on the
  // face. It must stay inside the ellipse, or the triangles would fold over each other.
  p.Fan({0, 0.3f}, Ellipse({0, 0.02f}, {0.8f, 0.8f}, 48), Lighten(face, 0.35f), face);
  p.Ellipse({0, 0.44f}, {0.56f, 0.26f}, Alpha(Color::white(), 0.3f));
}

// Draws the pictogram twice: first dark, grown by 0.1 and lowered by 0.04, then white at its true
// size. The growth adds about 0.05 on each side, so the dark edge is roughly 0.09 deep below and
// 0.01 above, which reads as a raised shape. A null icon leaves the bare face.
void RoundButton(Pen& p, Color face, Icon icon) {
  RoundFace(p, face);
  if (icon == nullptr) return;
  p.Push(engine::Affine2::Translate({0, -0.04f}));
  icon(p, Shade(face, 0.45f), 0.1f);
  p.Pop();
  icon(p, Color::white(), 0);
}

void WideButton(Pen& p, Vector2 h, Color face) {
  // All measures come from the half height, so the ends keep their curve however wide the pill is.
  // The rim's half height is 0.96 h.y, just above this radius.
  const float r = h.y * 0.92f;
  p.RoundRect({-h.x, -h.y, 2 * h.x, 2 * h.y * 0.96f}, r, Alpha(Color::Hex(0x1B1020), 0.3f));
  p.RoundRect({-h.x, -h.y * 0.92f, 2 * h.x, 1.92f * h.y}, r, Shade(face, 0.5f));
  const float b = h.y * 0.1f;
  // The face is set in unevenly to give the pill a thick lower lip. It runs from -0.78 h.y to 0.92
  // h.y inside a rim from -0.92 h.y to h.y: 0.14 h.y of rim below, 0.08 above and 0.1 at the
  // sides.
  p.RoundRect({-h.x + b, -h.y * 0.92f + b * 1.4f, 2 * (h.x - b), 1.92f * h.y - 2.2f * b}, r - b,
              Shade(face, 0.9f), Lighten(face, 0.3f));
  p.RoundRect({-h.x + 2.5f * b, h.y * 0.25f, 2 * (h.x - 2.5f * b), h.y * 0.45f}, h.y * 0.22f,
              Alpha(Color::white(), 0.28f));
}

// A white writing field with a soft inner shadow, for typed text; the focused one has a broad
// blue rim and a faintly blue face, so the field that takes the typing shows at a glance.
void TextField(Pen& p, Vector2 h, bool focused) {
  // The height sets the corner on a normal field: half extents of 410 x 65 give 29.25, well under
  // the width limit of 82. The width takes over only when h.x is below 2.25 h.y.
  const float r = std::min(h.y * 0.45f, h.x * 0.2f);
  p.RoundRect({-h.x, -h.y, 2 * h.x, 2 * h.y}, r, Color::Hex(focused ? 0x2F8FE0 : 0xB9A58A));
  // The rim thickens inwards, so gaining focus does not change the field's outer size. At a half
  // height of 65 it goes from 5.2 to 9.1.
  const float b = h.y * (focused ? 0.14f : 0.08f);
  p.RoundRect({-h.x + b, -h.y + b, 2 * (h.x - b), 2 * (h.y - b)}, r - b,
              Color::Hex(focused ? 0xDCEBFA : 0xE9E1D6), focused ? Color::Hex(0xF7FBFF) : Color::white());
}

// Dark enough that the white label on an off toggle still reads.
constexpr unsigned kToggleOffFace = 0x7B8794;

// One row of the tables that AddButtons walks, for round buttons and toggles alike. The face is an
// RGB hex value turned into a Color at registration, and a null icon means the face is drawn
// without a pictogram.
struct ButtonDef {
  std::string_view name, what;
  unsigned face;
  Icon icon;
};

constexpr ButtonDef kButtons[] = {
    {kButtonPlay, "green button with a play triangle", 0x4CC84A, PlayIcon},
    {kButtonPause, "blue button with two pause bars", 0x3FA9F5, PauseIcon},
    {kButtonHome, "orange button with a house", 0xFF9F2E, HomeIcon},
    {kButtonLevels, "purple button with a grid of level squares", 0x9B6BFF, LevelsIcon},
    {kButtonRestart, "yellow button with a turning arrow", 0xFFB31F, RestartIcon},
    {kButtonNext, "green button with play-to-the-bar", 0x2EB872, NextIcon},
    {kButtonSkins, "pink face of the skins button; its bird is the button's own rig", 0xFF6FA3, nullptr},
    {kButtonSettings, "slate button with a gear", 0x7A8CA8, SettingsIcon},
    {kButtonModes, "sky-blue button with a ball and a grain (the extra games)", 0x35B6F0, ModesIcon},
    {kButtonClose, "red button with a cross", 0xF04A3E, CloseIcon},
    {kButtonVideo, "violet button with a film camera (rewarded video)", 0xB04CE0, VideoIcon},
    {kButtonSkip, "teal button with a fast-forward (skip the level)", 0x23B5C9, SkipIcon},
    {kButtonShare, "sea-green button with the share nodes", 0x2EBF9A, ShareIcon},
    {kButtonBlank, "white glossy round button for a label (tint it)", 0xF4F4F4, nullptr},
};

// The settings toggles: the whole pill shows the state, green and lit while the sound is on,
// grey with the pictogram struck out while it is off, so an off toggle reads off at a glance.
constexpr ButtonDef kToggles[] = {
    {kToggleSoundsOn, "wide green pill with a speaker at its left end: sound effects on", 0x4CC84A,
     SpeakerIcon},
    {kToggleSoundsOff, "wide grey pill with a struck-out speaker: sound effects off", kToggleOffFace,
     SpeakerOffIcon},
    {kToggleMusicOn, "wide green pill with notes at its left end: music on", 0x4CC84A, NoteIcon},
    {kToggleMusicOff, "wide grey pill with struck-out notes: music off", kToggleOffFace, NoteOffIcon},
};

// A wide pill with a round button at its left end, in the pill's height.
void WideToggle(Pen& p, Vector2 h, Color face, Icon icon) {
  WideButton(p, h, face);
  // Both scale factors use h.y, so the button stays round on a pill of any width. Its rim has
  // radius 0.92 x 0.77, about 0.71 h.y, and its centre is 1.12 h.y from the left end, which leaves
  // about 0.41 h.y of pill beside it.
  p.Push(engine::Affine2::TRS({-h.x + 1.12f * h.y, 0}, 0, {0.77f * h.y, 0.77f * h.y}));
  RoundButton(p, face, icon);
  p.Pop();
}

}  // namespace

void AddButtons(Catalogue& out) {
  for (const ButtonDef& b : kButtons) {
    // The draw function is kept in the catalogue after this loop ends, so it captures its own
    // copies of the colour and the icon pointer rather than references to these locals.
    const Color face = Color::Hex(b.face);
    const Icon icon = b.icon;
    out.push_back({{b.name, b.what, "96 to 220 canvas units", {1, 1}},
                   InUnitBox([face, icon](Pen& p, const SpriteArgs&) { RoundButton(p, face, icon); })});
  }
  for (const ButtonDef& b : kToggles) {
    const Color face = Color::Hex(b.face);
    const Icon icon = b.icon;
    // Toggles go through InBox, not InUnitBox as the round buttons do: WideToggle needs the real
    // half extents to keep the pill's ends and its button from stretching.
    out.push_back(
        {{b.name, b.what, "about 640 x 170 canvas units", {1, 0.27f}},
         InBox([face, icon](Pen& p, Vector2 h, const SpriteArgs&) { WideToggle(p, h, face, icon); })});
  }
  out.push_back(
      {{kButtonWide, "wide green pill button for a text label", "about 420 x 140 canvas units", {1, 0.33f}},
       InBox([](Pen& p, Vector2 h, const SpriteArgs&) { WideButton(p, h, Color::Hex(0x4CC84A)); })});
  out.push_back(
      {{kButtonWideDanger,
        "wide red pill button for an action that deletes something",
        "about 420 x 140 canvas units",
        {1, 0.33f}},
       InBox([](Pen& p, Vector2 h, const SpriteArgs&) { WideButton(p, h, Color::Hex(0xE8453C)); })});
  out.push_back(
      {{kTextField, "white rounded writing field for typed text", "about 820 x 130 canvas units", {1, 0.16f}},
       InBox([](Pen& p, Vector2 h, const SpriteArgs&) { TextField(p, h, false); })});
  out.push_back({{kTextFieldFocused,
                  "the writing field with a broad blue rim: the one that has focus",
                  "about 820 x 130 canvas units",
                  {1, 0.16f}},
                 InBox([](Pen& p, Vector2 h, const SpriteArgs&) { TextField(p, h, true); })});
}

}  // namespace art
