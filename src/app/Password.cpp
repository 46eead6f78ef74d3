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

const char* const kCannotRead = "Impossible de lire le fichier InsertVerif.txt";

std::runtime_error refused(const std::string& why) {
    return std::runtime_error(std::string(kPasswordFolderRefused) + why +
                              ". Il n'est lu que d'un dossier \xC3\xA0 vous, ferm\xC3\xA9 aux autres comptes.");
}

// Why another account can have moved a name in `folder` (held by `fd`, at
// `at`), and what the teacher does about it: the folder named, as the cause.
std::string steeredBy(const struct stat& folder, int fd, const std::string& at) {
    const std::string elsewhere = " ; gardez vos r\xC3\xA9glages dans un dossier \xC3\xA0 vous";
    if (!ui::ownOrRoots(folder)) return " : le dossier " + at + " appartient \xC3\xA0 un autre compte" + elsewhere;
    const std::string who = ui::othersWhoMayWriteIn(folder, fd);
    return " : " + who + " peuvent \xC3\xA9" "crire dans le dossier " + at +
           (folder.st_uid == ::geteuid() ? " ; retirez-leur ce droit (chmod go-w " + at + ")" : elsewhere);
}

// What the walk to the password file asks of each name on the way, before
// it is taken. In a class folder open to all, another account may rename
// what stands at a name away and put there its own folder, its own file or a
// link, or move there a folder of the teacher's own (one without the file,
// as the folder the voice makes beside a name it finds taken, or a folder of
// tasks): its word would then open the test, or the default would. So a link
// is followed only where no other account can have put it (ui::mayFollowLink,
// as a save follows links), and a folder or a file is taken only from a
// folder in which no other account can move a name (ui::unsteeredFolder):
// found anywhere else, it is not known to be the teacher's, even where it is.
// Who may write is who can: the teacher's own group (one no other account
// is in) is the teacher's, whatever its mode says.
void judgedOnTheWay(const ui::PathStep& step) {
    // Climbing out of a folder takes no name from it: the folder climbed to
    // is asked about where the next name is taken in it.
    if (step.name == "..") return;
    const std::string here = ui::joinedPath(step.at, step.name);
    const std::string at = step.at.empty() ? "." : step.at;
    if (S_ISLNK(step.found.st_mode)) {
        if (!ui::mayFollowLink(step.found, step.folder, step.folderFd))
            throw refused("le lien " + here + " a pu \xC3\xAAtre mis l\xC3\xA0 par un autre compte" +
                          (ui::unsteeredFolder(step.folder, step.folderFd)
                               ? " : il appartient \xC3\xA0 un autre compte, et d'autres comptes peuvent mettre un nom dans le dossier " + at
                               : steeredBy(step.folder, step.folderFd, at)));
        return;
    }
    if (!ui::unsteeredFolder(step.folder, step.folderFd))
        throw refused((S_ISDIR(step.found.st_mode) ? "le dossier " : "le fichier ") + here +
                      (ui::ownOrRoots(step.found) ? " a pu \xC3\xAAtre mis l\xC3\xA0 par un autre compte"
                                                  : " appartient \xC3\xA0 un autre compte") +
                      steeredBy(step.folder, step.folderFd, at));
}

// The password's folder, or the folder a link to the file leads to, is to be
// more than the folders on the way: this account's alone, as the voice's
// folders are, since the password opens the test. Another account that may
// write in it could put its own word there; one that may read it would read
// the teacher's.
void refusedUnlessOwnClosed(const struct stat& folder, const std::string& at) {
    if (!ui::ownClosedFolder(folder))
        throw refused("le dossier " + at + (folder.st_uid != ::geteuid() ? " appartient \xC3\xA0 un autre compte"
                                                                         : " est ouvert aux autres comptes"));
}
}  // namespace

std::string storedPassword(const Settings& s) {
    const std::string path = configFolder(s);
    const std::string byDefault = trimBlanks(comparable(s.defaultPassword));
    const ui::PathEnd folder = ui::walkPath(path, judgedOnTheWay);
    if (folder.error) throw std::runtime_error(kCannotRead);
    if (folder.found.fd < 0) {
        // Nothing there: the default password, unless another account could
        // have taken away what stood there.
        struct stat in {};
        if (::fstat(folder.folder.fd, &in) != 0) throw std::runtime_error(kCannotRead);
        if (ui::unsteeredFolder(in, folder.folder.fd)) return byDefault;
        throw refused("le dossier " + path + " manque" + steeredBy(in, folder.folder.fd, folder.at));
    }
    if (!S_ISDIR(folder.st.st_mode)) throw refused(path + " n'est pas un dossier");
    refusedUnlessOwnClosed(folder.st, path);
    // The file's name walked on from its folder as the folder's path was, so
    // that a link there (the teacher's own, to a file in a class folder open
    // to all) is judged and followed here, never by the system.
    const ui::PathEnd file = ui::walkPath(kPasswordFileName, judgedOnTheWay, folder.found.fd, path);
    if (file.error) throw std::runtime_error(kCannotRead);
    // Only a file that is truly not there gives the default: one that cannot
    // be seen (a link to nothing) must not open the test.
    if (file.found.fd < 0) {
        if (file.throughLink) throw std::runtime_error(kCannotRead);
        return byDefault;
    }
    struct stat in {};
    if (!S_ISREG(file.st.st_mode) || ::fstat(file.folder.fd, &in) != 0) throw std::runtime_error(kCannotRead);
    refusedUnlessOwnClosed(in, file.at);
    const ui::FileRead read =
        ui::readRegularFile(file.name, ui::kPasswordFileLimit, file.folder.fd, ui::LastLink::Refused);
    // Name the file, not the folder, in what the teacher is shown.
    if (!read.read()) throw std::runtime_error(kCannotRead);
    // The first line only: a second line or the line break never becomes
    // part of the password.
    const auto lines = splitLines(decodeTaskBytes(read.bytes));
    std::string password = trimBlanks(comparable(lines.empty() ? std::string() : lines.front()));
    if (password.empty()) throw std::runtime_error(kNoPasswordInFile);
    return password;
}

bool passwordMatches(const std::string& typed, const std::string& stored) {
    return !stored.empty() && comparable(typed) == stored;
}

}  // namespace nb::app
