/*
 * Translates typed keys into the tutor's symbols and digits. Symbol lookup tries the brackets,
 * then the operators, and hands back a key that matches none unchanged, so callers can pass every
 * key through it.
 */
#include "algebra/common/KeyMap.h"

#include "ui/Utf8.h"

namespace nb::alg {

char symbolChar(Sym s) {
    // Indexed by the value of Sym, so the order here must follow the enum's.
    static constexpr char chars[] = {'{', '[', '(', ')', ']', '}', '=', ':', '*', '-', '+'};
    return chars[static_cast<int>(s)];
}

namespace {
std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}
std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}
}  // namespace

char32_t KeyMap::operatorOf(char32_t key) const {
    for (Sym s : {Sym::Divide, Sym::Times, Sym::Minus, Sym::Plus})
        if (isLetter(s, key)) return static_cast<char32_t>(symbolChar(s));
    return key;
}

char32_t KeyMap::symbolOf(char32_t key) const {
    for (Sym s : {Sym::OpenCurly, Sym::OpenSquare, Sym::OpenRound, Sym::CloseRound, Sym::CloseSquare, Sym::CloseCurly})
        if (isLetter(s, key)) return static_cast<char32_t>(symbolChar(s));
    return operatorOf(key);
}

bool KeyMap::isOtherLetter(const std::string& l, char32_t key) {
    const std::string k = nb::ui::utf8::encode(key);
    // Only ASCII letters change case, so an accented letter matches just as it is stored.
    return k == lower(l) || k == upper(l);
}

DigitKey decodeDigitKey(const nb::ui::KeyEvent& key, char32_t ch) {
    // Number pad keys come first and ignore Shift: 0x67 gives the digit 7 either way, while Shift
    // with 2 on the digit row gives the exponent 2.
    if (key.key >= 0x60 && key.key <= 0x69) return {DigitKey::Digit, key.key - 0x60};
    if (key.digitRow >= 0 && key.digitRow <= 9) return {key.shift ? DigitKey::Exponent : DigitKey::Digit, key.digitRow};
    if (ch == U'O') return {DigitKey::Exponent, 0};
    // A character without its key (text written by code): a digit is a digit.
    if (key.key == 0 && ch >= U'0' && ch <= U'9') return {DigitKey::Digit, static_cast<int>(ch - U'0')};
    return {};
}

}  // namespace nb::alg
