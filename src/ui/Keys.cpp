/*
 * Builds the key stroke for one character; a character outside the cases, such as 'é', gets only
 * ch set.
 */
#include "ui/Keys.h"

namespace nb::ui {

KeyStroke strokeForChar(char32_t ch) {
    KeyStroke k;
    k.ch = ch;
    if (ch == U'\b') {
        k.key = vk::Back;
    } else if (ch == U'\r' || ch == U'\n') {
        k.key = vk::Return;
        // A line feed leaves here as a carriage return.
        k.ch = U'\r';
    } else if (ch == U'\t') {
        k.key = vk::Tab;
    } else if (ch == U' ') {
        k.key = vk::Space;
    } else if (ch >= U'0' && ch <= U'9') {
        k.key = int(ch);
        k.digitRow = int(ch - U'0');
        k.shift = true;  // French keyboards type digits with Shift
    } else if (ch >= U'a' && ch <= U'z') {
        // 'a' gives key 65, as 'A' does, but without setting shift.
        k.key = int(ch - U'a' + U'A');
    } else if (ch >= U'A' && ch <= U'Z') {
        k.key = int(ch);
        k.shift = true;
    }
    return k;
}

}  // namespace nb::ui
