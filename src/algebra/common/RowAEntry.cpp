#include "algebra/common/RowAEntry.h"

namespace nb::alg {


namespace {
constexpr char32_t kBack = 8;
bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool isSign(char32_t c) { return c == U'-' || c == U'+'; }
bool anyOpener(const Cell& c) { return !c.open[Curly].empty() || !c.open[Square].empty() || !c.open[Round].empty(); }
}  // namespace

bool holdsNumber(const std::string& t) {
    auto digitAt = [&](std::size_t i) { return i < t.size() && t[i] >= '0' && t[i] <= '9'; };
    return digitAt(0) || digitAt(1);
}

void rowAEntryKey(Row& a, OpenFlags& open, const KeyMap& keys, int k, char32_t& key, RowAEntryHost& host,
                  RowAEntryOptions opt) {
    if (host.rowAInWorkOfSteps()) {
        key = 0;
        return;
    }
    const int n = a.width();
    Cell& c = a.cell(k);
    const bool first = k == 1, last = k == n;
    const std::string before = c.number.text;

    if (first) host.hidePicture();

    typeRowABracket(a, k, keys, open, key, opt.firstCellClosers);
    if (holdsNumber(c.number.text)) {
        // After the number: an operator, or "=". The last cell takes no
        // operator: the key goes on, and is dropped (a sign meets the sign rule).
        const char32_t op = keys.operatorOf(key) == U'/' ? U':' : keys.operatorOf(key);
        const bool isOperator = op == U'+' || op == U'-' || op == U'*' || op == U':';
        if (isOperator && !last) {
            key = op;
            c.op.text = std::string(1, static_cast<char>(key));
            host.writeRowAToWorksheet();
            for (int j = k + 1; j <= n; ++j) a.cell(j).visible = true;
            if (first) host.pause();
            host.focusCell('A', k + 1);
        }
        if (keys.isLetter(Sym::Equals, key)) key = U'=';
        if (key == U'=' && !open.any() && first) {
            c.op.text = "=";
        } else if (key == U'=' && !open.any()) {
            if (host.rowAWorkableWithEquals(k)) host.endRowA(k);
        } else if (!first && !last) {
            for (int j = k + 1; j <= n; ++j) a.cell(j).visible = true;
        }
    }

    // A space in a cell with its number and operator moves on.
    if (key == U' ' && !last && !c.number.empty() && !c.op.empty()) host.focusCell('A', k + 1);

    if (opt.signs) {
        if (keys.isLetter(Sym::Minus, key)) key = U'-';
        if (keys.isLetter(Sym::Plus, key)) key = U'+';
    }

    // Only digits, Backspace and (in a signed row) signs reach the box.
    const int len = static_cast<int>(before.size());
    if (isDigit(key) || key == kBack || (opt.signs && isSign(key))) {
        c.number.colour = Colour::Teal;
        c.fontSize = key == kBack ? 8 : len < opt.maxChars - 1 ? 8 : 5;
        if (key != kBack && len >= opt.maxChars) key = 0;
    } else {
        key = 0;
    }
    // A sign only as the first character of a number, and from cell 2 on only
    // right behind an opening bracket of its own.
    if (isSign(key)) {
        const bool placed = before.empty() && (first || anyOpener(c));
        if (before.empty() && !placed) {
            host.refuseRowAKey(RowARefusal::OpenBrackets);
        } else if (!before.empty() && last && holdsNumber(before) && !anyOpener(c)) {
            host.refuseRowAKey(RowARefusal::OpenBrackets);
        }
        if (!placed) key = 0;
    }

    // In the seventh cell one Backspace removes every opening bracket at once.
    if (key == kBack && backspaceCleanUp(a, k, k == 7)) host.focusCell('A', k - 1);

    open = openFlagsAfter(a, k);
    colourBracketLabels(a, open, k);
}

}  // namespace nb::alg
