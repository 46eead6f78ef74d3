#pragma once
// The engine's text rules, as pure functions on code page 1252 byte strings.
// The engine runs them at speaking time and the speech data builder runs the
// very same code, so that every listed phrase is looked up exactly as spoken.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nb::speech {

// Drops leading blanks ("" or all blanks give " "); inserts " | " before the
// first "^" first.
std::string TrimLeading(std::string_view text);
// A final accented small vowel becomes its capital base vowel and "'".
std::string FoldFinalAccent(std::string_view text);
// Upper-cases a..z only.
std::string UpperAscii(std::string_view text);
// Removes "-" and control characters.
std::string CleanSentence(std::string_view text);
// Sets punctuation apart with blanks for the utterance builder.
std::string SpacePunctuation(std::string_view text);

// Letters the tables cannot hold (circumflexed, diaeresis, cedilla, ligatures,
// grave and acute forms) spelled as the letters that sound alike, so that the
// syllabifier can cover any French word. Used only for syllabifying.
std::string FoldForSyllables(std::string_view word);

// The utterance builder's word scan over a scan text (trimmed text followed
// by a terminating zero): the word starting at i and the index d after it.
struct ScanWord {
    std::string word;
    std::size_t d = 0;
    bool end = false;  // the end of the text was reached in this word
};
ScanWord NextScanWord(const std::string& scan, std::size_t i);
bool IsScanDelimiter(char c);
// "." and "," standing apart become the words that name them.
std::string PunctuationWord(const std::string& word);

// Reading aloud, first pass: characters replaced as the reader needs them.
std::string CharacterPass(std::string_view text);

// Reading aloud, second pass: the working text cut into sentences, numbers as
// words, capitals spelled or kept; each sentence already cleaned. The working
// text may be changed (a second full stop becomes a blank).
using SymbolWordFn = std::function<std::string(char)>;
std::vector<std::string> WordPass(std::string& working, const SymbolWordFn& symbolWord);

// Words of a digit group as the reader says them (digits alone beyond what a
// number word can hold).
std::string DigitGroupWords(const std::string& digits);

// The code-word letter for a digit 0..9 and a random source giving 0..23.
std::string CodeWord(int digit, const std::function<int()>& random0to23);
// The code-word digit from a long time text, or the old digit.
int CodeWordDigit(std::string_view timeText, int oldDigit);

}  // namespace nb::speech
