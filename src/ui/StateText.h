#pragma once
// The state of controls as stable plain text, one control a line: what the
// scenario driver prints and what the program's state dump writes, so that a
// check reads both the same way.
#include <string>

namespace nb::ui {

class Control;

// A text quoted, with \\ \" \r \n \t and \xHH escapes.
std::string quoteText(const std::string& s);

// NAME: text="..." font=COLOUR size=N color=COLOUR visible=0|1 enabled=0|1
// focus=0|1, and checked=0|1 for check boxes and radio buttons.
std::string controlState(const std::string& name, const Control& c);

}  // namespace nb::ui
