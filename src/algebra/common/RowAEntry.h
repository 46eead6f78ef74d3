#pragma once
// Typing an expression straight into row A, cell by cell: the opening brackets
// in front of a number, the number, the closing brackets after it and an
// operator, which moves on to the next cell; "=" with every bracket closed ends
// the row. The routine checks only the form of what is typed (bracket nesting,
// the length of a number, in signed rows where a sign may stand); values are
// the host's affair when the row ends.
#include <string>

#include "algebra/common/KeyMap.h"
#include "algebra/common/Rows.h"

namespace nb::alg {

// What the entry asks of its tutor.
class RowAEntryHost {
public:
    virtual ~RowAEntryHost() = default;
    virtual void hidePicture() = 0;           // the first work on a row hides the picture for good
    virtual void writeRowAToWorksheet() = 0;  // worksheet line 1 follows the row while it is typed
    virtual void pause() = 0;                 // pending messages, then a short sleep
    virtual void focusCell(char row, int k) = 0;
    virtual void sayFeedback(const std::string& key) = 0;
    // "=" after cell k would end the row: the host refuses aloud, and returns
    // false, an expression the pupil could not work through.
    virtual bool rowAWorkableWithEquals(int k) = 0;
    virtual void endRowA(int k) = 0;  // "=" accepted after cell k
    // Row A is the expression the steps work from (laid from the task, or
    // with something typed under it): it takes no more keys.
    virtual bool rowAInWorkOfSteps() const = 0;
};

struct RowAEntryOptions {
    // Characters a number may have: 3 digits; in a signed row 4 (a sign and
    // three digits, or four digits).
    int maxChars = 3;
    // A "-" or "+" may begin a number: in cell 1 anywhere, later only right
    // behind an opening bracket of its own ("Open brackets " otherwise).
    bool signs = false;
};

// A row ends with its "=": row A once its expression is in, a step row once
// its step is taken.
template <class AnyRow>
bool endsWithEquals(const AnyRow& r) {
    for (const auto& c : r.cells)
        if (c.op.holds('=')) return true;
    return false;
}

// The key handler of cell k of row A: a row A the steps work from takes no key
// at all (the host says so).
// Otherwise it may replace the key by its symbol or drop it (key := 0); a digit, a sign or Backspace that is left reaches the box.
// `open` holds the brackets open in row A as the last key left them.
void rowAEntryKey(alg::Row& a, alg::OpenFlags& open, const KeyMap& keys, int k, char32_t& key,
                  RowAEntryHost& host, RowAEntryOptions options = {});

// The text holds a number: its first character is a digit, or its second is
// (a lone sign is no number).
bool holdsNumber(const std::string& text);

}  // namespace nb::alg
