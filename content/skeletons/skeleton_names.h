#pragma once
// Names of the skeleton files in this folder and the bird's 22 skin names by skin
// index, so code asks for skeletons and skins by constant rather than by typed text.

#include <array>
#include <string_view>

namespace content {

inline constexpr std::string_view kBirdSkeleton = "bird";
inline constexpr std::string_view kWormSkeleton = "worm";
inline constexpr std::string_view kExplosionSkeleton = "explosion";
inline constexpr std::string_view kRespawnSkeleton = "respawn";
inline constexpr std::string_view kFinalExplosionSkeleton = "final_explosion";
inline constexpr std::string_view kColorSwitchSkeleton = "color_switch";
inline constexpr std::string_view kSpaceSkeleton = "space";
inline constexpr std::string_view kUfoSkeleton = "ufo";
inline constexpr std::string_view kTutorialSkeleton = "tutorial";
inline constexpr std::string_view kBirdsButtonSkeleton = "birds_button";
inline constexpr std::string_view kStarSkeleton = "star";
inline constexpr std::string_view kFireSkeleton = "fire";
inline constexpr std::string_view kShareButtonSkeleton = "share_button";
inline constexpr std::string_view kDailyBonusSkeleton = "daily_bonus";
inline constexpr std::string_view kWormBundleSkeleton = "worm_bundle";
inline constexpr std::string_view kTransitionSkeleton = "transition";
inline constexpr std::string_view kRaysSkeleton = "rays";
inline constexpr std::string_view kShineSkeleton = "shine";
inline constexpr std::string_view kSignSkeleton = "sign";
inline constexpr std::string_view kDurianBombSkeleton = "durian_bomb";
inline constexpr std::string_view kDurianDialSkeleton = "durian_dial";
inline constexpr std::string_view kPistachioSkeleton = "pistachio";
inline constexpr std::string_view kHazelnutSkeleton = "hazelnut";
inline constexpr std::string_view kAlmondSkeleton = "almond";
inline constexpr std::string_view kFootballSkeleton = "football";

// Skin name in the bird skeleton, by skin index. Index 0 is worn at first start; 18 to 21
// carry the shotgun, pistol, rifle and knife.
inline constexpr std::array<std::string_view, 22> kBirdSkinNames = {
    "pigeon",       "chick",        "red",         "chicken",     "wood",    "frutty",
    "sparrow",      "parrot",       "peacock",     "crow",        "seagull", "tropical",
    "green_parrot", "solan",        "pink_pigeon", "kiwi",        "jazzy",   "rainbow",
    "army_pigeon",  "army_seagull", "army_chick",  "army_chicken"};

}  // namespace content
