#include "app/Password.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "app/TaskFile.h"

namespace nb::app {

const char* const kPasswordFileName = "InsertVerif.txt";
const char* const kWrongPassword = "Le mot de passe est erroné. Tapez-le de nouveau.";
const char* const kNoPasswordInFile =
    "Le fichier InsertVerif.txt ne contient pas de mot de passe : écrivez-le sur sa première ligne.";
const char* const kPasswordCaption = "Mot de passe";

std::string configFolder(const Settings& s) {
    if (!s.configDir.empty()) return s.configDir;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/numbrel";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/numbrel";
    return ".config/numbrel";
}

std::string lowerAscii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

namespace {
std::string trimControls(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
    return s.substr(a, b - a);
}
}  // namespace

std::string storedPassword(const Settings& s) {
    namespace fs = std::filesystem;
    const fs::path path = fs::path(configFolder(s)) / kPasswordFileName;
    std::error_code ec;
    if (!fs::exists(path, ec)) return trimControls(lowerAscii(s.defaultPassword));
    std::string bytes;
    try {
        bytes = readFileBytes(path.string());
    } catch (const std::runtime_error&) {
        // Name the file, not the folder, in what the teacher is shown.
        throw std::runtime_error("Impossible de lire le fichier " + std::string(kPasswordFileName));
    }
    // The first line only: a second line or the line break never becomes
    // part of the password.
    const auto lines = splitLines(decodeTaskBytes(bytes));
    std::string password = trimControls(lowerAscii(lines.empty() ? std::string() : lines.front()));
    if (password.empty()) throw std::runtime_error(kNoPasswordInFile);
    return password;
}

bool passwordMatches(const std::string& typed, const std::string& stored) {
    return !stored.empty() && lowerAscii(typed) == stored;
}

}  // namespace nb::app
