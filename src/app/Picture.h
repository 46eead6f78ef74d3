#pragma once
// The main menu's two pictures are JPEG files stored scrambled: every byte
// XORed with the next byte of the program's generator, seeded afresh for
// each file with the same fixed seed.
#include <cstdint>
#include <string>
#include <vector>

#include "app/Context.h"

namespace nb::app {

// The fixed seed, built at run time from its digits.
std::uint32_t pictureSeed();

// Seeds r with pictureSeed() and XORs data with its byte sequence. The same
// call scrambles and unscrambles.
void scrambleBytes(Random& r, std::vector<unsigned char>& data);

// Reads a whole file; throws std::runtime_error when it cannot be opened.
std::vector<unsigned char> readWholeFile(const std::string& path);

}  // namespace nb::app
