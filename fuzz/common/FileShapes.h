#pragma once
// What a school PC can hold where the program expects a file: the file
// itself reached through a link, nothing at all, and the things that are not
// a readable regular file (a link to nothing or to itself, a FIFO with no
// writer, a folder, a device with no end, a socket, a file far too big).
#include <cstddef>
#include <filesystem>
#include <string>

namespace nb::fuzz {

enum class FileShape { LinkToFile, Absent, DanglingLink, LinkLoop, Fifo, Folder, Device, Socket, TooBig };
inline constexpr int kFileShapes = 9;

const char* shapeName(FileShape s);

// What a reader must make of the shape: the bytes (LinkToFile), "nothing
// there" (Absent), or a refusal (every other shape).
enum class ShapeRead { Bytes, Absent, Refused };
ShapeRead expectedRead(FileShape s);

// Puts the shape at `path` (whatever was there is removed first). `bytes` are
// the file's for LinkToFile (kept beside it as PATH.real) and the start of a
// TooBig file, made sparse to `limit` + 1 bytes. The Device shape is a link to
// /dev/zero, opened only for reading. False when the shape cannot be made
// here (a socket path too long, say).
bool makeShape(FileShape s, const std::filesystem::path& path, const std::string& bytes, std::size_t limit);

// Removes what makeShape left at path (and PATH.real).
void removeShape(const std::filesystem::path& path);

}  // namespace nb::fuzz
