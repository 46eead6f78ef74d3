#include "TypedRowA.h"

#include <algorithm>
#include <array>

#include "Pupil.h"

namespace soak {
namespace {

constexpr int kCurly = 0, kSquare = 1, kRound = 2;
constexpr char kOpeners[] = "{[(";
constexpr char kClosers[] = ")]}";  // round, square, curly: the order a cell shows them
int kindOfOpener(char c) { return c == '{' ? kCurly : c == '[' ? kSquare : kRound; }
int kindOfCloser(char c) { return c == '}' ? kCurly : c == ']' ? kSquare : kRound; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A cell of row A as the pupil expects it to show.
struct Cell {
    std::array<bool, 3> open{}, close{};  // by kind
    std::array<int, 3> closeExp{-1, -1, -1};
    std::string number, den;
    int exp = -1;
    std::string op;
    bool holdsNumber() const { return (!number.empty() && isDigit(number[0])) || (number.size() > 1 && isDigit(number[1])); }
    bool anyOpener() const { return open[kCurly] || open[kSquare] || open[kRound]; }
    std::string text() const {
        std::string s;
        for (int k : {kCurly, kSquare, kRound})
            if (open[k]) s += kOpeners[k];
        s += number;
        if (exp >= 0) s += "^" + std::to_string(exp);
        if (!den.empty()) s += "/" + den;
        for (int k : {kRound, kSquare, kCurly}) {
            if (!close[k]) continue;
            s += kClosers[k == kRound ? 0 : k == kSquare ? 1 : 2];
            if (closeExp[k] >= 0) s += "^" + std::to_string(closeExp[k]);
        }
        return s + op;
    }
};

class Row {
public:
    explicit Row(const RowARules& r) : rules_(r), cells_(static_cast<std::size_t>(r.cells)) {}

    void opener(char b) {
        Cell& c = cell();
        const int kind = kindOfOpener(b);
        // only in front of an empty number; from cell 2 on outermost first, none in its own kind
        const bool fits = kind == kCurly    ? !open_[0] && !open_[1] && !open_[2]
                          : kind == kSquare ? !open_[1] && !open_[2]
                                            : !open_[2];
        if (c.number.empty() && !inDen_ && (k_ == 1 || fits)) c.open[static_cast<std::size_t>(kind)] = true;
        rescan();
    }
    void closer(char b) {
        Cell& c = cell();
        const auto kind = static_cast<std::size_t>(kindOfCloser(b));
        const bool outermost = k_ == 1 && rules_.firstClosesOutermost;
        // innermost first (the positive grid's first cell the other way round)
        const bool fits = kind == kRound    ? open_[2]
                          : kind == kSquare ? open_[1] && open_[2] == outermost
                                            : open_[0] && open_[1] == outermost && open_[2] == outermost;
        inDen_ = false;  // typed into a denominator, it goes to the number's cell
        if (c.holdsNumber() && fits) c.close[kind] = true;
        rescan();
    }
    void digit(char d) {
        Cell& c = cell();
        if (inDen_) {
            if (static_cast<int>(c.den.size()) < rules_.denChars) c.den += d;
        } else if (static_cast<int>(c.number.size()) < rules_.numberChars) {
            c.number += d;
        }
        rescan();
    }
    // A "-" or "+" where a number begins.
    void sign(char s) {
        Cell& c = cell();
        if (rules_.signs && !inDen_ && c.number.empty()) {
            if (k_ == 1 || c.anyOpener()) c.number += s;
            else ++said;  // "Open brackets ", the sign dropped
        }
        rescan();
    }
    void op(char o) {
        Cell& c = cell();
        inDen_ = false;  // typed into a denominator, it goes to the number's cell
        if (!c.holdsNumber()) {
            // after no number a "-" or "+" is a sign; a second one is dropped
            if (o == '-' || o == '+') sign(o);
            return;
        }
        if (k_ < rules_.cells) {
            c.op = std::string(1, o);
            ++k_;
        } else if (rules_.signs && (o == '-' || o == '+') && !c.anyOpener()) {
            ++said;  // the last cell takes no operator: a sign there has no opener in front
        }
        rescan();
    }
    void exponent(int e) {
        Cell& c = cell();
        if (!inDen_ && !c.number.empty()) {
            if (c.close[kCurly]) c.closeExp[kCurly] = e;
            else if (c.close[kSquare]) c.closeExp[kSquare] = e;
            else if (c.close[kRound]) c.closeExp[kRound] = e;
            else c.exp = e;
        }
        rescan();
    }
    void bar() {
        Cell& c = cell();
        if (!c.number.empty() && !inDen_) inDen_ = true;
    }
    // "=" (in a denominator its space): whether it ends the row.
    bool equals() {
        Cell& c = cell();
        if (!c.holdsNumber() || open_[0] || open_[1] || open_[2]) return false;
        inDen_ = false;
        if (k_ > 1) return true;
        c.op = "=";
        return false;
    }
    bool inDen() const { return inDen_; }
    std::string text() const {
        std::string s;
        for (const Cell& c : cells_) s += c.text();
        return s;
    }
    int said = 0;

private:
    Cell& cell() { return cells_[static_cast<std::size_t>(k_ - 1)]; }
    // A kind is open when its last label up to the cell in work is an opener.
    void rescan() {
        open_ = {};
        for (int j = 0; j < k_; ++j) {
            const Cell& c = cells_[static_cast<std::size_t>(j)];
            for (int kind : {kCurly, kSquare, kRound})
                if (c.open[static_cast<std::size_t>(kind)]) open_[static_cast<std::size_t>(kind)] = true;
            for (int kind : {kRound, kSquare, kCurly})
                if (c.close[static_cast<std::size_t>(kind)]) open_[static_cast<std::size_t>(kind)] = false;
        }
    }
    const RowARules rules_;
    std::vector<Cell> cells_;
    std::array<bool, 3> open_{};
    int k_ = 1;
    bool inDen_ = false;
};

}  // namespace

RowARules rowARulesOf(const std::string& tutor) {
    RowARules r;
    if (tutor == "positive") r.firstClosesOutermost = true;
    if (tutor == "signed" || tutor == "powers" || tutor == "fractions") {
        r.cells = 12;
        r.numberChars = 4;
        r.signs = true;
    }
    if (tutor == "powers" || tutor == "fractions") r.powers = true;
    if (tutor == "fractions") {
        r.numberChars = 7;
        r.fractions = true;
    }
    return r;
}

std::optional<TypedRowA> typeIntoRowA(const std::string& line, const RowARules& rules, std::mt19937& rng) {
    TypedRowA t;
    Row row(rules);
    auto chance = [&](int n) { return std::uniform_int_distribution<int>(1, n)(rng) == 1; };
    // a bracket or an operator by its symbol, one in three by its letter
    auto press = [&](char c) { t.keys.push_back(std::string(1, chance(3) ? keyLetter(c) : c)); };
    int numbers = 0;
    bool numberBegins = true;  // at the line's start, or right after an opener
    // the first cell's openers in any order
    std::size_t i = std::min(line.find_first_not_of("{[("), line.size());
    std::string first = line.substr(0, i);
    std::shuffle(first.begin(), first.end(), rng);
    for (char b : first) {
        press(b);
        row.opener(b);
    }
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '=') break;
        if (c == '{' || c == '[' || c == '(') {
            press(c);
            row.opener(c);
            numberBegins = true;
            continue;
        }
        if (isDigit(c)) {
            if (numberBegins) ++numbers;
            numberBegins = false;
            t.keys.push_back(std::string(1, c));
            row.digit(c);
        } else if ((c == '-' || c == '+') && numberBegins) {
            press(c);
            row.sign(c);
        } else if (c == '+' || c == '-' || c == '*' || c == ':') {
            press(c);
            row.op(c);
            numberBegins = true;
        } else if (c == ')' || c == ']' || c == '}') {
            press(c);
            row.closer(c);
        } else if (c == '^' && i + 1 < line.size() && isDigit(line[i + 1])) {
            const int e = line[++i] - '0';
            if (!rules.powers || e > 6) return std::nullopt;  // the exponents 7 to 9 have no key
            t.keys.push_back("^" + std::to_string(e));
            row.exponent(e);
        } else if (c == '/' && rules.fractions) {
            t.keys.push_back(" ");
            row.bar();
        } else {
            return std::nullopt;  // a character the pupil has no key for
        }
        if (numbers > rules.cells) return std::nullopt;
    }
    t.shown = row.text();
    t.said = row.said;
    // "=": in a denominator its space; elsewhere the character, or (but in the
    // fraction tutor, whose space opens a denominator) now and then the space
    // that stands for it
    const bool inDen = row.inDen();
    t.keys.push_back(inDen ? " " : !rules.fractions && chance(3) ? " " : "=");
    t.ends = row.equals();
    return t;
}

}  // namespace soak
