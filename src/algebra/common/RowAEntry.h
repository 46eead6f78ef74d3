#pragma once
// Typing an expression straight into row A, cell by cell: the opening brackets
// in front of a number, the number, the closing brackets after it and an
// operator, which moves on to the next cell; "=" with every bracket closed ends
// the row. The routine checks only the form of what is typed (where the row
// can show a bracket, the length of a number, in signed rows where a sign may
// stand) and answers through its host what it refuses; the line's verdict is
// the host's when the row ends, as a task line's is.
#include <optional>
#include <string>
#include <vector>

#include "algebra/common/KeyMap.h"
#include "algebra/common/Rows.h"

namespace nb::alg {

// The text holds a number: its first character is a digit, or its second is
// (a lone sign is no number).
bool holdsNumber(const std::string& text);

// Why row A refuses a key the line could be written with: each tutor answers
// it with its own message, shown in red and said, as a refused key is; no
// error is counted (no expression is under way). A key row A takes goes
// where the row shows it, so that the line laid is the line typed.
enum class RowARefusal {
    Bracket,      // a bracket the cell cannot show where it is typed ("parenthèses erreur")
    CloseRound,   // a closer while a bracket of another kind is the innermost open
    CloseSquare,
    CloseCurly,
    Incoherent,   // "=" with a bracket open, a digit past what a cell holds: no such line is laid
    TooLong,      // an operator after the row's last cell: the line would need one more
    OpenBrackets, // a sign after an operator without an opener of its own
};

// The brackets open after cell k of row A, outermost first: each cell's
// openers "{[(" in front of its number, then its closers ")]}" after it, a
// closer closing the innermost bracket open.
template <class AnyRow>
std::vector<Kind> bracketsOpenAfter(const AnyRow& a, int k) {
    std::vector<Kind> open;
    for (int j = 1; j <= k; ++j) {
        const auto& c = a.cell(j);
        for (Kind kind : {Curly, Square, Round})
            if (c.opens(kind)) open.push_back(kind);
        for (Kind kind : {Round, Square, Curly})
            if (c.closes(kind) && !open.empty() && open.back() == kind) open.pop_back();
    }
    return open;
}

template <class AnyRow>
OpenFlags openFlagsAfter(const AnyRow& a, int k) {
    OpenFlags f;
    for (Kind kind : bracketsOpenAfter(a, k)) (kind == Curly ? f.curly : kind == Square ? f.square : f.round) = true;
    return f;
}

// The key-map symbols of each bracket kind.
constexpr Sym openerSym(Kind k) { return k == Curly ? Sym::OpenCurly : k == Square ? Sym::OpenSquare : Sym::OpenRound; }
constexpr Sym closerSym(Kind k) { return k == Curly ? Sym::CloseCurly : k == Square ? Sym::CloseSquare : Sym::CloseRound; }

// A bracket key (its symbol or its key-map letter) typed into cell k of row
// A. A task line may hold any bracket anywhere; its verdict is the loading
// check's. Row A takes a bracket wherever the row, read as a line, then shows
// the keys as they were typed: an opener in front of an empty number, where
// the cell holds none of its kind nor a narrower one (a cell shows "{[("
// in that order, one of each); a closer after a number, of the kind of the
// innermost bracket open, where the cell holds no closer of its kind nor a
// wider one (it shows ")]}" in that order). The key becomes the bracket, and
// the bracket goes into its label. Any other bracket is refused: the key
// becomes 0 and the refusal is returned. A key that is no bracket is left as
// it is. Where two key-map boxes hold one letter, an empty box takes it as
// the opener, a box with a number as the closer, and a letter that also
// stands for an operator or "=" goes on to it where its bracket is not
// taken (the key is left as it is).
template <class AnyRow>
std::optional<RowARefusal> typeRowABracket(AnyRow& a, int k, const KeyMap& keys, char32_t& key) {
    auto& c = a.cell(k);
    std::optional<Kind> opener, closer;
    for (Kind kind : {Curly, Square, Round})
        if (!opener && keys.means(openerSym(kind), key)) opener = kind;
    for (Kind kind : {Round, Square, Curly})
        if (!closer && keys.means(closerSym(kind), key)) closer = kind;
    if (!opener && !closer) return std::nullopt;
    const bool otherMeaning = keys.operatorOf(key) != key || keys.isLetter(Sym::Equals, key);
    auto refuse = [&](RowARefusal why) -> std::optional<RowARefusal> {
        if (otherMeaning) return std::nullopt;
        key = 0;
        return why;
    };
    const bool empty = c.number.empty();
    if (opener && (empty || !closer)) {
        if (!empty) return refuse(RowARefusal::Bracket);
        for (int inner = *opener; inner <= Round; ++inner)
            if (c.opens(static_cast<Kind>(inner))) return refuse(RowARefusal::Bracket);
        key = static_cast<char32_t>(openChar(*opener));
        c.open[*opener].text = std::string(1, openChar(*opener));
        return std::nullopt;
    }
    const std::vector<Kind> open = bracketsOpenAfter(a, k);
    if (!holdsNumber(c.number.text) || open.empty()) return refuse(RowARefusal::Bracket);
    for (int outer = *closer; outer >= Curly; --outer)
        if (c.closes(static_cast<Kind>(outer))) return refuse(RowARefusal::Bracket);
    if (open.back() != *closer)
        return refuse(open.back() == Round    ? RowARefusal::CloseRound
                      : open.back() == Square ? RowARefusal::CloseSquare
                                              : RowARefusal::CloseCurly);
    key = static_cast<char32_t>(closeChar(*closer));
    c.close[*closer].text = std::string(1, closeChar(*closer));
    return std::nullopt;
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
// Otherwise it may replace the key by its symbol or drop it (key := 0); a
// digit, a sign or Backspace that is left reaches the box. A key the row
// cannot show where it is typed is refused through the host (the brackets
// above, "=" with a bracket open, a digit past what the cell holds, an
// operator after the last cell, a sign where none may stand); an operator or
// "=" in a cell without a number, and a key no line is written with, do
// nothing. "=" after a number with every bracket closed, cell 1 included,
// ends the row if the host takes the line. `open` is left holding the
// brackets open after cell k.
void rowAEntryKey(alg::Row& a, alg::OpenFlags& open, const KeyMap& keys, int k, char32_t& key,
                  RowAEntryHost& host, RowAEntryOptions options = {});


}  // namespace nb::alg
