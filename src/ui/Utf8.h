#pragma once
// Small UTF-8 helpers: boxes count characters, their texts are UTF-8.
#include <string>

namespace nb::ui::utf8 {

int length(const std::string& s);                 // code points
std::size_t offset(const std::string& s, int cp); // byte offset of code point cp (clamped)
std::string encode(char32_t c);
std::u32string decode(const std::string& s);
std::string encode(const std::u32string& s);

}  // namespace nb::ui::utf8
