/*
 * Reshapes code page 1252 text, byte by byte, into words and sentences that can be looked up and
 * spoken. No function keeps state between calls, but WordPass may change the string it is given.
 * CharacterPass evens out quotes, brackets and final accents, and leaves marks, such as a comma or
 * a full stop after an apostrophe, at which WordPass cuts. WordPass then turns capitals and digits
 * into words and sends each sentence through CleanSentence. FoldForSyllables leaves plain small
 * letters alone, so text goes through UpperAscii first, as PiecePhonemes does.
 */
#include "speech/TextPasses.h"

#include <cstdint>

#include "speech/NumberWords.h"

namespace nb::speech {

namespace {
using u8 = unsigned char;
// Where char is signed, bytes from 0x80 up are negative; every test against a code page value goes
// through this first.
u8 ub(char c) { return static_cast<u8>(c); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
// Plain ASCII only: an accented letter counts neither as small here nor as a capital in
// hasCapital.
bool hasLower(const std::string& s) {
    for (char c : s)
        if (c >= 'a' && c <= 'z') return true;
    return false;
}
bool hasCapital(const std::string& s) {
    for (char c : s)
        if (c >= 'A' && c <= 'Z') return true;
    return false;
}
// Byte 145 is the opening single curly quote of code page 1252; its closing partner, 146, also
// serves as an apostrophe and so is not listed.
bool isOpenQuote(char c) { return c == '\'' || ub(c) == 145; }
// A letter of a word: a..z, A..Z and the accented letters of code page 1252.
bool isWordLetter(char c) {
    const u8 b = ub(c);
    // The accented letters run from 0xC0 to 0xFF, except the multiplication sign 0xD7 and the
    // division sign 0xF7; the two OE ligatures lie outside that range, at 0x8C and 0x9C.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (b >= 0xC0 && b != 0xD7 && b != 0xF7) || b == 0x8C ||
           b == 0x9C;
}
}  // namespace

// The bar goes in before the first ^ only, and before the trimming, so "^a" becomes "| ^a" with no
// blank in front. An empty or all-blank text gives one blank, never an empty string.
std::string TrimLeading(std::string_view text) {
    std::string t(text);
    if (auto k = t.find('^'); k != std::string::npos) t.insert(k, " | ");
    std::size_t s = t.find_first_not_of(' ');
    if (s == std::string::npos) return " ";
    return t.substr(s);
}

// Looks at the last byte only and makes the text one byte longer: "citt" plus 0xE0 gives "cittA'",
// the vowel a capital whatever the case of the rest. Each vowel is known by its old DOS code (0x85
// for a grave) as well as by its code page 1252 one.
std::string FoldFinalAccent(std::string_view text) {
    if (text.empty()) return std::string(text);
    char base = 0;
    switch (ub(text.back())) {
        case 0x85: case 0xE0: base = 'A'; break;
        case 0x82: case 0x8A: case 0xE8: case 0xE9: base = 'E'; break;
        case 0x8D: case 0xEC: base = 'I'; break;
        case 0x95: case 0xF2: base = 'O'; break;
        case 0x97: case 0xF9: base = 'U'; break;
        default: return std::string(text);
    }
    std::string t(text.substr(0, text.size() - 1));
    t += base;
    t += '\'';
    return t;
}

std::string UpperAscii(std::string_view text) {
    std::string t(text);
    for (char& c : t)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return t;
}

// Hyphens vanish without leaving a blank, so the two halves of a compound become one word. Control
// bytes go too, among them the line feeds that CharacterPass lets through.
std::string CleanSentence(std::string_view text) {
    std::string t;
    t.reserve(text.size());
    for (char c : text)
        if (c != '-' && ub(c) >= 32) t += c;
    return t;
}

// Sets marks apart with blanks. The flag joined says that the last thing written already ends in a
// blank, so a blank that follows is dropped: "a, b" and "a , b" both give "a  , b".
std::string SpacePunctuation(std::string_view text) {
    std::string out;
    bool joined = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        switch (c) {
            case ' ':
                // Tested before joined, so a blank ahead of a digit always becomes a spaced dash,
                // even just after a mark: "a 5" gives "a  - 5".
                if (isDigit(next)) {
                    out += "  - ";
                    joined = true;
                } else if (next == ',' || next == '.') {
                    // dropped: the mark brings its own blanks
                } else if (!joined) {
                    out += ' ';
                }
                break;
            case '!': case '?': case '(': case ')': case ',': case '.': case ':': case ';': case '-': case '"':
                out += "  ";
                out += c;
                out += ' ';
                joined = true;
                break;
            case '\'':
                out += "' ";
                joined = true;
                break;
            case '~':
                break;
            default:
                out += c;
                joined = false;
        }
    }
    return out;
}

// Each byte is folded without regard to its neighbours; PiecePhonemes needs this, since it folds a
// word letter by letter and expects the same result as for the whole. The result can be longer
// than the word: "TRèS" gives "TRE'S", and an OE ligature gives two letters.
std::string FoldForSyllables(std::string_view word) {
    std::string out;
    out.reserve(word.size() + 2);
    for (char ch : word) {
        switch (ub(ch)) {
            case 0xE0: case 0xE1: case 0xE2: case 0xE3: case 0xE4: case 0xE5:
            case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC4: case 0xC5: out += 'A'; break;
            // Grave, acute and circumflex keep an apostrophe as the sign of an accented E; E with
            // a diaeresis, below, folds to the bare letter.
            case 0xE8: case 0xE9: case 0xEA: case 0xC8: case 0xC9: case 0xCA: out += "E'"; break;
            case 0xEB: case 0xCB: out += 'E'; break;
            case 0xEC: case 0xED: case 0xEE: case 0xEF:
            case 0xCC: case 0xCD: case 0xCE: case 0xCF: out += 'I'; break;
            case 0xF2: case 0xF3: case 0xF4: case 0xF5: case 0xF6:
            case 0xD2: case 0xD3: case 0xD4: case 0xD5: case 0xD6: out += 'O'; break;
            case 0xF9: case 0xFA: case 0xFB: case 0xFC:
            case 0xD9: case 0xDA: case 0xDB: case 0xDC: out += 'U'; break;
            case 0xE7: case 0xC7: out += 'S'; break;
            case 0x9C: case 0x8C: out += "OE"; break;
            case 0xE6: case 0xC6: out += "AE"; break;
            case 0xFF: case 0x9F: case 0xFD: case 0xDD: out += 'Y'; break;
            case 0xF1: case 0xD1: out += 'N'; break;
            default: out += ch;
        }
    }
    return out;
}

bool IsScanDelimiter(char c) { return c == ' ' || c == '.' || c == ',' || c == ';'; }

// Cuts the word that starts at i; d is the index where it stopped and end tells that the text is
// used up. With "AB CD" and its zero, i = 0 gives "AB" and d = 2, while i = 2 gives " CD", d = 5
// and end set.
ScanWord NextScanWord(const std::string& scan, std::size_t i) {
    // scan = text + terminating zero; the text is scan.size() - 1 long.
    const std::size_t L = scan.empty() ? 0 : scan.size() - 1;
    ScanWord w;
    // At or past the end the word is a single zero byte, not an empty string, and d still moves on
    // by one.
    if (i >= L) {
        w.word = std::string(1, '\0');
        w.d = i + 1;
        w.end = true;
        return w;
    }
    // The character at i is taken without a test, so a word is never empty and d is always beyond
    // i, even when i stands on a delimiter.
    std::size_t j = i + 1;
    while (j < L && !IsScanDelimiter(scan[j])) ++j;
    w.word = scan.substr(i, j - i);
    w.d = j;
    w.end = j >= L;
    return w;
}

// Matches the whole string, with at most one blank on either side of the mark; anything else comes
// back unchanged.
std::string PunctuationWord(const std::string& w) {
    if (w == "." || w == " ." || w == ". " || w == " . ") return "PNTPNTT";
    if (w == "," || w == " ," || w == ", " || w == " , ") return "VRGLVRGLL";
    return w;
}

// One pass with one character of look-ahead. The flag quote remembers an opened single quote, so
// that the next apostrophe is taken as its end and becomes blanks: "dit 'oui'" gives "dit oui" and
// two blanks, while the apostrophe of "l'ami" stays.
std::string CharacterPass(std::string_view text) {
    std::string src(text);
    // Gives the last character a next one to look at; the loop stops before this blank, so it is
    // not copied itself.
    src += ' ';
    std::string out;
    out.reserve(src.size() * 2);
    bool quote = false;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = src[i];
        const char next = src[i + 1];
        const u8 b = ub(c);
        switch (b) {
            case 10:
                out += "\n  ";
                if (isOpenQuote(next)) quote = true;
                break;
            case 11:
                out += ' ';
                break;
            case ' ':
                out += ' ';
                if (isOpenQuote(next)) {
                    ++i;
                    quote = true;
                } else if (next == ' ') {
                    // Blanks are taken in pairs: two become one, three become two.
                    ++i;
                }
                break;
            case '\'':
                if (quote) {
                    out += "  ";
                    quote = false;
                } else if (i == 0) {
                    // An apostrophe that opens the text has no blank before it to announce it, so
                    // it is recognised by its position.
                    out += "  ";
                    quote = true;
                } else {
                    out += '\'';
                }
                break;
            case '(': case '[': case '{':
                // An opening bracket is heard as a pause: the comma is one of the characters at
                // which WordPass ends a sentence. The double quotes and guillemets below are
                // treated likewise.
                out += ",  ";
                if (isOpenQuote(next)) {
                    ++i;
                    quote = true;
                }
                break;
            case ')': case ']': case '}':
                out += "  ";
                break;
            case '_':
                out += " underscore  ";
                break;
            case 133:
                out += ";;";
                break;
            case 146:
                if (quote) {
                    out += "  ";
                    quote = false;
                } else {
                    out += '\'';
                }
                break;
            case 147: case 148: case 171: case 187:
                out += ",  ";
                break;
            case 191:
                out += "?  ";
                break;
            case 192: case 193: case 224: case 225:
            case 200: case 201: case 232: case 233:
            case 204: case 236: case 237:
            case 210: case 211: case 242: case 243:
            case 217: case 218: case 249: case 250: {
                // Only a word-final accent (città) is spelled as the vowel and
                // an apostrophe; inside a word ("très", "résultat") the letter
                // stays, so the word is looked up and cut whole.
                if (isWordLetter(next)) {
                    out += c;
                    break;
                }
                // The vowel is written small even for a capital, so a final 0xC0 also gives "a'".
                char base = 'a';
                if (b == 200 || b == 201 || b == 232 || b == 233) base = 'e';
                else if (b == 204 || b == 236 || b == 237) base = 'i';
                else if (b == 210 || b == 211 || b == 242 || b == 243) base = 'o';
                else if (b == 217 || b == 218 || b == 249 || b == 250) base = 'u';
                out += base;
                out += '\'';
                // The mark has to touch the apostrophe, because WordPass cuts where an apostrophe
                // is directly followed by a full stop. An exclamation or question mark becomes
                // that full stop: "città!" gives "citta'. ".
                if (next == '.' || next == '!' || next == '?') {
                    out += '.';
                    ++i;
                }
                out += ' ';
                break;
            }
            default:
                out += c;
        }
    }
    return out;
}

