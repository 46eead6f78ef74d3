#pragma once
// French words of positive whole numbers, as the engine builds them for the
// tutors and for reading numbers aloud. The pieces keep a fixed shape that the
// reader and the callers rely on: " mille ", " million(s) ", " milliard(s) "
// and an exact hundred's " cent(s) " are followed by a vertical tab (code 11).
#include <string>

namespace nb::speech {

constexpr char kVT = '\v';

// Words of n >= 1 in standard French; empty for n < 1.
std::string FrenchNumberWords(long long n);

// The words as the reader lays them: "vingt et un" ... "soixante et onze"
// become "vingt-et-un" ... "soixante-et-onze", one recorded word each.
std::string SpokenNumberWords(long long n);

// The engine's ordinal word of a value read before a degree sign; empty when
// the value has none. Blanks before and after, as the reader appends it.
std::string OrdinalWord(long long value);

// Letter name of a capital A..Z (blank before and after), as spelled by the
// reader; empty for any other character.
std::string LetterName(char capital);

}  // namespace nb::speech
