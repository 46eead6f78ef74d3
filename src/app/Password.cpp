#include "app/Password.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "app/TaskFile.h"
#include "ui/FileReading.h"
#include "ui/PathSteering.h"
#include "ui/Utf8.h"

namespace nb::app {

const char* const kPasswordFileName = "InsertVerif.txt";
const char* const kWrongPassword = "Le mot de passe est erroné. Tapez-le de nouveau.";
const char* const kNoPasswordInFile =
    "Le fichier InsertVerif.txt ne contient pas de mot de passe : écrivez-le sur sa première ligne.";
const char* const kPasswordCaption = "Mot de passe";
const char* const kPasswordFolderRefused = "Le mot de passe du test n'est pas lu : ";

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

using Fd = ui::HeldFd;

const char* const kCannotRead = "Impossible de lire le fichier InsertVerif.txt";

std::runtime_error refused(const std::string& why) {
    return std::runtime_error(std::string(kPasswordFolderRefused) + why +
                              ". Il n'est lu que d'un dossier \xC3\xA0 vous, ferm\xC3\xA9 aux autres comptes.");
}

// The folder of the password file, held open as it was checked (-1 when it
// is not there, and nothing another account did can be why). The path is
// walked one name at a time, each link read here and followed only where
// no other account can have put it (ui::mayFollowLink, as a save follows
// links): in a class folder open to all, another account may rename the
// teacher's folder away and put its own, or a link, at the name; its word
// would then open the test, or the default would, from an empty folder.
// Throws with the French message for the teacher.
int heldPasswordFolder(const std::string& path) {
    std::vector<std::string> names;
    ui::pushPathNames(names, path);
    const bool absolute = path.starts_with('/');
    Fd dir(::open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string at = absolute ? "/" : "";
    int links = 0;
    while (dir.fd >= 0 && !names.empty()) {
        const std::string name = std::move(names.back());
        names.pop_back();
        if (name == ".") continue;
        struct stat in {}, st {};
        if (::fstat(dir.fd, &in) != 0) break;
        Fd it(::openat(dir.fd, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (it.fd < 0 && errno == ENOENT) {
            // Nothing there: the default password, unless another account
            // could have taken away what stood there.
            if (ui::unsteeredFolder(in)) return -1;
            throw refused("le dossier " + path +
                          " manque, dans un dossier o\xC3\xB9 d'autres comptes peuvent \xC3\xA9" "crire");
        }
        if (it.fd < 0 || ::fstat(it.fd, &st) != 0) break;
        const std::string here = ui::joinedPath(at, name);
        if (S_ISLNK(st.st_mode)) {
            if (!ui::mayFollowLink(st, in))
                throw refused("le lien " + here + " a pu \xC3\xAAtre mis l\xC3\xA0 par un autre compte");
            std::string to;
            if (!ui::linkText(it.fd, to) || to.empty() || ++links > ui::kMaxLinksOnAPath) break;
            if (to.starts_with('/')) {
                dir.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                at = "/";
            }
            ui::pushPathNames(names, to);
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            if (names.empty()) throw refused(path + " n'est pas un dossier");
            break;
        }
        dir.reset(std::exchange(it.fd, -1));
        at = here;
    }
    if (dir.fd < 0 || !names.empty()) throw std::runtime_error(kCannotRead);
    struct stat st {};
    if (::fstat(dir.fd, &st) != 0) throw std::runtime_error(kCannotRead);
    // The walk asks of each folder on the way what a save asks of the
    // folders it writes through; the password's own folder must be more:
    // this account's alone, as the voice's folders are, since the password
    // opens the test. Another account that may write in it could put its own
    // word there; one that may read it would read the teacher's.
    if (!ui::ownClosedFolder(st))
        throw refused("le dossier " + path + (st.st_uid != ::geteuid() ? " appartient \xC3\xA0 un autre compte"
                                                                        : " est ouvert aux autres comptes"));
    return std::exchange(dir.fd, -1);
}
}  // namespace

std::string storedPassword(const Settings& s) {
    const Fd folder(heldPasswordFolder(configFolder(s)));
    if (folder.fd < 0) return trimBlanks(comparable(s.defaultPassword));
    const ui::FileRead file = ui::readRegularFile(kPasswordFileName, ui::kPasswordFileLimit, folder.fd);
    // Only a file that is truly not there gives the default: one that cannot
    // be seen (a locked folder, a link to nothing) must not open the test.
    if (file.absent()) return trimBlanks(comparable(s.defaultPassword));
    // Name the file, not the folder, in what the teacher is shown.
    if (!file.read()) throw std::runtime_error(kCannotRead);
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
