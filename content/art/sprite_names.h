/*
 * Gives each picture a compile-time name, so drawing code and game code meet on a constant instead
 * of a typed string: a misspelt constant fails to compile, a misspelt literal does not.
 * RegisterArt stores pictures under these texts, and the library keeps the last one registered, so
 * two constants must not share a text. Pictures that come in a series sit in arrays, indexed by
 * fruit type or by feeding look, and there the position carries the meaning. Moving in
 * register_art.cpp compares the same texts to tell which pictures are redrawn every frame.
 */
#pragma once
// Every picture the art library draws, by the name game code asks for. Names are
// stable: content and code refer to them, so rename only with every caller.

#include <array>
#include <cstddef>
#include <string_view>

namespace art {

// Number of fruit kinds; the per-kind tables below are indexed by the fruit type value
// (corn 0, pea 1, watermelon 2, garnet 3, raspberry 4, blackberry 5, cherry 6,
// rotator 7 drawn as a kiwi, pistachio 8, almond 9, hazelnut 10, durian 11, apple 12).
inline constexpr std::size_t kFruitKinds = 13;
// The inner size of kFruitPieces, whose first index is the fruit type and second the chunk:
// kFruitPieces[2][1] is "fruit.watermelon.piece1". Raising this number without adding names still
// compiles and leaves empty names at the end of each row; lowering it stops the build, since the
// rows then hold too many entries.
inline constexpr std::size_t kPiecesPerFruit = 3;

// ---- Fruit bodies -------------------------------------------------------------------
inline constexpr std::string_view kFruitCorn = "fruit.corn";
inline constexpr std::string_view kFruitPea = "fruit.pea";
inline constexpr std::string_view kFruitWatermelon = "fruit.watermelon";
inline constexpr std::string_view kFruitGarnet = "fruit.garnet";
inline constexpr std::string_view kFruitRaspberry = "fruit.raspberry";
inline constexpr std::string_view kFruitBlackberry = "fruit.blackberry";
inline constexpr std::string_view kFruitCherry = "fruit.cherry";
// The body for fruit type 7, which level files spell "Rotator". Go from type to picture through
// kFruitBodies, because a name built from the level file's spelling would not match this one.
inline constexpr std::string_view kFruitKiwi = "fruit.kiwi";
inline constexpr std::string_view kFruitPistachio = "fruit.pistachio";
inline constexpr std::string_view kFruitAlmond = "fruit.almond";
inline constexpr std::string_view kFruitHazelnut = "fruit.hazelnut";
inline constexpr std::string_view kFruitDurian = "fruit.durian";
inline constexpr std::string_view kFruitApple = "fruit.apple";
// The order must follow the fruit type values: entry 0 is corn, entry 7 the kiwi, entry 12 the
// apple. The compiler checks only that there are not too many entries, so a swapped pair shows the
// wrong fruit and a missing one leaves an empty name at the end. LevelRecord's header has its own
// count, kFruitKindCount, which has to change together with kFruitKinds.
inline constexpr std::array<std::string_view, kFruitKinds> kFruitBodies{
    kFruitCorn,       kFruitPea,    kFruitWatermelon, kFruitGarnet,    kFruitRaspberry,
    kFruitBlackberry, kFruitCherry, kFruitKiwi,       kFruitPistachio, kFruitAlmond,
    kFruitHazelnut,   kFruitDurian, kFruitApple};

// Chunks the fruit flies apart into when a level is won, three per kind.
inline constexpr std::array<std::array<std::string_view, kPiecesPerFruit>, kFruitKinds> kFruitPieces{{
    {"fruit.corn.piece0", "fruit.corn.piece1", "fruit.corn.piece2"},
    {"fruit.pea.piece0", "fruit.pea.piece1", "fruit.pea.piece2"},
    {"fruit.watermelon.piece0", "fruit.watermelon.piece1", "fruit.watermelon.piece2"},
    {"fruit.garnet.piece0", "fruit.garnet.piece1", "fruit.garnet.piece2"},
    {"fruit.raspberry.piece0", "fruit.raspberry.piece1", "fruit.raspberry.piece2"},
    {"fruit.blackberry.piece0", "fruit.blackberry.piece1", "fruit.blackberry.piece2"},
    {"fruit.cherry.piece0", "fruit.cherry.piece1", "fruit.cherry.piece2"},
    {"fruit.kiwi.piece0", "fruit.kiwi.piece1", "fruit.kiwi.piece2"},
    {"fruit.pistachio.piece0", "fruit.pistachio.piece1", "fruit.pistachio.piece2"},
    {"fruit.almond.piece0", "fruit.almond.piece1", "fruit.almond.piece2"},
    {"fruit.hazelnut.piece0", "fruit.hazelnut.piece1", "fruit.hazelnut.piece2"},
    {"fruit.durian.piece0", "fruit.durian.piece1", "fruit.durian.piece2"},
    {"fruit.apple.piece0", "fruit.apple.piece1", "fruit.apple.piece2"},
}};

// The durian's shell with its time bomb, and the buttons round its rim.
inline constexpr std::string_view kDurianHull = "fruit.durian.hull";
inline constexpr std::string_view kDurianHullBack = "fruit.durian.hull_back";
// Of the durian's parts, this one is on the moving list and is drawn afresh every frame. The hull,
// dial and detonators are not, so they are drawn once and reused.
inline constexpr std::string_view kDurianTimeBomb = "fruit.durian.time_bomb";
inline constexpr std::string_view kDurianDial = "fruit.durian.dial";
inline constexpr std::string_view kDurianDetonator = "fruit.durian.detonator";
// A pressed detonator is a picture of its own, so showing the press means switching to this name.
inline constexpr std::string_view kDurianDetonatorPressed = "fruit.durian.detonator_pressed";
// The pea's pod lining, drawn under a row of peas along a curve (stretch along x).
inline constexpr std::string_view kPeaPodStrip = "fruit.pea.pod_strip";

// ---- Seeds --------------------------------------------------------------------------
inline constexpr std::string_view kSeedGood = "seed.good";
inline constexpr std::string_view kSeedBad = "seed.bad";
inline constexpr std::string_view kSeedEatenGood = "seed.eaten_good";
inline constexpr std::string_view kSeedEatenGoodMiddle = "seed.eaten_good_middle";
inline constexpr std::string_view kSeedEatenBad = "seed.eaten_bad";
inline constexpr std::string_view kSeedEatenBadMiddle = "seed.eaten_bad_middle";
inline constexpr std::string_view kSeedBackground = "seed.background";
inline constexpr std::string_view kSeedViemka = "seed.viemka";
inline constexpr std::string_view kSeedDetonator = "seed.detonator";
// Both this name and kSeedBombArmed stand on the moving list. The list matches whole texts, not
// prefixes, so a further bomb variant would need its own entry there to be animated.
inline constexpr std::string_view kSeedBomb = "seed.bomb";
// The bomb on its plate as one picture, for rigs that show a seed in a single slot.
inline constexpr std::string_view kSeedBombArmed = "seed.bomb_armed";
inline constexpr std::string_view kSeedLaser = "seed.laser";
inline constexpr std::string_view kSeedColor = "seed.color";
inline constexpr std::string_view kSeedUfo = "seed.ufo";
// Freeze and respawn are still pictures, unlike the laser, color, ufo and fire seeds round them,
// which are on the moving list. A change over time added to the drawing of a still one would not
// show until its name joins that list.
inline constexpr std::string_view kSeedFreeze = "seed.freeze";
inline constexpr std::string_view kSeedFire = "seed.fire";
inline constexpr std::string_view kSeedRespawn = "seed.respawn";
inline constexpr std::string_view kSeedWorm = "seed.worm";
inline constexpr std::string_view kSeedWormGold = "seed.worm_gold";
inline constexpr std::string_view kTutorArrow = "seed.tutor_arrow";

// Good and bad seeds in each fruit's own form and colours.
inline constexpr std::array<std::string_view, kFruitKinds> kSeedGoodByKind{
    "seed.corn.good",      "seed.pea.good",        "seed.watermelon.good", "seed.garnet.good",
    "seed.raspberry.good", "seed.blackberry.good", "seed.cherry.good",     "seed.kiwi.good",
    "seed.pistachio.good", "seed.almond.good",     "seed.hazelnut.good",   "seed.durian.good",
    "seed.apple.good"};
// Keeps the same order as kSeedGoodByKind, so one fruit type picks a matching pair: index 7 gives
// "seed.kiwi.good" and "seed.kiwi.bad". Reordering one table alone would pair seeds of different
// fruits.
inline constexpr std::array<std::string_view, kFruitKinds> kSeedBadByKind{
    "seed.corn.bad",      "seed.pea.bad",        "seed.watermelon.bad", "seed.garnet.bad",
    "seed.raspberry.bad", "seed.blackberry.bad", "seed.cherry.bad",     "seed.kiwi.bad",
    "seed.pistachio.bad", "seed.almond.bad",     "seed.hazelnut.bad",   "seed.durian.bad",
    "seed.apple.bad"};

// Shells of the nut fruits; the seed's own picture is drawn inside an open shell.
inline constexpr std::string_view kPistachioShellOpen = "seed.pistachio.shell_open";
inline constexpr std::string_view kPistachioShellClosed = "seed.pistachio.shell_closed";
inline constexpr std::string_view kHazelnutShellOpen = "seed.hazelnut.shell_open";
inline constexpr std::string_view kHazelnutShellClosed = "seed.hazelnut.shell_closed";
// Only pistachio, hazelnut and almond have shell or hull names, so these are single constants and
// not a table by fruit type. The almond's two states are whole and cracked, where the other nuts
// have open and closed.
inline constexpr std::string_view kAlmondHull = "seed.almond.hull";
inline constexpr std::string_view kAlmondHullCracked = "seed.almond.hull_cracked";

// ---- Insects ------------------------------------------------------------------------
inline constexpr std::string_view kInsectGood = "insect.good";
// Both insects are on the moving list, so each is redrawn every frame.
inline constexpr std::string_view kInsectBad = "insect.bad";

// ---- Effects and overlays -----------------------------------------------------------
inline constexpr std::string_view kFxFog = "fx.fog";
// The single puff is a still picture, while kFxFog itself moves. The two names share a beginning,
// but lookups on the moving list compare the full text, so the puff is not caught by the fog's
// entry.
inline constexpr std::string_view kFxFogPuff = "fx.fog_puff";
inline constexpr std::string_view kFxFrost = "fx.frost";
inline constexpr std::string_view kFxSpace = "fx.space";
inline constexpr std::string_view kFxColorSwitch = "fx.color_switch";
// The beam is drawn once and reused; the burst below is redrawn every frame.
inline constexpr std::string_view kFxLaserBeam = "fx.laser_beam";
inline constexpr std::string_view kFxLaserBurst = "fx.laser_burst";
inline constexpr std::string_view kFxUfoShot = "fx.ufo_shot";
inline constexpr std::string_view kFxFlame = "fx.flame";
inline constexpr std::string_view kFxStep = "fx.step";
inline constexpr std::string_view kFxFirework = "fx.firework";
inline constexpr std::string_view kFxSparkle = "fx.sparkle";
inline constexpr std::string_view kFxDustPuff = "fx.dust_puff";
inline constexpr std::string_view kFxExplosion = "fx.explosion";
inline constexpr std::string_view kFxCrumb = "fx.crumb";
inline constexpr std::string_view kFxGlow = "fx.glow";

// ---- Backgrounds (full screen, portrait) --------------------------------------------
inline constexpr std::array<std::string_view, kFruitKinds> kBackgrounds{
    "bg.corn", "bg.pea",       "bg.watermelon", "bg.garnet",   "bg.raspberry", "bg.blackberry", "bg.cherry",
    "bg.kiwi", "bg.pistachio", "bg.almond",     "bg.hazelnut", "bg.durian",    "bg.apple"};
// Stands outside kBackgrounds so that every index of that table remains a fruit type. A loop over
// the table does not reach this background, which has to be asked for by name.
inline constexpr std::string_view kBackgroundFog = "bg.fog";

// ---- Interface ----------------------------------------------------------------------
inline constexpr std::string_view kButtonPlay = "ui.button.play";
inline constexpr std::string_view kButtonPause = "ui.button.pause";
inline constexpr std::string_view kButtonHome = "ui.button.home";
inline constexpr std::string_view kButtonLevels = "ui.button.levels";
inline constexpr std::string_view kButtonRestart = "ui.button.restart";
inline constexpr std::string_view kButtonNext = "ui.button.next";
inline constexpr std::string_view kButtonSkins = "ui.button.skins";
inline constexpr std::string_view kButtonSettings = "ui.button.settings";
inline constexpr std::string_view kButtonModes = "ui.button.modes";
inline constexpr std::string_view kButtonClose = "ui.button.close";
inline constexpr std::string_view kButtonVideo = "ui.button.video";
inline constexpr std::string_view kButtonSkip = "ui.button.skip";
inline constexpr std::string_view kButtonShare = "ui.button.share";
inline constexpr std::string_view kButtonBlank = "ui.button.blank";
inline constexpr std::string_view kButtonWide = "ui.button.wide";
inline constexpr std::string_view kButtonWideDanger = "ui.button.wide_danger";
inline constexpr std::string_view kTextField = "ui.text_field";
inline constexpr std::string_view kTextFieldFocused = "ui.text_field_focused";
// Each toggle state is a complete picture, so the setting's value chooses the name. Sounds and
// music switch separately, which makes four names for the two settings.
inline constexpr std::string_view kToggleSoundsOn = "ui.toggle.sounds_on";
inline constexpr std::string_view kToggleSoundsOff = "ui.toggle.sounds_off";
inline constexpr std::string_view kToggleMusicOn = "ui.toggle.music_on";
inline constexpr std::string_view kToggleMusicOff = "ui.toggle.music_off";

inline constexpr std::string_view kCoin = "ui.coin";
inline constexpr std::string_view kStarFull = "ui.star.full";
inline constexpr std::string_view kStarEmpty = "ui.star.empty";
// The glow is on the moving list, while the full and empty stars are still.
inline constexpr std::string_view kStarGlow = "ui.star.glow";
inline constexpr std::string_view kStarClockBack = "ui.star_clock.back";
inline constexpr std::string_view kStarClockTrack = "ui.star_clock.track";
inline constexpr std::string_view kStarClockFill = "ui.star_clock.fill";
inline constexpr std::string_view kPowerupFrame = "ui.powerup.frame";
// The three fills differ by power-up, but there is one frame name for all of them.
inline constexpr std::string_view kPowerupFillColor = "ui.powerup.fill_color";
inline constexpr std::string_view kPowerupFillIce = "ui.powerup.fill_ice";
inline constexpr std::string_view kPowerupFillFire = "ui.powerup.fill_fire";
inline constexpr std::string_view kBannerCompleted = "ui.banner.completed";
inline constexpr std::string_view kBannerFailed = "ui.banner.failed";
inline constexpr std::string_view kPanel = "ui.panel";
inline constexpr std::string_view kPanelDark = "ui.panel.dark";
inline constexpr std::string_view kShade = "ui.shade";
// The win panel is redrawn every frame, as it is on the moving list; the fail panel is drawn once
// and reused.
inline constexpr std::string_view kPanelWin = "ui.panel.win";
inline constexpr std::string_view kPanelFail = "ui.panel.fail";
inline constexpr std::string_view kTapHand = "ui.tap_hand";
inline constexpr std::string_view kReviveBadge = "ui.revive_badge";
inline constexpr std::string_view kLock = "ui.lock";
inline constexpr std::string_view kLevelButtonUnlocked = "ui.level_button.unlocked";
inline constexpr std::string_view kLevelButtonLocked = "ui.level_button.locked";
inline constexpr std::string_view kLevelButtonCurrent = "ui.level_button.current";
// One of several fog names: kFxFog is the moving effect, kBackgroundFog a full-screen background,
// and this one an interface picture.
inline constexpr std::string_view kFogMarker = "ui.fog_marker";
inline constexpr std::string_view kSign = "ui.sign";
// The skins list: a bird's card (the worn one has a gold rim), the gold backing behind a
// locked bird and the hanging price tag.
inline constexpr std::string_view kSkinCard = "ui.skin_card";
inline constexpr std::string_view kSkinCardWorn = "ui.skin_card.worn";
inline constexpr std::string_view kSkinYellowBack = "ui.skin_card.yellow_back";
inline constexpr std::string_view kPriceTag = "ui.price_tag";
// The quit question's card and the update notice's board.
inline constexpr std::string_view kDialog = "ui.dialog";

// ---- Feeding mode ---------------------------------------------------------------------
inline constexpr std::size_t kFeedingLooks = 4;        // a grain's looks: no combo, short, long, great
// Sizes the table of feeding backgrounds only. It equals kFeedingLooks by value, but the two
// counts are independent, so neither should stand in for the other.
inline constexpr std::size_t kFeedingBackgrounds = 4;  // cycled from level to level
inline constexpr std::string_view kFeedingCannon = "feeding.cannon";
inline constexpr std::string_view kFeedingCannonBase = "feeding.cannon_base";
// The index is the look, from 0 for no combo to 3 for a great one. Moving treats entry 0 as still
// and every later entry as animated, so the plain grain must stay first.
inline constexpr std::array<std::string_view, kFeedingLooks> kFeedingGrains{
    "feeding.grain0", "feeding.grain1", "feeding.grain2", "feeding.grain3"};
// Shares kFeedingLooks with the grains, so look numbers 0 to 3 are valid in both tables. Here
// every entry counts as moving, the first included, and a worm added to the table is picked up
// without touching the moving list.
inline constexpr std::array<std::string_view, kFeedingLooks> kFeedingWorms{"feeding.worm0", "feeding.worm1",
                                                                           "feeding.worm2", "feeding.worm3"};
inline constexpr std::string_view kFeedingPlatform = "feeding.platform";
inline constexpr std::string_view kFeedingRedBorder = "feeding.red_border";
inline constexpr std::string_view kFeedingFire = "feeding.fire_button";
// A running number has to be wrapped by kFeedingBackgrounds before it is used here: 6 % 4 = 2
// gives "bg.feeding2". An unwrapped 4 would already read past the end.
inline constexpr std::array<std::string_view, kFeedingBackgrounds> kFeedingBackgroundNames{
    "bg.feeding0", "bg.feeding1", "bg.feeding2", "bg.feeding3"};
// ---- Extra modes --------------------------------------------------------------------
inline constexpr std::string_view kBackgroundFootball = "bg.football";
// A separate picture from the football background above, so each has to be asked for by its own
// name.
inline constexpr std::string_view kFootballPitch = "football.pitch";
inline constexpr std::string_view kFootballGauge = "ui.football.gauge";
inline constexpr std::string_view kFootballIcon = "ui.football.ball";
// This text starts with "ui.modes", not "feeding" like the mode's other pieces, so picking out the
// feeding art by its prefix would miss it.
inline constexpr std::string_view kFeedingIcon = "ui.modes.feeding";

}  // namespace art
