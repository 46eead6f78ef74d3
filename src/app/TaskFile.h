#pragma once
// Task files: plain text, one task per line. Read whether they were written
// as UTF-8 or in the single-byte Windows-1252 code page; written with CR LF
// after every line.
#include <string>
#include <vector>

namespace nb::app {

// Lines of a text split at each CR, LF or CR LF. A final line break ends the
// last line without adding an empty one.
std::vector<std::string> splitLines(const std::string& text);

// The bytes of a task file as UTF-8: kept when they are valid UTF-8 (a
// leading byte-order mark is dropped), otherwise read as Windows-1252.
std::string decodeTaskBytes(const std::string& bytes);

// Lines to the bytes of a task file: each line followed by CR LF. Written in
// Windows-1252 when every character has a place there, otherwise in UTF-8,
// so that no character is ever lost.
std::string encodeTaskLines(const std::vector<std::string>& lines);

// The bytes of a whole file; throws std::runtime_error with a French message
// when it cannot be opened or read.
std::string readFileBytes(const std::string& path);

// Whole-file helpers; they throw std::runtime_error with a French message
// when the file cannot be read or written.
std::vector<std::string> readTaskFile(const std::string& path);
void writeTaskFile(const std::string& path, const std::vector<std::string>& lines);

// Windows-1252 <-> UTF-8 for single strings.
std::string cp1252ToUtf8(const std::string& s);
bool utf8ToCp1252(const std::string& s, std::string& out);  // false when a character has no place
bool validUtf8(const std::string& s);

}  // namespace nb::app
