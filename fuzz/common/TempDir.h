#pragma once
// A folder of this process's own under the temporary folder, removed at exit.
#include <filesystem>

namespace nb::fuzz {

const std::filesystem::path& tempDir();
void writeFile(const std::filesystem::path& p, const std::string& bytes);

}  // namespace nb::fuzz
