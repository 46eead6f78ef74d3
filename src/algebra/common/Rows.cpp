#include "algebra/common/Rows.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>

#include "algebra/common/ExpressionString.h"

namespace nb::alg {

int rowWidth(char letter) {
    static constexpr int widths[] = {14, 14, 13, 13, 12, 8, 6, 4, 1};
    if (letter < 'A' || letter > 'I') return 0;
    return widths[letter - 'A'];
}

Row makeRow(char letter) {
    Row r;
    r.letter = letter;
    r.cells.resize(static_cast<std::size_t>(rowWidth(letter)));
    return r;
}

Table::Table(char last) {
    for (char l = 'A'; l <= 'I'; ++l) {
        Row& r = rows[static_cast<std::size_t>(l - 'A')];
        r.letter = l;
        if (l <= last) r.cells.resize(static_cast<std::size_t>(rowWidth(l)));
    }
}

std::string controlName(char letter, Part part, int k) {
    const std::string X(1, letter);
    const std::string before = std::to_string(k - 1);
    const std::string after = std::to_string(k);
    switch (part) {
        case Part::Number: return "Ed" + X + after;
        case Part::OpenCurly: return X + "ga" + before;
        case Part::OpenSquare: return X + "qa" + before;
        case Part::OpenRound: return X + "ta" + before;
        case Part::CloseRound: return X + "tc" + after;
        case Part::CloseSquare: return X + "qc" + after;
        case Part::CloseCurly: return X + "gc" + after;
        case Part::Operator: return (letter == 'B' && k == 7) ? std::string("bs7") : X + "s" + after;
    }
    return {};
}

namespace {
// The row's labels, left to right, into a writer of expression strings or
// anything that takes them as one does.
template <class Writer>
void writeCells(const Row& row, Writer& w) {
    for (const Cell& c : row.cells) {
        for (Kind k : {Curly, Square, Round}) w.bracket(c.open[k].text, openChar(k));
        w.text(c.number.text, c.number.colour != Colour::Teal);
        for (Kind k : kKindsInnermostFirst) w.bracket(c.close[k].text, closeChar(k));
        w.text(c.op.text, c.op.colour != Colour::Teal);
    }
}

MarkedExpression writeRow(const Row& row, bool keepMarks) {
    ExpressionStringWriter w(keepMarks);
    writeCells(row, w);
    return w.take();
}
}  // namespace

MarkedExpression markedRowString(const Row& row) { return writeRow(row, true); }

std::string rowToString(const Row& row) {
    std::string s;
    appendRowString(s, row);
    return s;
}

void appendRowString(std::string& out, const Row& row) {
    // Read at every key, of every row a check compares: the text is written
    // through a pointer into room taken at once, each bracket label adding
    // at most its one character, instead of growing the string a character
    // at a time.
    struct Raw {
        char* p;
        void bracket(std::string_view label, char bracket) {
            if (ExpressionStringWriter::holdsBracket(label, bracket)) *p++ = bracket;
        }
        // Most texts are one character: no copy called for it.
        void text(std::string_view t, bool) {
            if (t.size() == 1) *p++ = t[0];
            else p = std::copy(t.begin(), t.end(), p);
        }
    };
    std::size_t most = 0;
    for (const Cell& c : row.cells) most += 6 + c.number.text.size() + c.op.text.size();
    const std::size_t at = out.size();
    out.resize(at + most);
    Raw w{out.data() + at};
    writeCells(row, w);
    out.resize(static_cast<std::size_t>(w.p - out.data()));
}

namespace {

int openKind(char c) { return c == '{' ? Curly : c == '[' ? Square : c == '(' ? Round : -1; }
int closeKind(char c) { return c == '}' ? Curly : c == ']' ? Square : c == ')' ? Round : -1; }
bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == ':' || c == '='; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool endsNumber(char c) { return closeKind(c) >= 0 || isOperator(c); }
bool isPairOperator(const Label& op) { return op.holds('*') || op.holds(':'); }

void clearTexts(Row& row) {
    for (Cell& c : row.cells) {
        for (Label& l : c.open) l.text.clear();
        c.number.text.clear();
        for (Label& l : c.close) l.text.clear();
        c.op.text.clear();
    }
}

// One pass of the group scan over one bracket kind, starting inside a group
// when `in` is set and leaving in it whether the scan ended inside one. Returns
// whether the row holds a group of this kind that spans two or more cells.
bool groupPass(Row& row, Kind kind, Colour paint, bool pairsOnly, bool& redPair, bool& in) {
    const int n = row.width();
    bool has = false;
    for (int k = 1; k <= n; ++k) {
        Cell& c = row.cell(k);
        if (c.opens(kind)) in = true;
        if (in) {
            if (pairsOnly) {
                if (k < n && isPairOperator(c.op) && !row.cell(k + 1).opens(kind) && !c.closes(kind)) {
                    c.number.colour = c.op.colour = row.cell(k + 1).number.colour = Colour::Red;
                    redPair = true;
                }
            } else {
                c.number.colour = c.op.colour = paint;
            }
            if (c.closes(kind)) {
                c.op.colour = Colour::Teal;
                in = false;
            }
        }
        if (in) has = true;
    }
    return has;
}

}  // namespace

void layOutRow(Row& row, std::string_view line, bool signs) {
    clearTexts(row);
    const int n = row.width();
    int k = 1;
    std::size_t i = 0;
    while (i < line.size() && k <= n) {
        char c = line[i++];
        Cell& cell = row.cell(k);
        if (int o = openKind(c); o >= 0) cell.open[o].text = std::string(1, c);
        const bool sign = signs && (c == '-' || c == '+') && cell.number.empty() && i < line.size() && isDigit(line[i]);
        if (isDigit(c) || sign) {
            std::size_t end = i;
            while (end < line.size() && !endsNumber(line[end])) ++end;
            cell.number.text = std::string(line.substr(i - 1, end - (i - 1)));
            if (end >= line.size()) break;
            c = line[end];
            i = end + 1;
        }
        if (int o = closeKind(c); o >= 0) cell.close[o].text = std::string(1, c);
        if (isOperator(c)) {
            cell.op.text = std::string(1, c);
            if (c == '=') break;
            ++k;
        }
    }
    for (Cell& c : row.cells) c.fontSize = fontSizeFor(c.number.text);
}

namespace {
// Calls f(cell, kind) for each bracket round a single number inside a group
// of its kind, until f returns false. Every key of a step cell asks this of
// the row above: each cell's brackets are read once, as bit sets.
template <class RowT, class F>
void forEachEnclosedSingle(RowT& row, F f) {
    std::uint8_t in = 0;  // the kinds whose group the walk is inside, by bit
    for (auto& c : row.cells) {
        std::uint8_t opens = 0, closes = 0;
        for (Kind kind : {Curly, Square, Round}) {
            if (c.opens(kind)) opens |= 1u << kind;
            if (c.closes(kind)) closes |= 1u << kind;
        }
        if (!(opens | closes)) continue;
        for (Kind kind : {Curly, Square, Round}) {
            const std::uint8_t bit = static_cast<std::uint8_t>(1u << kind);
            const bool alone = (opens & closes & bit) != 0;
            if (alone && (in & bit)) {
                if (!f(c, kind)) return;
            } else if (!alone) {
                if (opens & bit) in |= bit;
                if (closes & bit) in &= static_cast<std::uint8_t>(~bit);
            }
        }
    }
}
}  // namespace

bool hasEnclosedSingles(const Row& row) {
    bool any = false;
    forEachEnclosedSingle(row, [&](const Cell&, Kind) { return !(any = true); });
    return any;
}

Row withoutEnclosedSingles(const Row& row) {
    Row out = row;
    forEachEnclosedSingle(out, [](Cell& c, Kind kind) {
        c.open[kind].text.clear();
        c.close[kind].text.clear();
        return true;
    });
    return out;
}

namespace {

MarkerFlags markGroups(Row& row) {
    MarkerFlags f;
    bool* has[3] = {&f.hasCurly, &f.hasSquare, &f.hasRound};
    for (Kind kind : kKindsInnermostFirst) {
        bool in = false;
        bool h = groupPass(row, kind, Colour::Red, /*pairsOnly=*/true, f.redPairMarked, in);
        // Row A's colour pass goes on from where its pair pass stopped (inside a
        // bracket left open) for round and curly groups; the step rows and row
        // A's square groups start it outside.
        if (row.letter != 'A' || kind == Square) in = false;
        if (!f.redPairMarked) h = groupPass(row, kind, Colour::Blue, /*pairsOnly=*/false, f.redPairMarked, in) || h;
        *has[kind] = h;
        if (h) return f;
    }
    const int n = row.width();
    for (int k = 1; k < n; ++k) {
        Cell& c = row.cell(k);
        if (isPairOperator(c.op)) {
            c.number.colour = c.op.colour = row.cell(k + 1).number.colour = Colour::Red;
            f.redPairMarked = true;
        }
    }
    if (!f.redPairMarked)
        for (Cell& c : row.cells) c.number.colour = c.op.colour = Colour::Blue;
    return f;
}

}  // namespace

MarkerFlags markNextOperation(Row& row) {
    Row marked = withoutEnclosedSingles(row);
    const MarkerFlags f = markGroups(marked);
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
        row.cells[i].number.colour = marked.cells[i].number.colour;
        row.cells[i].op.colour = marked.cells[i].op.colour;
    }
    return f;
}

