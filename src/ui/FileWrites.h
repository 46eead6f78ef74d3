#pragma once
// What the program's own writes share: the French words for why a file could
// not be written, and the removal of what a run killed mid-way left behind.
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace nb::ui {

// The error number given to a file that is not a regular one (a device, a
// FIFO, a folder): it is never written.
inline constexpr int kNotARegularFile = ENODEV;

// Why a write failed, in French, from its error number ("le disque est plein").
std::string whyNotWritten(int err);

// Removes the files of `folder` named by `pattern` whose run has ended:
// '#' stands for the process id of the run that made the file, '?' for one
// character of any kind. A file is removed only when no process of that id is
// running and no one holds a lock on it (a run of another PID namespace
// sharing the folder), so a live run never loses its file. Folders, links and
// other names are left. Returns how many were removed.
std::size_t removeFilesOfEndedRuns(const std::filesystem::path& folder, std::string_view pattern);

}  // namespace nb::ui
