#pragma once
// Where the speech data live and where the engine may write.
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/FileWrites.h"

namespace nb::speech {

// Folder of the running program.
std::filesystem::path ProgramFolder();
// Where the speech data folder was named.
enum class DataFolderFrom { Setting, Environment, Program };
// The speech data folder: the setting when given, else $NUMBREL_DATA, else
// "speechdata" beside the program; *from, when given, says which.
std::filesystem::path ResolveDataFolder(const std::filesystem::path& setting = {}, DataFolderFrom* from = nullptr);
// The user's folders for the engine's own files (the data are only read):
// $XDG_CACHE_HOME/numbrel, else ~/.cache/numbrel; $XDG_CONFIG_HOME/numbrel,
// else ~/.config/numbrel; the folder that holds it made when missing. The
// "numbrel" folder is taken as ui::privateFolder takes a folder: made (mode
// 0700) when missing, used when it is this account's own, not a link and
// closed to others, else a folder of this account's own beside it. With no
// home folder, both are AccountTempFolder().
ui::OwnFolder UserCacheFolder();
ui::OwnFolder UserConfigFolder();
// The same for what the program keeps between runs of the user's own work
// (the text of a save cut off in the middle): $XDG_STATE_HOME/numbrel, else
// ~/.local/state/numbrel, the folders that hold it made when missing (open
// to no other account). It is the only way back to that text, so it is
// taken only where no other account can move it away or put another
// folder at its name, nor do so to a folder on the way to it
// (ui::unsteeredWay): not in a class folder open to all, nor through one.
// Else, or where it cannot be made, AccountTempFolder is taken on the same
// terms; the error of the state folder is given where neither can be had.
ui::OwnFolder UserStateFolder();
// The folders UserStateFolder gives that are there already (never made):
// the state folder, then the account's temporary folder when it is another.
// `allSeen` (when given) is false where a folder of this account's is at
// one of their names but could not be opened (too many files open, a disk
// that fails): what it holds is not among them.
std::vector<ui::OwnFolder> ExistingUserStateFolders(bool* allSeen = nullptr);
// A folder made when missing, with its parents, and held (ui::OwnFolder).
// The folders it makes keep their owner's rights whatever the mask (umask
// 0277 would leave them unwritable); `mode` gives the rights of those it
// makes, under the mask.
ui::OwnFolder MadeFolder(const std::filesystem::path& folder, mode_t mode = 0777);
// This account's own folder in the system's temporary folder, where every
// account writes: $TMPDIR/numbrel-UID as ui::privateFolder takes it, made
// when missing. The engine's sound goes there when the cache folder takes no
// file.
ui::OwnFolder AccountTempFolder();
// The same folder when it is there already (never made); ENOENT otherwise.
ui::OwnFolder ExistingAccountTempFolder();

// Writes a file's new contents over its old ones, then cuts it to their
// length. The engine rewrites its configuration at every start and its WAV
// file for every utterance: a file opened truncated makes ext4 flush it to
// disk when it is closed (its guard for files replaced that way), which costs
// milliseconds each time; written over, the file stays in the page cache.
class FileRewrite {
public:
    // Opens the file `name` of the folder as it is held, creating it when
    // missing (with its owner's rights whatever the mask); a folder not held
    // gives its error, a file that is not a regular one (a FIFO, a device, a
    // link: ui::kNotARegularFile), another account's file or one with
    // another name too (a hard link: EPERM) is not opened.
    FileRewrite(const ui::OwnFolder& folder, const std::string& name);
    // Writes over a file held open elsewhere (the sound file), which
    // finish() leaves open.
    explicit FileRewrite(int heldFile) : fd_(heldFile), borrowed_(true) {}
    ~FileRewrite();
    FileRewrite(const FileRewrite&) = delete;
    FileRewrite& operator=(const FileRewrite&) = delete;

    // 0 when the file is open, else the error number of the failure.
    int openError() const { return openError_; }
    // Writes the bytes after those written so far; false on a failure.
    bool write(const void* bytes, std::size_t n);
    // Cuts the file to what was written and closes it: 0, or the error
    // number of the first failure (of the opening, a write or this).
    int finish();

private:
    int fd_ = -1;
    bool borrowed_ = false;
    int openError_ = 0;
    int error_ = 0;
    std::size_t written_ = 0;
};

}  // namespace nb::speech