OpenFlags scanOpenBrackets(const Row& row, int lastCell, bool openingOfLastCell) {
    // Counted, not the last one met: a negative number's own round bracket
    // inside a round group, (6:(-2)-5), closes before the group does, which
    // stays open.
    std::array<int, 3> depth{};
    const int last = std::min(lastCell, row.width());
    for (int j = 1; j <= last; ++j) {
        const Cell& c = row.cell(j);
        if (j < last || openingOfLastCell)
            for (Kind k : {Curly, Square, Round})
                if (c.opens(k)) ++depth[k];
        for (Kind k : kKindsInnermostFirst)
            if (c.closes(k) && depth[k] > 0) --depth[k];
    }
    return {depth[Curly] > 0, depth[Square] > 0, depth[Round] > 0};
}

void colourBracketLabels(Row& row, OpenFlags flags, int lastCell) {
    const int last = std::min(lastCell, row.width());
    for (int j = 1; j <= last; ++j) {
        Cell& c = row.cell(j);
        for (Kind k : {Curly, Square, Round}) {
            c.open[k].colour = flags[k] ? Colour::Red : Colour::Teal;
            if (!flags[k]) c.close[k].colour = Colour::Teal;
        }
    }
}

bool backspaceCleanUp(Row& row, int k, bool allOpeners) {
    Cell& cell = row.cell(k);
    auto& open = cell.open;
    if (cell.number.empty()) {
        if (k > 1 && open[Curly].empty() && open[Square].empty() && open[Round].empty())
            row.cell(k - 1).op.text.clear();
        if (open[Round].empty() && open[Square].empty()) open[Curly].text.clear();
        if (open[Round].empty()) open[Square].text.clear();
        open[Round].text.clear();
        if (allOpeners)
            for (Label& l : open) l.text.clear();
    }
    for (Label& l : cell.close) l.text.clear();
    cell.op.text.clear();
    // A result that spans several columns (a run's sum, a pair's result) has
    // its closing brackets and operator written in the empty columns after
    // it: they go with it, or a "]" no key can reach would stay in the row.
    for (int j = k + 1; row.has(j) && row.cell(j).number.empty() && !row.cell(j).opens(Curly) &&
                        !row.cell(j).opens(Square) && !row.cell(j).opens(Round);
         ++j) {
        for (Label& l : row.cell(j).close) l.text.clear();
        row.cell(j).op.text.clear();
    }
    if (row.has(k + 1))
        for (Label& l : row.cell(k + 1).open) l.text.clear();
    // The focus goes back only from a cell this Backspace leaves without a
    // number: a digit left behind in a cell the focus has left could be
    // reached again only with the mouse.
    return k > 1 && row.cell(k - 1).op.empty() && cell.number.text.size() <= 1;
}

