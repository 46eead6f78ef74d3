#include "speech/DataFolder.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace nb::speech {

namespace fs = std::filesystem;

fs::path ProgramFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec);
    return exe.parent_path();
}

fs::path ResolveDataFolder(const fs::path& setting) {
    if (!setting.empty()) return setting;
    if (const char* env = std::getenv("NUMBREL_DATA"); env && *env) return fs::path(env);
    return ProgramFolder() / "speechdata";
}

namespace {
fs::path userFolder(const char* variable, const char* underHome) {
    if (const char* x = std::getenv(variable); x && *x && fs::path(x).is_absolute()) return fs::path(x) / "numbrel";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / underHome / "numbrel";
    return fs::temp_directory_path() / "numbrel";
}
}  // namespace

fs::path UserCacheFolder() { return userFolder("XDG_CACHE_HOME", ".cache"); }
fs::path UserConfigFolder() { return userFolder("XDG_CONFIG_HOME", ".config"); }

}  // namespace nb::speech
