/*
 * Turns rows of cells into expression strings and back, and keeps the cells' dependent parts in
 * step with their texts. A finished step goes out through writeRow and comes back through
 * layOutStep, so both must agree on the order of parts within a cell. layOutStep adds to what a
 * row already holds, so the row has to be cleared first. The power and fraction tutors share this
 * code, the latter through the fraction rules and flag.
 */
#include "algebra/powers/Rows.h"

#include <algorithm>

#include "algebra/common/ExpressionString.h"
#include "algebra/signed/SignedRows.h"

namespace nb::alg::powers {

using alg::closeChar;
using alg::openChar;

namespace {
// Openers are written from the outermost kind in and closers from the innermost out, which gives
// {[(2)]} for a cell that holds all six.
constexpr std::array<Kind, 3> kOuterFirst{Curly, Square, Round};
constexpr std::array<Kind, 3> kInnerFirst{Round, Square, Curly};

bool isOpener(char c) { return c == '{' || c == '[' || c == '('; }
Kind kindOfOpener(char c) { return c == '{' ? Curly : c == '[' ? Square : Round; }
bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == ':' || c == '='; }
bool isStop(char c) {
    return c == ')' || c == ']' || c == '}' || c == '+' || c == '-' || c == '*' || c == '/' || c == ':' || c == '=' ||
           c == '^';
}
}  // namespace

bool Cell::holdsSomething() const {
    if (!number.empty()) return true;
    for (const Label& e : exp)
        if (!e.empty()) return true;
    return false;
}

namespace {
bool coloured(const Label& l) { return l.colour != Colour::Teal; }

// A cell without a text and without a bar writes nothing: the cells past a
// row's expression are passed over at once.
bool writesNothing(const Cell& c) {
    // The bar counts even without a denominator text, because writeRow writes "/" whenever the
    // fraction rules are given and the bar shows.
    auto none = [](const auto& labels) { return std::ranges::all_of(labels, &Label::empty); };
    return !c.barVisible && c.number.empty() && c.op.empty() && none(c.open) && none(c.exp) && none(c.close) &&
           c.den.empty();
}

// A null fractions pointer selects the power tutor's form, in which bars, denominators and cell
// visibility play no part.
MarkedExpression writeRow(const Row& row, const FractionWriting* fractions, bool keepMarks) {
    ExpressionStringWriter w(keepMarks);
    for (const Cell& c : row.cells) {
        if (writesNothing(c)) continue;
        for (Kind k : kOuterFirst) w.bracket(c.open[k].text, openChar(k));
        if (!fractions || !fractions->skipHiddenNumbers || c.visible) w.text(c.number.text, coloured(c.number));
        // The exponent comes before the bar, as in 2^3/5, the order in which layOutStep reads it
        // back.
        w.exponent(c.exp[ExpNumber].text, coloured(c.exp[ExpNumber]));
        if (fractions && c.barVisible && !(fractions->dropDenominatorOne && c.den.text == "1")) {
            w.text("/", coloured(c.den));
            w.text(c.den.text, coloured(c.den));
        }
        for (Kind k : kInnerFirst) {
            // Without fraction rules a missing closer takes its exponent with it, so no stray "^2"
            // can follow a number.
            if (!fractions && !c.closes(k)) continue;
            w.bracket(c.close[k].text, closeChar(k));
            w.exponent(c.exp[expOf(k)].text, coloured(c.exp[expOf(k)]));
        }
        w.text(c.op.text, coloured(c.op));
    }
    return w.take();
}
}  // namespace

std::string rowToString(const Row& row) { return writeRow(row, nullptr, false).text; }
std::string rowToString(const Row& row, const FractionWriting& rules) { return writeRow(row, &rules, false).text; }
MarkedExpression markedRowString(const Row& row) { return writeRow(row, nullptr, true); }
MarkedExpression markedRowString(const Row& row, const FractionWriting& rules) { return writeRow(row, &rules, true); }

