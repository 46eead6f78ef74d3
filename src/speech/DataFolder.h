#pragma once
// Where the speech data live and where the engine may write.
#include <filesystem>

namespace nb::speech {

// Folder of the running program.
std::filesystem::path ProgramFolder();
// The speech data folder: the setting when given, else $NUMBREL_DATA, else
// "speechdata" beside the program.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& setting = {});
// The user's folders for the engine's own files (the data are only read):
// $XDG_CACHE_HOME/numbrel, else ~/.cache/numbrel; $XDG_CONFIG_HOME/numbrel,
// else ~/.config/numbrel.
std::filesystem::path UserCacheFolder();
std::filesystem::path UserConfigFolder();

}  // namespace nb::speech
