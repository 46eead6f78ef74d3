/*
 * Turns a colour value into text by searching a fixed table, falling back to hex digits.
 */
#include "ui/Color.h"

#include <cstdio>

namespace nb::ui {

std::string colorName(Color c) {
    struct Named {
        Color c;
        const char* name;
    };
    static const Named names[] = {
        {clBlack, "black"},   {clMaroon, "maroon"}, {clGreen, "green"}, {clOlive, "olive"},
        {clNavy, "navy"},     {clPurple, "purple"}, {clTeal, "teal"},   {clGray, "gray"},
        {clSilver, "silver"}, {clRed, "red"},       {clLime, "lime"},   {clYellow, "yellow"},
        {clBlue, "blue"},     {clFuchsia, "fuchsia"}, {clAqua, "aqua"}, {clWhite, "white"},
        {clBtnFace, "btnface"}, {clInfoBk, "infobk"},
    };
    // clMenu and clWindow equal clWhite, so they come out as "white"; clWindowText likewise gives
    // "black".
    for (const auto& n : names)
        if (n.c == c) return n.name;
    char buf[16];
    // Digits run blue, green, red: 0x102030 gives "#102030", whose red is 0x30. The mask drops the
    // top byte, keeping six digits.
    std::snprintf(buf, sizeof buf, "#%06X", unsigned(c & 0xFFFFFF));
    return buf;
}

}  // namespace nb::ui
