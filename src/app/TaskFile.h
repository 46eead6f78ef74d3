#pragma once
// Task files: plain text, one task per line, written in UTF-8 behind a
// byte-order mark with CR LF after every line, so that what is saved comes
// back exactly. Files written elsewhere open too: UTF-16 behind its mark,
// valid UTF-8 as UTF-8, anything else in the single-byte Windows-1252 code
// page.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/FileReading.h"

namespace nb::app {

// Lines of a text split at each CR, LF or CR LF. A final line break ends the
// last line without adding an empty one.
std::vector<std::string> splitLines(const std::string& text);

// Where the column tutor's task that starts at `pos` of a task text ends:
// after its "=" (each "=" ends a task, two may stand on one line), or, on a
// line without one, at the line's end (never in the next line). The tutor
// reads a task up to there alone and goes on after it whatever it made of
// it, so a line it cannot work is skipped once and never takes the line
// after it along. (An algebra tutor's line is one expression, cut at its
// line break.)
std::size_t taskEnd(std::string_view text, std::size_t pos);

// The bytes of a text file (a task file, the password file) as UTF-8. A
// leading byte-order mark says UTF-8 and is dropped (only the first: a
// U+FEFF of the text behind it is kept), or UTF-16 (FF FE little-endian, FE
// FF big-endian, as a Windows editor saves "Unicode"); bytes without one are
// read as UTF-16 when they have its shape (at least half of their pairs
// hold a NUL, all on one side: the high byte of a Latin character), else
// kept when they are valid UTF-8, otherwise read as Windows-1252. Bytes
// handed over are decoded in their own buffer where they are UTF-8 already,
// so that a big file is never held twice.
std::string decodeTaskBytes(std::string bytes);

// A text with each of its line breaks (CR, LF or CR LF) made CR LF and the
// one that ends its last line dropped: the text of its lines (splitLines)
// joined by CR LF, as the task editor's memo holds them. A text whose breaks
// are CR LF already keeps its buffer.
std::string crLfJoinedLines(std::string text);

// Lines to the bytes of a task file: a byte-order mark, then each line
// followed by CR LF, in UTF-8.
std::string encodeTaskLines(const std::vector<std::string>& lines);

// Replaces the file with the bytes, or leaves it as it was: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and only then
// is it renamed over the old one, given the old one's owner, group, mode and
// ACL. Where the new file cannot take them (another account's file that this
// one may write: only root gives a file away), the file is written over in
// place once the bytes are whole in that copy, which is kept beside it when
// the file could not be written whole. A link on the path is followed only
// when this account or root owns it, or no other account may write in its
// folder; any other is refused, named. Throws std::runtime_error with a
// French message when anything fails (disk full, no right to write), after
// removing the temporary file. Bytes above `limit`, the size the file is
// read back at (every file written here opens in the task editor), are
// refused before anything is written: what is saved always opens again.
void writeFileAtomically(const std::string& path, const std::string& bytes, std::size_t limit = ui::kTaskFileLimit);

// The bytes of a whole regular file of at most `limit` bytes; throws
// std::runtime_error with a French message naming the file and the cause
// when it is absent, is not a regular file, is too big or cannot be read.
std::string readFileBytes(const std::string& path, std::size_t limit = ui::kTaskFileLimit);

// A name chosen in a save dialog without an extension gets ".txt".
std::string withTxtExtension(const std::string& path);

// Whole-file helpers; they throw std::runtime_error with a French message
// when the file cannot be read or written.
std::vector<std::string> readTaskFile(const std::string& path);
// The file's lines joined by CR LF (crLfJoinedLines): what the task editor
// shows, made without a line of it held apart.
std::string readTaskText(const std::string& path, std::size_t limit = ui::kTaskFileLimit);
void writeTaskFile(const std::string& path, const std::vector<std::string>& lines);

// Windows-1252 to UTF-8.
std::string cp1252ToUtf8(const std::string& s);
bool validUtf8(const std::string& s);

}  // namespace nb::app
