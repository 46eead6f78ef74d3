#pragma once
// Where the speech data live and where the engine may write.
#include <filesystem>

namespace nb::speech {

// Folder of the running program.
std::filesystem::path ProgramFolder();
// The speech data folder: the setting when given, else $NUMBREL_DATA, else
// "speechdata" beside the program.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& setting = {});
// Whether files can be created in the folder.
bool FolderWritable(const std::filesystem::path& folder);
// The user's folder for the engine's own files when the data folder cannot
// be written: $XDG_CACHE_HOME/numbrel, else ~/.cache/numbrel.
std::filesystem::path UserCacheFolder();

}  // namespace nb::speech