// One pass with i as the reading position and k as the cell being filled. "-2^3*(4+5)^2=" gives
// cell 1 "-2", exponent 3 and "*"; cell 2 "(", "4" and "+"; cell 3 "5", ")" with exponent 2, and
// "=".
void layOutStep(Row& row, std::string_view line, bool fractions) {
    const std::size_t n = line.size();
    auto at = [&](std::size_t i) { return i < n ? line[i] : '\0'; };
    std::size_t i = 0;
    int k = 1;
    std::string sign;
    while (i < n && k <= kWidth) {
        Cell& c = row.cell(k);
        char ch = line[i];
        if (isOpener(ch)) {
            Kind kind = kindOfOpener(ch);
            c.open[kind].text = std::string(1, ch);
            ++i;
            continue;
        }
        // In "5-(-2)=" the first minus follows a digit and becomes cell 1's operator, while the
        // second follows an opener and becomes part of cell 2's number.
        if ((ch == '-' || ch == '+') && (i == 0 || isOpener(at(i - 1))) && at(i + 1) >= '0' && at(i + 1) <= '9') {
            sign = std::string(1, ch);
            ++i;
            ch = at(i);
        }
        if (ch >= '0' && ch <= '9') {
            std::size_t j = i;
            while (j < n && !isStop(line[j])) ++j;
            // The number runs up to the next stop character, not just to the last digit, so "3,5"
            // stays whole in one cell.
            c.number.text = sign + std::string(line.substr(i, j - i));
            sign.clear();
            i = j;
            if (at(i) == '^' && i + 1 < n) {
                c.exp[ExpNumber].text = std::string(1, line[i + 1]);
                i += 2;
            }
            if (fractions && at(i) == '/') {
                std::size_t j = ++i;
                while (j < n && line[j] >= '0' && line[j] <= '9') ++j;
                c.den.text = std::string(line.substr(i, j - i));
                c.barVisible = c.denVisible = true;
                i = j;
            }
            // Each kind is tried once, innermost first, so ")]}" after a number is taken in a
            // single round of this loop. In "{[(2)]}+" the ")" counts because "]" follows, the "]"
            // because "}" follows, and the "}" because of the "+".
            for (Kind kind : kInnerFirst) {
                if (at(i) != closeChar(kind)) continue;
                const char next = at(i + 1);
                bool taken = isOperator(next) || next == '^';
                if (kind == Round) taken = taken || next == ']' || next == '}';
                if (kind == Square) taken = taken || next == '}';
                if (!taken) {
                    ++i;  // passed over
                    continue;
                }
                c.close[kind].text = std::string(1, closeChar(kind));
                ++i;
                if (at(i) == '^' && i + 1 < n) {
                    c.exp[expOf(kind)].text = std::string(1, line[i + 1]);
                    i += 2;
                }
            }
            ch = at(i);
        }
        if (i >= n) break;
        if (isOperator(ch)) {
            c.op.text = std::string(1, ch);
            ++i;
            if (ch == '=') break;
            // Only an operator moves on to the next cell, and the one in the twelfth cell ends the
            // loop, leaving any further text unread.
            ++k;
            continue;
        }
        ++i;  // passed over
    }
    // The texts were set directly, so the change rule of the number box is applied here to give
    // each cell the font size for its final number.
    for (Cell& c : row.cells) tidyCell(c);
}

void clearCell(Cell& c) {
    // Field by field in place: a cell made and assigned, or copied from a
    // blank one, costs several times as much, and rows are cleared at every
    // step and expression.
    static const Cell blank{};
    auto clear = [](Label& l) {
        l.text.clear();
        l.colour = Colour::Teal;
    };
    for (Label& l : c.open) clear(l);
    clear(c.number);
    for (Label& l : c.exp) clear(l);
    for (Label& l : c.close) clear(l);
    clear(c.op);
    clear(c.den);
    // These values come from a default cell, so a changed initializer in Cell takes effect here as
    // well.
    c.visible = blank.visible;
    c.fontSize = blank.fontSize;
    c.denVisible = blank.denVisible;
    c.barVisible = blank.barVisible;
    if (c.barCaption != blank.barCaption) c.barCaption = blank.barCaption;
    c.numberBg = blank.numberBg;
    c.denBg = blank.denBg;
    c.denShift = blank.denShift;
}

void clearRow(Row& row) {
    for (Cell& c : row.cells) clearCell(c);
}

// This only hides: a cell whose number is filled in later stays hidden until its visible flag is
// set again, as clearCell does. Row B's own numbers are not looked at.
void hideEmptyCells(Row& a, Row& b) {
    for (int k = 2; k <= kWidth; ++k)
        if (a.cell(k).number.empty()) a.cell(k).visible = b.cell(k).visible = false;
}

// The sign counts as a character, so "123" gets size 8 and "-123" size 5.
int fontSizeFor(std::string_view text) { return text.size() < 4 ? 8 : 5; }

// Each exponent depends on its own base alone: emptying the number drops the number's exponent,
// but one behind a ")" stays as long as that closer does.
void tidyCell(Cell& c) {
    if (c.number.empty()) c.exp[ExpNumber].text.clear();
    for (Kind k : kInnerFirst)
        if (c.close[k].empty()) c.exp[expOf(k)].text.clear();
    c.fontSize = fontSizeFor(c.number.text);
}

// A kind has one flag and no depth, so its last bracket in the row decides. In "(2)+(3" round ends
// up open, and both round openers turn red.
OpenFlags scanRowBrackets(Row& row) {
    OpenFlags f;
    auto set = [&](Kind k, bool v) { (k == Curly ? f.curly : k == Square ? f.square : f.round) = v; };
    for (Cell& c : row.cells) {
        // Openers are handled before closers within a cell, as they stand before the number, so a
        // cell holding "(3)" leaves round closed.
        for (Kind k : kOuterFirst)
            if (c.opens(k)) set(k, true);
        for (Kind k : kInnerFirst)
            if (c.closes(k)) set(k, false);
    }
    // Colouring needs a second pass, since a flag is final only after the last cell has been read.
    for (Cell& c : row.cells)
        for (Kind k : kOuterFirst) {
            c.open[k].colour = f[k] ? Colour::Red : Colour::Teal;
            if (!f[k]) c.close[k].colour = Colour::Teal;
        }
    return f;
}

std::optional<std::int64_t> numberValue(std::string_view text) { return sgn::signedValue(text); }

}  // namespace nb::alg::powers
