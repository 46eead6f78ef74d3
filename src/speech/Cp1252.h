#pragma once
// The engine works on byte strings in the Windows Western code page (1252):
// all of its text rules are byte rules. Texts enter and leave as UTF-8.
#include <string>
#include <string_view>

namespace nb::speech {

// UTF-8 to code page 1252; a character the code page lacks becomes '?'.
// Invalid UTF-8 bytes are taken as code page 1252 bytes themselves.
std::string Utf8ToCp1252(std::string_view utf8);
std::string Cp1252ToUtf8(std::string_view cp);

}  // namespace nb::speech
