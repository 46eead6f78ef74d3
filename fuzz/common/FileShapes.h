#pragma once
// What a school PC can hold where the program expects a file: the file
// itself reached through a link, nothing at all, and the things that are not
// a readable regular file (a link to nothing or to itself, a FIFO with no
// writer, a folder, a device with no end, a socket, a file far too big).
#include <cstddef>
#include <filesystem>
#include <functional>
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

// Runs f in a child process that cannot search `folder` (as a school locks
// the teacher's folder away from a pupil's account): the folder is made mode
// 0700, or 0000 for a user who is not root, and a root test drops to another
// user in the child first, since root searches any folder. Returns f's
// result (0 to 255) as the child's exit status, 256 when the child died
// (killed after `seconds` when it waits on something), or -1 when no such
// child can be made here (no other user to become).
int runLockedOut(const std::filesystem::path& folder, const std::function<int()>& f, unsigned seconds = 30);

}  // namespace nb::fuzz
