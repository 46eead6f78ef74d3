#include "app/Password.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "app/TaskFile.h"
#include "ui/FileReading.h"
#include "ui/Utf8.h"

namespace nb::app {

const char* const kPasswordFileName = "InsertVerif.txt";
const char* const kWrongPassword = "Le mot de passe est erroné. Tapez-le de nouveau.";
const char* const kNoPasswordInFile =
    "Le fichier InsertVerif.txt ne contient pas de mot de passe : écrivez-le sur sa première ligne.";
const char* const kPasswordCaption = "Mot de passe";

std::string configFolder(const Settings& s) {
    if (!s.configDir.empty()) return s.configDir;
    // A relative XDG_CONFIG_HOME is to be ignored, as every other program
    // does: taken, it would make the password whatever file the working
    // folder of the moment holds under that name.
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x == '/') return std::string(x) + "/numbrel";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.config/numbrel";
    // With no HOME (a session started by a service), the account's own home
    // as the system records it, never the working folder.
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_dir && *pw->pw_dir == '/')
        return std::string(pw->pw_dir) + "/.config/numbrel";
    return "/nonexistent/.config/numbrel";
}

namespace {
// The capital of a pair of Latin letters to its small letter; any other
// character as it is.
char32_t foldLetter(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;  // À..Þ but ×
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return c | 1;  // pairs capital first
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return (c & 1) ? c + 1 : c;
    if (c == 0x178) return 0xFF;  // Ÿ
    return c;
}
}  // namespace

std::string foldCase(std::string s) {
    bool plain = true;
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        else if (static_cast<unsigned char>(c) >= 0x80) plain = false;
    }
    if (plain) return s;
    std::u32string text = ui::utf8::decode(s);
    for (char32_t& c : text) c = foldLetter(c);
    return ui::utf8::encode(text);
}

namespace {
// The no-break spaces a word processor set for French puts in a text: the
// plain one (U+00A0, before ":" and inside "« »", and where the teacher
// kept two words together) and the narrow one (U+202F, before "!", "?" and
// ";"). No key of a pupil's keyboard types them: they are compared as the
// space the teacher types.
std::string plainSpaces(std::string s) {
    for (const std::string_view noBreak : {std::string_view("\xC2\xA0"), std::string_view("\xE2\x80\xAF")})
        for (std::size_t at = 0; (at = s.find(noBreak, at)) != std::string::npos;) s.replace(at, noBreak.size(), " ");
    return s;
}

// The word without the blanks around it: characters 0 to 32 (no-break
// spaces are plain ones by now).
std::string trimBlanks(const std::string& s) {
    std::size_t a = 0, b = s.size();
    while (a < b && static_cast<unsigned char>(s[a]) <= 32) ++a;
    while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) --b;
    return s.substr(a, b - a);
}

// The password as it is compared, typed or stored.
std::string comparable(const std::string& s) { return plainSpaces(foldCase(s)); }

}  // namespace

std::string storedPassword(const Settings& s) {
    const std::string path = configFolder(s) + "/" + kPasswordFileName;
    const ui::FileRead file = ui::readRegularFile(path, ui::kPasswordFileLimit);
    // Only a file that is truly not there gives the default: one that cannot
    // be seen (a locked folder, a link to nothing) must not open the test.
    if (file.absent()) return trimBlanks(comparable(s.defaultPassword));
    // Name the file, not the folder, in what the teacher is shown.
    if (!file.read()) throw std::runtime_error("Impossible de lire le fichier " + std::string(kPasswordFileName));
    // The first line only: a second line or the line break never becomes
    // part of the password.
    const auto lines = splitLines(decodeTaskBytes(file.bytes));
    std::string password = trimBlanks(comparable(lines.empty() ? std::string() : lines.front()));
    if (password.empty()) throw std::runtime_error(kNoPasswordInFile);
    return password;
}

bool passwordMatches(const std::string& typed, const std::string& stored) {
    return !stored.empty() && comparable(typed) == stored;
}

}  // namespace nb::app