// Expects digits only. Twelve digits fit easily in a long long; a longer string is never summed,
// so it cannot overflow.
std::string DigitGroupWords(const std::string& digits) {
    if (digits.size() <= 12) {
        long long v = 0;
        for (char d : digits) v = v * 10 + (d - '0');
        return SpokenNumberWords(v);
    }
    // Beyond what the number words hold: digit by digit.
    std::string s;
    for (char d : digits) {
        if (!s.empty()) s += ' ';
        s += d == '0' ? std::string("zero") : FrenchNumberWords(d - '0');
    }
    return s;
}

// Walks w with a single position p that both loops share, and builds one sentence per turn of the
// outer loop. symbolWord gives the text for each character, and its case decides the path: small
// letters are appended directly, the rest goes through the capitals step. Even an empty text gives
// one sentence.
std::vector<std::string> WordPass(std::string& w, const SymbolWordFn& symbolWord) {
    std::vector<std::string> sentences;
    const long long size = static_cast<long long>(w.size());
    // Reading outside the text gives a zero byte, so the look-ahead below needs no bounds checks.
    auto at = [&](long long p) -> char { return p >= 0 && p < size ? w[std::size_t(p)] : '\0'; };
    auto isVowel = [](char c) { return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U'; };
    long long p = -1;
    bool vowel = false;
    while (true) {
        // W0: a new sentence.
        std::string cur;
        bool decimalComma = false;
        while (true) {
            // W1: next character.
            std::string snapshot = cur;
            ++p;
            std::string m = symbolWord(at(p));
            if (hasLower(m)) {
            } else if (m == " ") {
                vowel = false;
            } else {
                // W2: a run of capitals.
                const long long start = p - 1;
                std::string run;
                p = start;
                while (true) {
                    ++p;
                    m = symbolWord(at(p));
                    if (isVowel(at(p))) vowel = true;
                    // A dot between capitals is stepped over, so "S.N.C.F." gathers the run
                    // "SNCF".
                    if (m == ".") {
                        m = symbolWord(at(p + 1));
                        ++p;
                    }
                    if (isDigit(at(p)) || !hasCapital(m)) break;
                    run += m;
                }
                const std::size_t n = run.size();
                // A lone capital, as in "Paris", is no abbreviation: p returns to it and it is
                // appended like any other letter.
                if (n == 1) {
                    p = start + 1;
                    m = symbolWord(at(p));
                } else if (n >= 2 && vowel) {
                    p = start;
                    while (true) {
                        ++p;
                        m = symbolWord(at(p));
                        if (m == " " || !hasCapital(m)) break;
                        cur += m;
                    }
                    // Moved up to include the run, because a digit right after it makes the number
                    // step return to the snapshot and would otherwise wipe the capitals out.
                    snapshot = cur;
                } else if (n >= 2 && n <= 7) {
                    // Two to seven capitals with no vowel seen are spelled by letter name; a
                    // letter without a name stands for itself.
                    for (char ch : run) {
                        const std::string name = LetterName(ch);
                        cur += name.empty() ? std::string(1, ch) : name;
                        snapshot = cur;
                    }
                }
                vowel = false;
            }
            // W3: append.
            if (m.size() == 1 && m[0] == '\0') {
                cur += ' ';
            } else if (m.size() == 1 && ub(m[0]) == 138) {
                cur += "e' ";
            } else if (m.size() == 1 && ub(m[0]) == 151) {
                cur += "u' ";
            } else if (m == "-") {
            } else if (m.size() == 1 && m[0] == '\r') {
                cur += ' ';
                // Steps over the line feed that goes with the carriage return, so a line end gives
                // one blank.
                ++p;
            } else {
                cur += m;
            }
            // W4: a digit group.
            if (isDigit(at(p))) {
                // The append step has already written the first digit's symbol; going back to the
                // snapshot removes it before the whole number is put in words.
                cur = snapshot;
                std::string digits, zeroPrefix;
                int dots = 0;
                while (true) {
                    digits += at(p);
                    static const char* const zeros[] = {"zero ", "zero zero ", "zero zero zero ",
                                                        "zero zero zero zero ", "zero zero zero zero zero",
                                                        "zero zero zero zero zero zero "};
                    // Holds the leading zeros read so far and stops changing at the first other
                    // digit: for "007" it stays "zero zero " and the 7 is put in words below.
                    if (digits.size() <= 6 && digits.find_first_not_of('0') == std::string::npos)
                        zeroPrefix = zeros[digits.size() - 1];
                    ++p;
                    int steps = 1;
                    while (at(p) == ' ') {
                        ++p;
                        ++steps;
                    }
                    // A blank ends the number, so "3 4" is two numbers.
                    if (steps >= 2) break;
                    // A dot inside a number is skipped as a thousands separator: "1.000" is read
                    // as 1000. The count of dots, with the blanks after them, runs over the whole
                    // number and ends it at four.
                    if (at(p) == '.') {
                        ++p;
                        ++dots;
                        while (at(p) == ' ') {
                            ++p;
                            ++dots;
                        }
                        if (dots >= 4) break;
                    }
                    if (!isDigit(at(p))) break;
                }
                const bool allZero = digits.find_first_not_of('0') == std::string::npos;
                if (symbolWord(at(p)) == "\xB0") {
                    long long v = 0;
                    if (digits.size() <= 12)
                        for (char d : digits) v = v * 10 + (d - '0');
                    cur += OrdinalWord(digits.size() <= 12 ? v : -1);
                    ++p;
                } else {
                    const bool comma = at(p) == ',';
                    if (digits == "0") {
                        cur += " zero ";
                    } else if (digits == "1") {
                        cur += " un ";
                    } else {
                        cur += zeroPrefix;
                        // The allZero test is needed: with no digit but zeros the search gives
                        // npos, and substr would throw.
                        if (!allZero) cur += " " + DigitGroupWords(digits.substr(digits.find_first_not_of('0'))) + " ";
                    }
                    if (comma) {
                        cur += " virgola ";
                        // Keeps the step after the sentence from moving p, which stands on the
                        // comma. In "3,5" the next sentence then starts at the 5, which would
                        // otherwise be skipped.
                        decimalComma = true;
                        break;  // the sentence ends at the decimal comma
                    }
                    // Back to the last character used, since the next turn steps forward before it
                    // reads.
                    --p;
                }
            }
            // W5: cut.
            const char c = at(p), nx = at(p + 1);
            const bool cutVowel = (c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || isVowel(c) ||
                                   c == '"' || c == '\'' || c == ' ') &&
                                  nx == '.';
            // p is still on the character before the full stop; the step after the sentence moves
            // it onto the stop and the next turn moves past, so the stop itself is not read.
            if (cutVowel) {
                cur += c;
                break;
            }
            if (c == '.' && nx == '.') {
                // The one place where the caller's string is changed.
                w[std::size_t(p + 1)] = ' ';
                ++p;
                break;
            }
            if (c == '?' || c == '!' || c == ',') break;
            if (p >= size) break;
            if (p < size - 1) continue;
            break;
        }
        // W6: end of the sentence.
        if (!decimalComma) ++p;
        sentences.push_back(CleanSentence(cur));
        // Tested after the sentence is stored, so the last one is kept even when no mark ends it.
        if (p > size - 1) break;
    }
    return sentences;
}

// A final digit is the answer. After a final M it is the fourth character from the end, if a
// digit: "3ABM" gives 3, and "ABM", too short, gives 4. Any other ending, or an empty text, keeps
// old.
int CodeWordDigit(std::string_view t, int old) {
    if (t.empty()) return old;
    const char last = t.back();
    if (isDigit(last)) return last - '0';
    if (last == 'M') {
        if (t.size() >= 4 && isDigit(t[t.size() - 4])) return t[t.size() - 4] - '0';
        return 4;
    }
    return old;
}

// Draws again until the sum lies in 1 to 25, so digit must be at most 25 or the loop never ends.
std::string CodeWord(int digit, const std::function<int()>& random0to23) {
    if (digit == 0) digit = 3;
    int r = 0;
    do {
        r = random0to23() + digit;
    } while (r < 1 || r > 25);
    // Sums 1 to 22 give A to V, and the last three skip W: digit 3 with a draw of 20 makes 23,
    // hence "XXX ".
    char letter = r <= 22 ? char('A' + r - 1) : (r == 23 ? 'X' : (r == 24 ? 'Y' : 'Z'));
    return std::string(3, letter) + " ";
}

}  // namespace nb::speech
