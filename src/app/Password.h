#pragma once
// The teacher's test-mode password. It lives in "InsertVerif.txt" in the
// program's configuration folder; without that file the password is the
// default of the settings. It is never shown, logged or copied elsewhere.
#include <optional>
#include <string>

#include "app/Context.h"

namespace nb::app {

extern const char* const kPasswordFileName;  // "InsertVerif.txt"

// $XDG_CONFIG_HOME/numbrel, else ~/.config/numbrel; settings.configDir when set.
std::string configFolder(const Settings& s);

// The password to compare with: the file's whole text (UTF-8 or Windows-1252),
// A-Z lowered, trimmed of characters 0 to 32; the settings' default when the
// file does not exist. Throws std::runtime_error when the file exists but
// cannot be read.
std::string storedPassword(const Settings& s);

// A-Z lowered, nothing else changed.
std::string lowerAscii(std::string s);
// typed (lowered, not trimmed) equals stored; an empty stored password never matches.
bool passwordMatches(const std::string& typed, const std::string& stored);

}  // namespace nb::app
