/*
 * Turns a control's state into one line of text. controlState passes the caption through
 * quoteText, which escapes line breaks and quotes, so a caption can neither split the line nor end
 * its quoted field early.
 */
#include "ui/StateText.h"

#include <cstdio>
#include <sstream>

#include "ui/Color.h"
#include "ui/Control.h"

namespace nb::ui {

std::string quoteText(const std::string& s) {
    std::string out = "\"";
    // Unsigned, because as negative chars the UTF-8 bytes from 0x80 up would pass the test below
    // 0x20; they are copied unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    // Byte 0x1B becomes \x1B: four characters and the terminator.
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02X", c);
                    out += buf;
                } else {
                    out += char(c);
                }
        }
    }
    return out + "\"";
}

std::string controlState(const std::string& name, const Control& c) {
    std::ostringstream s;
    s << name << ": text=" << quoteText(c.text()) << " font=" << colorName(c.fontColor()) << " size=" << c.font().size
      << " color=" << colorName(c.color()) << " visible=" << (c.visible() ? 1 : 0)
      << " enabled=" << (c.enabled() ? 1 : 0) << " focus=" << (c.focused() ? 1 : 0);
    // static_cast checks nothing at run time, so kind() must be tested first.
    if (c.kind() == Kind::CheckBox || c.kind() == Kind::RadioButton)
        s << " checked=" << (static_cast<const CheckBox&>(c).checked() ? 1 : 0);
    return s.str();
}

}  // namespace nb::ui
