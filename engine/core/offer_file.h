#pragma once
// Hands a file the game made to the player outside the game: in a browser the page offers it
// (its share sheet where the browser has one for files, else a download); elsewhere the file
// simply stays where it was written.

#include <string_view>

namespace engine {

// `path` in the game's file system, `name` for the player's copy, `type` its media type, `text`
// what goes with a share. True when the page took it.
bool OfferFile(std::string_view path, std::string_view name, std::string_view type, std::string_view text);

}  // namespace engine
