#pragma once
// Keyboard events as the windows see them.
#include <cstdint>

namespace nb::ui {

// Virtual key codes (the desktop's usual numbering; digits and letters are
// their upper-case ASCII codes).
namespace vk {
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Delete = 0x2E;
inline constexpr int F1 = 0x70;
}  // namespace vk

// One physical key stroke.
struct KeyStroke {
    int key = 0;           // virtual key code (0 when only a character is known)
    char32_t ch = 0;       // the character it types, 0 for none (arrows, Shift ...)
    int digitRow = -1;     // 0..9 when the key is on the digit row, whatever the layout
    bool shift = false;    // Shift held
    bool ctrl = false;
    bool alt = false;      // Alt held: with Ctrl, a shortcut of the window system's or of a layout, not the menu's
    // An editing key the desktop's own boxes handle (extending the selection,
    // paging a memo) that could not go to its box at once (held while input
    // waited, or given by the desktop to another control): the front end
    // replays it into the box it is delivered to, if that box handles it.
    bool native = false;
};

// What a key-down/key-up handler receives; setting key to 0 swallows it.
struct KeyEvent {
    int key = 0;
    bool shift = false;
    bool ctrl = false;
    int digitRow = -1;
};

// Builds the stroke for a character typed on a French keyboard, as the
// scenario driver and tests type it: digits come with Shift (AZERTY), the
// named keys ("\b" Backspace, "\r" Return) with their codes.
KeyStroke strokeForChar(char32_t ch);

}  // namespace nb::ui
