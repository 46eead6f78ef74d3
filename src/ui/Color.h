#pragma once
// Colours as 24-bit values 0x00BBGGRR (blue in the high byte), the form the
// tutors' colour rules are written in.
#include <cstdint>
#include <string>

namespace nb::ui {

using Color = std::uint32_t;

inline constexpr Color clBlack = 0x000000;
inline constexpr Color clMaroon = 0x000080;
inline constexpr Color clGreen = 0x008000;
inline constexpr Color clOlive = 0x008080;
inline constexpr Color clNavy = 0x800000;
inline constexpr Color clPurple = 0x800080;
inline constexpr Color clTeal = 0x808000;
inline constexpr Color clGray = 0x808080;
inline constexpr Color clSilver = 0xC0C0C0;
inline constexpr Color clRed = 0x0000FF;
inline constexpr Color clLime = 0x00FF00;
inline constexpr Color clYellow = 0x00FFFF;
inline constexpr Color clBlue = 0xFF0000;
inline constexpr Color clFuchsia = 0xFF00FF;
inline constexpr Color clAqua = 0xFFFF00;
inline constexpr Color clWhite = 0xFFFFFF;
// System colours, fixed to the classic desktop values.
inline constexpr Color clBtnFace = 0xD8E9EC;
inline constexpr Color clMenu = 0xFFFFFF;
inline constexpr Color clWindow = 0xFFFFFF;
inline constexpr Color clWindowText = 0x000000;
inline constexpr Color clInfoBk = 0xE1FFFF;

// Red, green, blue components for front ends.
inline constexpr int redOf(Color c) { return int(c & 0xFF); }
inline constexpr int greenOf(Color c) { return int((c >> 8) & 0xFF); }
inline constexpr int blueOf(Color c) { return int((c >> 16) & 0xFF); }

// Stable name for logs and driver output: a named constant's name, else hex.
std::string colorName(Color c);

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontStyle&) const = default;
};

struct Font {
    std::string name = "MS Sans Serif";
    int size = 8;  // points
    Color color = clWindowText;
    FontStyle style;
    bool operator==(const Font&) const = default;
};

}  // namespace nb::ui
