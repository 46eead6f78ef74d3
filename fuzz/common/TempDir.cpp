#include "common/TempDir.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "ui/FileWrites.h"

namespace nb::fuzz {

namespace {
struct Folder {
    std::filesystem::path path;
    Folder() {
        // A new folder of this run's own: a name known beforehand could be
        // another account's in the system's temporary folder.
        const nb::ui::OwnFolder made =
            nb::ui::freshPrivateFolder((std::filesystem::temp_directory_path() / "numbrel-fuzz-").string());
        if (made.error) throw std::runtime_error("cannot make a folder in " + made.path.string());
        path = made.path;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
}  // namespace

const std::filesystem::path& tempDir() {
    static Folder f;
    return f.path;
}

void writeFile(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace nb::fuzz
