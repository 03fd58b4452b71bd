#pragma once
// Where the game's data files (levels, skeletons, animator motions) are read from. An
// installed game keeps them beside itself, in <prefix>/share/cooravel/content next to
// <prefix>/bin; a build run where it was made reads the source tree compiled into it.

#include <string>
#include <string_view>

namespace engine {

// The installed content folder for the running executable, or empty when it has none.
const std::string& InstalledContentDir();
// `part` (such as "levels") of the installed content, else `builtIn`.
std::string ContentPath(std::string_view part, std::string_view builtIn);

}  // namespace engine
