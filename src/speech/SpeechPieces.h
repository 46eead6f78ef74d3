#pragma once
// What the speech data builder needs to make the recorded pieces: the sound
// of a piece shaped for joining, espeak-ng's letter-by-letter reading of a
// word, and the phonemes of each piece the engine cuts a word into.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nb::speech {

// The text without its leading and trailing blanks and tabs.
std::string TrimBlanks(const std::string& s);

// 16-bit samples of one piece made into the engine's 8-bit unsigned samples:
// brought to a common loudness (the RMS of its voiced part) first, then
// trimmed of silence, faded in and out over 3 ms, rounded without dither, so
// that it starts and ends on silence (0x80) exactly. Nothing voiced gives one
// silent sample.
std::vector<std::uint8_t> ShapePiece(const std::vector<std::int16_t>& pcm, int sampleRate = 44100);
inline constexpr double kPieceLoudnessDb = -23.0;  // RMS of the voiced part, dB of full scale: espeak-ng's own level
inline constexpr double kPieceFadeMs = 3.0;

// One rule of espeak-ng's reading of a word: the letters it matched (UTF-8)
// and the phonemes it gave (espeak-ng's phoneme names, stress and
// liaison-only consonants removed).
struct LetterRule {
    std::string letters;
    std::string phonemes;
};

// espeak-ng's translation trace (its -X output) of many words: for each word
// read by the spelling rules, the rules chosen, in order. Words found in its
// dictionary carry no rules and are left out.
std::map<std::string, std::vector<LetterRule>> ParseTrace(const std::string& trace);

// The phonemes of each piece of a word. `pieces` are the engine's cut of the
// word in its letters (`folded`, as the syllabifier sees it); `letters` is the
// word's own text in code page 1252, whose letters fold one by one into
// `folded`; `rules` read that text. A rule goes to the piece holding most of
// its letters (the later one on a tie: a doubled consonant opens the next
// syllable). Empty when the pieces, the folding and the rules do not agree.
std::vector<std::string> PiecePhonemes(const std::string& letters, const std::string& folded,
                                       const std::vector<std::string>& pieces, const std::vector<LetterRule>& rules);

}  // namespace nb::speech
