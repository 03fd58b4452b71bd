#pragma once
// The game's settings file (--config FILE): server addresses, trust store, fixed identifiers and
// the font. Every key is optional and takes its default from one table; docs/config.md lists them.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Config {
  std::string identityServer;                         // base address of the identity verification service
  std::string recordServer;                           // base address of the play-time record service
  std::string timeServer;                             // base address of the time service
  std::string switchServer;                           // base address of the switch-state service
  std::string caBundle;                               // PEM file of the authorities HTTPS trusts
  std::string buildId;                                // fixed build identifier: 32 hexadecimal characters
  std::string adAppKey;                               // application key of the ad mediation service
  std::map<std::string, std::string> gameServiceIds;  // game-services identifiers by name
  std::string font;                                   // path of the TrueType font (collection face 0)
  std::string host = "none";                          // the native host: "none" or "simulated"
  double hostDelay = 2.0;        // simulated host: seconds before it answers; < 0: on orders only
  bool requestSwitches = false;  // ask the switch-state service once at start
  bool quitOnBack = false;       // the back key quits the game from every screen
  bool pictures = true;          // art drawn once into textures and reused (off: shapes every frame)
  double requestTimeout = 30;    // seconds a web request may take in all, answer included
  // The file names at least one of the four servers: the game then talks to those and starts no
  // services of its own.
  bool serversNamed = false;
};

struct ConfigResult {
  std::optional<Config> config;  // set on success
  std::string error;             // on failure: names the key and what is wrong with it
};

// Every value from the defaults table. The data folder is $XDG_DATA_HOME, else ~/.local/share.
Config DefaultConfig();

// Parses a settings text; source names it in error messages (usually the file path).
ConfigResult ParseConfig(std::string_view text, std::string_view source = "config");

// Reads and parses the file; a file that cannot be read is an error, not the defaults.
ConfigResult LoadConfig(const std::string& path);

// Why the font at path cannot serve the game's text (missing, unreadable, not a TrueType or
// OpenType font or collection), or an empty string when it can.
std::string CheckFontFile(const std::string& path);

// The whole file, or nullopt when it cannot be opened or read.
std::optional<std::string> ReadTextFile(const std::string& path);

// The folder the game and the certificate script keep their data in: $XDG_DATA_HOME/cooravel,
// else $HOME/.local/share/cooravel, else ./cooravel-data when neither is set.
std::string DefaultDataDir();

}  // namespace engine
