#pragma once
// The function-key map of the algebra tutors: one letter for each bracket,
// operator and "=", typed with the left hand while the right hand stays on the
// digits and Backspace. Each letter mirrors a one-character box of the tutor's
// window; the pupil may type another key into a box at any time.
#include <array>
#include <string>

#include "ui/Keys.h"

namespace nb::alg {

enum class Sym { OpenCurly, OpenSquare, OpenRound, CloseRound, CloseSquare, CloseCurly, Equals, Divide, Times, Minus, Plus };
inline constexpr int kSymCount = 11;

// The symbol's own character ("{", "[", "(", ")", "]", "}", "=", ":", "*", "-", "+").
char symbolChar(Sym s);

struct KeyMap {
    // Letters indexed by Sym; defaults a s d c x z, a blank, r e w q.
    std::array<std::string, kSymCount> letters{"a", "s", "d", "c", "x", "z", " ", "r", "e", "w", "q"};

    std::string& letter(Sym s) { return letters[static_cast<std::size_t>(s)]; }
    const std::string& letter(Sym s) const { return letters[static_cast<std::size_t>(s)]; }

    // The key stands for the symbol: it equals the letter in lower or upper case.
    // An empty letter stands for nothing.
    // Every key asks this of most symbols: a letter of one ASCII character,
    // as the map's letters are, is compared in line without building strings.
    bool isLetter(Sym s, char32_t key) const {
        const std::string& l = letter(s);
        if (l.empty() || key == 0) return false;
        if (l.size() == 1 && static_cast<unsigned char>(l[0]) < 0x80) {
            auto fold = [](char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; };
            return fold(key) == fold(static_cast<char32_t>(l[0]));
        }
        return isOtherLetter(l, key);
    }
    // The key is the symbol's own character or its letter.
    bool means(Sym s, char32_t key) const { return key == static_cast<char32_t>(symbolChar(s)) || isLetter(s, key); }
    // The letter of ":", "*", "-" or "+" becomes that operator; any other key stays as it is.
    char32_t operatorOf(char32_t key) const;
    // The letter of a bracket or an operator becomes its character; any other
    // key, the "=" letter too (the space bar is also the blank), stays as it is.
    // A key handler that calls it once on entry judges a letter and its
    // character alike in every rule that follows.
    char32_t symbolOf(char32_t key) const;

    // A key typed into a map box: every key empties the box first, and a digit
    // is refused (the box stays empty). Returns true when the key is swallowed.
    static bool refusedInBox(char32_t key) { return key >= U'0' && key <= U'9'; }

private:
    // A letter of several characters or beyond ASCII, in either case.
    static bool isOtherLetter(const std::string& letter, char32_t key);
};

// A digit key of the tutors whose numbers carry exponents. The stand-in for
// the exponent keys: a digit-row key typed with Shift is an exponent digit,
// and so is a capital "O" (exponent 0); a digit-row key without Shift, or a
// keypad digit, is a digit of the number. The Shift state comes with each key
// event; no release of Shift is waited for. Any other key is neither.
struct DigitKey {
    enum Role { None, Digit, Exponent };
    Role role = None;
    int value = -1;  // 0..9 for a digit or an exponent
    // The character the box receives for it.
    char32_t ch() const { return role == None ? 0 : static_cast<char32_t>(U'0' + value); }
};
// `key` is the key-down event (virtual key, Shift, digit-row position) and
// `ch` the character the key types; keypad digits have the virtual keys 0x60..0x69.
DigitKey decodeDigitKey(const nb::ui::KeyEvent& key, char32_t ch);

}  // namespace nb::alg
