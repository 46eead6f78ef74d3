#pragma once
// The words the engine looks up in the speech data for a key's text, as the
// data builder finds them for the texts it makes the data for: computed
// with the engine's own text passes, so that every listed phrase is found
// exactly as the engine looks it up.
#include <string>
#include <vector>

namespace nb::speech {

// The words the engine looks up for a key, spoken with SpeakText and read
// with ReadAloud (symbols: the characters of the symbol list).
std::vector<std::string> SpokenWords(const std::string& cpText, const std::string& symbols);
std::vector<std::string> ReadWords(const std::string& cpText, const std::string& symbols);

}  // namespace nb::speech
