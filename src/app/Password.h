#pragma once
// The teacher's test-mode password. It lives in "InsertVerif.txt" in the
// program's configuration folder; without that file the password is the
// default of the settings. It is never shown, logged or copied elsewhere.
#include <optional>
#include <string>

#include "app/Context.h"

namespace nb::app {

extern const char* const kPasswordFileName;  // "InsertVerif.txt"
extern const char* const kWrongPassword;     // the typed password is not the stored one
extern const char* const kNoPasswordInFile;  // the file's first line is empty or blank
extern const char* const kPasswordCaption;   // caption of those messages
// The start of the message when the folder of the file is not one to read
// a password from (another account's, a link another account may have put,
// one open to others, a folder or file found where another account may have
// moved it, or missing where another account may have moved it away).
extern const char* const kPasswordFolderRefused;

// $XDG_CONFIG_HOME/numbrel, else ~/.config/numbrel; settings.configDir when set.
std::string configFolder(const Settings& s);

// The password to compare with: the first line of the file (UTF-8, UTF-16
// by its mark or its shape, or Windows-1252), trimmed of characters 0 to 32
// and of no-break spaces, its capitals lowered and the no-break spaces in it
// made plain ones. The file is read only from a folder of this account's
// own and closed to others (the config folder, and the folder a link to the
// file leads to), found down a path on which no other account can have put
// or moved a link, a folder or the file: anything else is refused, said in
// French (kPasswordFolderRefused), since another account could have put its
// own file, or none, there. The settings' default only when nothing at all
// is at the file's path, and nothing another account did can be why. Throws
// std::runtime_error with a French message for the teacher when anything
// else keeps the file from being read (a folder that cannot be searched, a
// link to nothing, not a regular file), or when its first line holds no
// password.
std::string storedPassword(const Settings& s);

// Capitals lowered: A-Z and the accented Latin letters (É to é, Œ to œ);
// nothing else changed. The text is UTF-8.
std::string foldCase(std::string s);
// typed (folded, its no-break spaces plain, not trimmed) equals stored; an
// empty stored password never matches.
// The test set-up asks for the password at every change of the box: the
// messages below are for the moments the teacher confirms it.
bool passwordMatches(const std::string& typed, const std::string& stored);

}  // namespace nb::app
