#pragma once
// Typing an expression straight into row A, cell by cell: the opening brackets
// in front of a number, the number, the closing brackets after it and an
// operator, which moves on to the next cell; "=" with every bracket closed ends
// the row. The routine checks only the form of what is typed (the nesting of
// the brackets, the length of a number, in signed rows where a sign may
// stand); the line's verdict is the host's when the row ends, as a task
// line's is.
#include <string>

#include "algebra/common/KeyMap.h"
#include "algebra/common/Rows.h"

namespace nb::alg {

// The text holds a number: its first character is a digit, or its second is
// (a lone sign is no number).
bool holdsNumber(const std::string& text);

// The one key row A answers aloud: a sign that begins a number after an
// operator with no opener of its own in front of it (3*(-2), never 3*-2),
// in the tutors whose numbers carry signs. Every other key that does not fit
// where it is typed is dropped without a word and counts no error: the row
// shows what it took, and the line is judged at its "=" (the host's loading
// check), as a task line is.
enum class RowARefusal {
    OpenBrackets,
};

// The brackets open in row A after cell k, kind by kind: a kind is open when
// the last of its labels up to cell k (each cell's openers "{[(" in front of
// its number, then its closers ")]}" after it) is an opener. Row A opens no
// bracket inside one of its own kind, so a flag is all it needs of each.
template <class AnyRow>
OpenFlags openFlagsAfter(const AnyRow& a, int k) {
    OpenFlags f;
    for (int j = 1; j <= k; ++j) {
        const auto& c = a.cell(j);
        if (c.opens(Curly)) f.curly = true;
        if (c.opens(Square)) f.square = true;
        if (c.opens(Round)) f.round = true;
        if (c.closes(Round)) f.round = false;
        if (c.closes(Square)) f.square = false;
        if (c.closes(Curly)) f.curly = false;
    }
    return f;
}

// How the first cell of row A closes brackets after its number: innermost
// first, as every other cell does; or outermost first (the positive grid:
// "]" only while a "(" is open too, "}" only while "[" and "(" are), so that
// a lone "[" or "{" round the first number is closed in a later cell.
enum class FirstCellClosers { InnermostFirst, OutermostFirst };

// A bracket key (its symbol or its key-map letter) typed into cell k of row
// A, judged by `open`, the brackets the last key typed into row A left open.
// In front of an empty number: "{" while no bracket is open, "[" while no
// square or round one is, "(" while no round one is, so that brackets nest
// curly, square, round, none inside its own kind, and a cell's openers are
// typed outermost first; the first cell takes all three whatever is open, in
// any order (its labels show them "{[(" whatever the order). After a number:
// ")" while a round bracket is open, "]" while a square one is and no round
// one, "}" while a curly one is and no other (the first cell as `first`
// says). A bracket taken goes into its label and the key becomes the
// bracket; any other bracket key is left as it is, for the rules after it
// (an operator or "=" of the same letter, else dropped without a word). The
// symbols are tried in the order above, each on the key as the one before
// left it: where two key-map boxes hold one letter, the first that may be
// typed takes it.
template <class AnyRow>
void typeRowABracket(AnyRow& a, int k, const KeyMap& keys, const OpenFlags& open, char32_t& key,
                     FirstCellClosers first = FirstCellClosers::InnermostFirst) {
    auto& c = a.cell(k);
    const bool cellOne = k == 1;
    auto take = [&](auto& l, char bracket) {
        key = static_cast<char32_t>(bracket);
        l.text = std::string(1, bracket);
    };
    if (c.number.empty()) {
        if (keys.means(Sym::OpenCurly, key) && (cellOne || !open.any())) take(c.open[Curly], '{');
        if (keys.means(Sym::OpenSquare, key) && (cellOne || (!open.square && !open.round))) take(c.open[Square], '[');
        if (keys.means(Sym::OpenRound, key) && (cellOne || !open.round)) take(c.open[Round], '(');
        return;
    }
    // A lone sign is no number yet: nothing closes after it.
    if (!holdsNumber(c.number.text)) return;
    const bool outermost = cellOne && first == FirstCellClosers::OutermostFirst;
    if (keys.means(Sym::CloseRound, key) && open.round) take(c.close[Round], ')');
    if (keys.means(Sym::CloseSquare, key) && open.square && open.round == outermost) take(c.close[Square], ']');
    if (keys.means(Sym::CloseCurly, key) && open.curly && open.square == outermost && open.round == outermost)
        take(c.close[Curly], '}');
}

// What the entry asks of its tutor.
class RowAEntryHost {
public:
    virtual ~RowAEntryHost() = default;
    virtual void hidePicture() = 0;           // the first work on a row hides the picture for good
    virtual void writeRowAToWorksheet() = 0;  // worksheet line 1 follows the row while it is typed
    virtual void pause() = 0;                 // pending messages, then a short sleep
    virtual void focusCell(char row, int k) = 0;
    virtual void refuseRowAKey(RowARefusal why) = 0;
    // "=" after cell k would end the row: the host judges the line as it
    // judges a task line, and where it would not lay it (an expression the
    // pupil could not work through) refuses it aloud with the same message
    // and returns false; the row stays as typed, to be corrected.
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
    FirstCellClosers firstCellClosers = FirstCellClosers::InnermostFirst;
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
// at all. Otherwise it may replace the key by its symbol or drop it (key :=
// 0); a digit, a sign or Backspace that is left reaches the box. A key that
// does not fit where it is typed is dropped without a word (a bracket the
// nesting does not allow there, an operator or "=" after no number, "=" with
// a bracket open, a digit past what the cell holds, an operator in the last
// cell, a second sign); only a sign where none may stand is answered, through
// the host. `open` holds the brackets the last key into row A left open, and
// is left holding those open after cell k. "=" after a number with every
// bracket closed ends the row in cells 2 on, if the host takes the line; in
// cell 1 it only stands after the number (an expression has two numbers at
// least), and an operator typed next takes its place.
void rowAEntryKey(alg::Row& a, alg::OpenFlags& open, const KeyMap& keys, int k, char32_t& key,
                  RowAEntryHost& host, RowAEntryOptions options = {});


}  // namespace nb::alg