int backspaceTarget(const Row& row, int k) {
    int j = k - 1;
    while (j > 1) {
        const Cell& c = row.cell(j);
        if (!c.number.empty() || c.opens(Curly) || c.opens(Square) || c.opens(Round)) break;
        --j;
    }
    return std::max(j, 1);
}

void clearRow(Row& row) {
    clearTexts(row);
    for (Cell& c : row.cells) {
        for (Label& l : c.open) l.colour = Colour::Teal;
        for (Label& l : c.close) l.colour = Colour::Teal;
        c.number.colour = c.op.colour = Colour::Teal;
        c.visible = true;
        c.fontSize = fontSizeFor({});
    }
}

void hideEmptyCells(Row& row) {
    for (int k = 2; k <= row.width(); ++k)
        if (row.cell(k).number.text.empty()) row.cell(k).visible = false;
}

int fontSizeFor(std::string_view text) { return text.size() < 3 ? 8 : 5; }

std::optional<std::int32_t> parseNumber(std::string_view text) {
    if (text.empty()) return std::nullopt;
    for (char c : text)
        if (!isDigit(c)) return std::nullopt;
    std::int32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<std::int32_t> sumPartialLine(PartialLine& line, std::int32_t start) {
    std::int64_t value = start;
    for (std::size_t j = 0; j < line.se.size(); ++j) {
        const bool plus = line.se[j] == "+", minus = line.se[j] == "-";
        if (!plus && !minus) continue;
        // An operand may carry its sign: the signed tutor's runs add (-3).
        std::string_view text = line.op[j + 1];
        const bool negative = !text.empty() && text[0] == '-';
        if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
        auto operand = parseNumber(text);
        if (!operand) return std::nullopt;
        const std::int64_t signedOperand = negative ? -std::int64_t{*operand} : std::int64_t{*operand};
        value += plus ? signedOperand : -signedOperand;
        if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
            return std::nullopt;
    }
    line.result = std::to_string(value);
    return static_cast<std::int32_t>(value);
}

}  // namespace nb::alg
