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
    // The pupil's own row A, ended, with nothing typed under it yet: still open to edits.
    virtual bool ownRowAOpenToEdits() const = 0;
};

struct RowAEntryOptions {
    // Characters a number may have: 3 digits; in a signed row 4 (a sign and
    // three digits, or four digits).
    int maxChars = 3;
    // A "-" or "+" may begin a number: in cell 1 anywhere, later only right
    // behind an opening bracket of its own ("Open brackets " otherwise).
    bool signs = false;
};

// A row ends with its "=": row A once its expression is in (typed, or laid
// from the task), a step row once its step is taken; `from`: the first cell
// whose "=" counts. Any tutor's row model.
template <class AnyRow>
bool endsWithEquals(const AnyRow& r, std::size_t from = 1) {
    for (std::size_t k = from; k <= r.cells.size(); ++k)
        if (r.cells[k - 1].op.holds('=')) return true;
    return false;
}
// Row A's expression is in and the steps work from it: its "=" after cell 1
// (a lone number's "=" in cell 1 ends nothing).
template <class AnyRow>
bool rowAIsIn(const AnyRow& a) {
    return endsWithEquals(a, 2);
}

// The key handler of cell k of row A: a row A that is in takes no key at all
// (a key there would change the expression under the steps), but the pupil's
// own while nothing is typed under it.
// Otherwise it may replace the key by its symbol or drop it (key := 0); a digit, a sign or Backspace that is left reaches the box.
// `open` holds the brackets open in row A as the last key left them.
void rowAEntryKey(alg::Row& a, alg::OpenFlags& open, const KeyMap& keys, int k, char32_t& key,
                  RowAEntryHost& host, RowAEntryOptions options = {});

// The text holds a number: its first character is a digit, or its second is
// (a lone sign is no number).
bool holdsNumber(const std::string& text);

}  // namespace nb::alg
