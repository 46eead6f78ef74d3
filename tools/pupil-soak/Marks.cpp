#include "Marks.h"

#include <array>
#include <cstring>
#include <set>

namespace soak {

namespace {

// Bracket kinds, innermost first.
enum Kind { R = 0, S = 1, C = 2 };
constexpr char kOpen[] = "([{";
constexpr char kClose[] = ")]}";

// A cell of row A as the pupil reads it, with the colours its rule gives.
struct Cell {
    std::array<bool, 3> open{}, close{};
    std::string number;
    bool numExp = false;
    std::array<bool, 3> closeExp{};
    std::string op;
    int numExpDigit = -1;
    std::array<int, 3> closeExpDigit{-1, -1, -1};
    // the colours
    char num = 'T', numE = 'T', o = 'T';
    std::array<char, 3> closeE{'T', 'T', 'T'};
    // where each label stands among those seen
    int iNum = -1, iNumExp = -1, iOp = -1;
    std::array<int, 3> iOpen{-1, -1, -1}, iClose{-1, -1, -1}, iCloseExp{-1, -1, -1};
};

// Row A's cells, 1-based, padded with empty cells to the row's width.
struct Row {
    std::vector<Cell> cells;
    int n() const { return static_cast<int>(cells.size()); }
    Cell& operator[](int k) { return cells[static_cast<std::size_t>(k - 1)]; }
    bool has(int k) const { return k >= 1 && k <= n(); }
    bool opens(int kind, int k) { return has(k) && (*this)[k].open[kind]; }
    bool closes(int kind, int k) { return has(k) && (*this)[k].close[kind]; }
    bool single(int kind, int k) { return opens(kind, k) && closes(kind, k); }
    bool product(int k) { return has(k) && ((*this)[k].op == "*" || (*this)[k].op == ":"); }
    bool nexp(int k) { return has(k) && (*this)[k].numExp; }
    bool filled(int k) { return has(k) && !(*this)[k].number.empty(); }
    bool anyRedNumber() {
        for (const Cell& c : cells)
            if (c.num == 'R') return true;
        return false;
    }
    bool red = false;  // a pair marked red (or, in the power tutor, held back)
    void pair(int k) {
        (*this)[k].num = (*this)[k].o = (*this)[k + 1].num = 'R';
        red = true;
    }
};

std::optional<Row> read(const Seen& seen, int width) {
    Row r;
    enum class Last { None, Number, Close, Other } last = Last::None;
    int lastClose = -1;
    auto current = [&]() -> Cell* { return r.cells.empty() ? nullptr : &r.cells.back(); };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const LabelSeen& s = seen[i];
        const int at = static_cast<int>(i);
        if (s.raised) {
            Cell* c = current();
            if (!c || s.text.size() != 1 || s.text[0] < '0' || s.text[0] > '9') return std::nullopt;
            if (last == Last::Number && c->iNumExp < 0) {
                c->numExp = true, c->numExpDigit = s.text[0] - '0', c->iNumExp = at;
            } else if (last == Last::Close && c->iCloseExp[lastClose] < 0) {
                c->closeExp[lastClose] = true, c->closeExpDigit[lastClose] = s.text[0] - '0';
                c->iCloseExp[lastClose] = at;
            } else {
                return std::nullopt;
            }
            last = Last::Other;
            continue;
        }
        if (s.box) {
            if (!current() || !current()->number.empty()) r.cells.emplace_back();
            current()->number = s.text;
            current()->iNum = at;
            last = Last::Number;
            continue;
        }
        if (s.text.size() != 1) return std::nullopt;
        const char ch = s.text[0];
        if (const char* o = std::strchr(kOpen, ch); o && ch) {
            if (!current() || !current()->number.empty()) r.cells.emplace_back();
            const int kind = static_cast<int>(o - kOpen);
            if (current()->open[kind]) return std::nullopt;
            current()->open[kind] = true;
            current()->iOpen[kind] = at;
            last = Last::Other;
        } else if (const char* c = std::strchr(kClose, ch); c && ch) {
            const int kind = static_cast<int>(c - kClose);
            if (!current() || current()->number.empty() || current()->close[kind]) return std::nullopt;
            current()->close[kind] = true;
            current()->iClose[kind] = at;
            last = Last::Close;
            lastClose = kind;
        } else if (std::strchr("+-*:=", ch)) {
            if (!current() || current()->number.empty() || !current()->op.empty()) return std::nullopt;
            current()->op = s.text;
            current()->iOp = at;
            last = Last::Other;
        } else {
            return std::nullopt;
        }
    }
    if (r.cells.empty() || r.n() > width) return std::nullopt;
    for (const Cell& c : r.cells)
        if (c.number.empty()) return std::nullopt;
    r.cells.resize(static_cast<std::size_t>(width));
    return r;
}

// ---- the integer tutor and the positive grid

// One bracket kind at a time, innermost first, the first that holds a group
// of two or more cells; in it every product pair red at once, else every
// group's numbers and inner operators blue; without such a group every pair
// of the row red, else the whole row blue.
void markInteger(Row& r) {
    const int n = r.n();
    for (int kind : {R, S, C}) {
        bool in = false, has = false;
        for (int k = 1; k <= n; ++k) {
            if (r.opens(kind, k) || in) {
                in = true;
                if (k < n && r.product(k) && !r.opens(kind, k + 1) && !r.closes(kind, k)) r.pair(k);
                if (r.closes(kind, k)) {
                    r[k].o = 'T';
                    in = false;
                }
            }
            has = has || in;
        }
        if (!r.red) {
            in = false;
            for (int k = 1; k <= n; ++k) {
                if (r.opens(kind, k) || in) {
                    in = true;
                    r[k].num = r[k].o = 'B';
                    if (r.closes(kind, k)) {
                        r[k].o = 'T';
                        in = false;
                    }
                }
                has = has || in;
            }
        }
        if (has) return;
    }
    for (int k = 1; k < n; ++k)
        if (r.product(k)) r.pair(k);
    if (!r.red)
        for (Cell& c : r.cells) c.num = c.o = 'B';
}

// ---- the signed grid

// As the integer tutor, with chains worked from the left: a pair shares no
// number with a red one, and a pair linked by "*" or ":" to the number before
// it goes at once only between two "*" (a bracket that holds more than its
// number is no link: 2*[(-8):2-6] works (-8):2, and a group before the
// operator is the chain's first operand). A bracket round a single number is
// no group: the number is an operand like any other.
void markSigned(Row& r) {
    const int n = r.n();
    bool has[3] = {};
    auto opensGroup = [&](int kind, int k) { return r.opens(kind, k) && !r.closes(kind, k); };
    auto closesGroup = [&](int kind, int k) { return r.closes(kind, k) && !r.opens(kind, k); };
    auto opensAny = [&](int k) { return opensGroup(R, k) || opensGroup(S, k) || opensGroup(C, k); };
    auto closesAny = [&](int k) { return closesGroup(R, k) || closesGroup(S, k) || closesGroup(C, k); };
    auto redOp = [&](int k) { return r.has(k) && r[k].o == 'R'; };
    auto pair = [&](int k) {
        if (redOp(k - 1) || redOp(k + 1)) return;
        if (k > 1 && r.product(k - 1) && !opensAny(k) && !(r[k].op == "*" && r[k - 1].op == "*")) return;
        r.pair(k);
    };
    auto redScan = [&](int kind) {
        bool in = false;
        for (int k = 1; k <= n; ++k) {
            if (!in && !opensGroup(kind, k)) continue;
            in = true;
            if (k < n && r.product(k) && !opensGroup(kind, k + 1) && !closesGroup(kind, k)) pair(k);
            if (closesGroup(kind, k)) {
                r[k].o = 'T';
                in = false;
            }
            has[kind] = has[kind] || in;
        }
    };
    // A group of the kind is summed only once nothing inside it is to be
    // worked first: not while it holds a group of its own kind, nor while a
    // "*" or ":" in it takes a group of another kind, whose sum comes first
    // ([(2)*{1+2}-[(3)+4]-1] sums [(3)+4], then {1+2}). Among sums alone a
    // narrower group is summed with its neighbours. Whether one was summed.
    auto blueScan = [&](int kind) {
        bool summed = false;
        for (int k = 1; k <= n; ++k) {
            if (!opensGroup(kind, k)) continue;
            int last = k + 1;  // its closer, or the row's end where it stays open
            bool inner = false, product = false;
            for (int j = R; j < kind; ++j) inner = inner || opensGroup(j, k);
            for (; last <= n && !closesGroup(kind, last); ++last) {
                if (opensGroup(kind, last)) break;
                inner = inner || opensAny(last);
            }
            if (last <= n && opensGroup(kind, last)) continue;  // the inner one of its kind first
            if (last <= n) inner = inner || opensAny(last);
            for (int j = k; j < last && j <= n; ++j) product = product || r.product(j);
            if (inner && product) continue;
            for (int j = k; j <= last && j <= n; ++j) r[j].num = r[j].o = 'B';
            if (last <= n) r[last].o = 'T';
            summed = true;
            k = last;
        }
        return summed;
    };
    // a product whose right operand is a number alone in square or curly
    // brackets goes whatever the level, unless it waits in a chain
    auto singlePairs = [&](int kind) {
        for (int k = 1; k < n; ++k) {
            if (!r.single(kind, k + 1) || !r.product(k)) continue;
            const bool framed = r.opens(kind, k) == r.closes(kind, k) || (kind != S && r.single(S, k)) ||
                                (kind != C && r.single(C, k)) || r.single(R, k);
            if (!framed || closesAny(k) || opensAny(k + 1)) continue;
            if (k > 1 && r.product(k - 1) && !closesAny(k - 1) && !opensAny(k)) continue;
            pair(k);
        }
    };
    redScan(R);
    singlePairs(S);
    singlePairs(C);
    for (int kind : {R, S, C}) {
        if (kind != R) redScan(kind);
        // with no pair red, the kind's turn is its sums; where each waits
        // for a group inside it, the turn goes on to the wider kind
        if (r.red ? has[kind] : blueScan(kind)) return;
    }
    for (int k = 1; k < n; ++k)
        if (r.product(k)) pair(k);
    if (!r.red)
        for (Cell& c : r.cells) c.num = c.o = 'B';
}

// ---- the power tutor

// Powers first; then one bracket level at a time, round, square, curly, then
// outside; in a level its powers, then its pairs, then its runs.
void markPowersByLevel(Row& r) {
    const int n = r.n();
    bool hasR = false, hasS = false, hasC = false, inR = false, inS = false, inC = false;
    int depthR = 0;  // round brackets open in pass 1: a group's, and a number's own inside it
    bool powerFound = false, groupPower = false;
    auto power = [&](int k, int which) {  // which: -1 the number's exponent, else its bracket kind's
        r[k].num = 'F';
        if (which < 0) r[k].numE = 'F';
        else r[k].closeE[which] = 'F';
    };
    auto roundGroupPower = [&](int k) { return r.single(R, k) && r[k].closeExp[R] && !r[k].numExp; };
    auto squareGroupPower = [&](int k) {
        return r.single(S, k) && r[k].closeExp[S] && !r[k].numExp && !r[k].closeExp[R];
    };
    auto curlyGroupPower = [&](int k) {
        return r.single(C, k) && r[k].closeExp[C] && !r[k].numExp && !r[k].closeExp[R] && !r[k].closeExp[S];
    };
    auto bare = [&](int k) { return !r.opens(R, k) && !r.closes(R, k); };
    // a number alone in its brackets pairs only once no power is left on it
    auto noPower = [&](int k) {
        return !r[k].numExp && !r[k].closeExp[R] && !r[k].closeExp[S] && !r[k].closeExp[C];
    };
    // 1: powers beside a product, and the round level's pairs
    for (int k = 1; k <= n; ++k) {
        if (k >= 2 && r.product(k - 1)) {
            if (curlyGroupPower(k)) power(k, C), powerFound = true;
            if (squareGroupPower(k)) power(k, S), powerFound = true;
            if (roundGroupPower(k)) power(k, R), powerFound = true;
        }
        if (k == 1 && r.product(1) && roundGroupPower(1)) power(1, R), powerFound = true;
        if (bare(k) && r.nexp(k) && ((k >= 2 && r.product(k - 1)) || r.product(k))) power(k, -1), powerFound = true;
        if (k >= 2 && inR) hasR = true;
        if (r.opens(R, k) || inR) {
            if (r.opens(R, k)) ++depthR;
            inR = true;
            // a number alone in its round bracket inside a round group is an
            // operand of the group's pairs: (6:(-2)-5) works 6:(-2)
            auto own = [&](int j) { return r.single(R, j) && !r[j].closeExp[R]; };
            const bool left = !r.closes(R, k) || (own(k) && depthR >= 2);
            if (r.product(k)) {
                if (k == n) {
                    r[k].num = r[k].o = 'R';
                    r.red = true;
                } else if ((!r.opens(R, k + 1) || own(k + 1)) && left && !r.nexp(k) && !r.nexp(k + 1)) {
                    r.pair(k);
                } else {
                    for (int j : {k, k + 1}) {
                        if (r.nexp(j)) power(j, -1), powerFound = true;
                        else if (roundGroupPower(j)) power(j, R), groupPower = true;
                    }
                }
            }
            if (r.closes(R, k)) {
                r[k].o = 'T';
                if (depthR > 0) --depthR;
                inR = depthR > 0;
            }
        }
    }
    if (inR) hasR = true;
    // 2 to 4: a product whose right operand is a number alone in its brackets
    std::set<int> singlePairs;
    // a chain is worked from the left: a pair linked by "*" or ":" to the
    // number before it (a bracket round more than its number is no link)
    // goes only between two "*" and after a pair that waits
    auto opensGroup = [&](int k) {
        for (int kind : {R, S, C})
            if (r.opens(kind, k) && !r.closes(kind, k)) return true;
        return false;
    };
    auto chained = [&](int k) { return k >= 2 && r.product(k - 1) && !opensGroup(k); };
    auto twoTimes = [&](int k) { return r[k - 1].op == "*" && r[k].op == "*"; };
    auto redPairAt = [&](int k) { return k >= 1 && k < n && r.product(k) && r[k].o == 'R'; };
    // the pair of two numbers inside one level: no group closes at the left one or opens at the right one
    auto oneLevel = [&](int k) {
        for (int kind : {R, S, C})
            if ((r.closes(kind, k) && !r.opens(kind, k)) || (r.opens(kind, k + 1) && !r.closes(kind, k + 1)))
                return false;
        return true;
    };
    if (!groupPower && !powerFound) {
        for (int k = 1; k < n; ++k)
            if (r.single(R, k + 1) && (r.single(R, k) || bare(k) || r.single(S, k) || r.single(C, k)) && r.product(k) &&
                r[k].o == 'R' && noPower(k) && noPower(k + 1) && oneLevel(k) &&
                !(chained(k) && (redPairAt(k - 1) || !twoTimes(k))))
                r.pair(k), singlePairs.insert(k);
        for (int kind : {S, C}) {
            const int other = kind == S ? C : S;
            for (int k = 1; k < n; ++k)
                if (r.single(kind, k + 1) &&
                    (r.single(kind, k) || (!r.opens(kind, k) && !r.closes(kind, k)) || r.single(other, k) ||
                     r.single(R, k)) &&
                    r.product(k) && noPower(k) && noPower(k + 1) && oneLevel(k) &&
                    !(chained(k) && (redPairAt(k - 1) || !twoTimes(k))))
                    r.pair(k), singlePairs.insert(k);
        }
    }
    // 5, 6: the round runs, then the powers of round groups
    if (!r.red && !powerFound) {
        bool runPower = false;
        for (int k = 1; k <= n; ++k) {
            if ((r.opens(R, k) && !r.closes(R, k)) || inR) {
                if (r.opens(R, k)) inR = true;
                if (r.closes(R, k)) inR = false;
                if (!r[k].numExp && !runPower) {
                    r[k].num = 'B';
                    if (k < 12) r[k].o = r.closes(R, k) ? 'T' : 'B';
                } else {
                    r[k].num = r[k].numE = 'F';
                    runPower = powerFound = true;
                    for (int j = 1; j <= k; ++j)
                        if (!r[j].numExp) r[j].num = r[j].o = 'T';
                }
            }
            if (inR) hasR = true;
        }
        if (!powerFound)
            for (int k = 1; k <= n; ++k)
                if (roundGroupPower(k)) power(k, R), powerFound = true;
    }
    // 7 to 12: the square and curly levels
    auto level = [&](int kind, bool& in, bool& has) {
        const bool square = kind == S;
        for (int k = 1; k <= n; ++k) {
            if (!(r.opens(kind, k) || in)) {
                if (in) has = true;
                continue;
            }
            if (r.opens(kind, k)) in = true;
            if (k == n) {
                if (square) {
                    if (!r.closes(kind, k)) r[k].num = r[k].o = 'R', r.red = true;
                    break;
                }
                if (r.product(k)) r[k].num = 'R', r.red = true;
                if (r.closes(kind, k)) in = false;
                if (in) has = true;
                break;
            }
            if (r.product(k)) {
                if (!r.opens(kind, k + 1) && !r.closes(kind, k) && !r.nexp(k) && !r.nexp(k + 1)) {
                    r.pair(k);
                } else {
                    for (int j : {k, k + 1})
                        if (r.nexp(j)) power(j, -1), powerFound = true;
                    if (!r.closes(kind, k)) r.red = true;
                }
            }
            if (r.closes(kind, k)) {
                // the operator of a pair of two bracketed numbers marked now stays red
                if (!singlePairs.count(k)) r[k].o = 'T';
                in = false;
            }
            if (in) has = true;
        }
        if (r.red || powerFound || r.anyRedNumber()) return;
        if (square) in = false;
        bool runPower = false;
        for (int k = 1; k <= n; ++k) {
            if (in || (r.opens(kind, k) && !r.closes(kind, k))) {
                if (r.opens(kind, k)) in = true;
                if (r.closes(kind, k)) in = false;
                if (!r[k].numExp && !runPower && (!square || !powerFound)) {
                    r[k].num = 'B';
                    if (k < n) {
                        r[k].o = 'B';
                        if (r.closes(kind, k)) r[k].o = 'T', in = false;
                    }
                } else {
                    r[k].num = r[k].numE = 'F';
                    powerFound = true;
                    // the run goes back to teal; the curly run only once a
                    // cell without an exponent went back
                    for (int j = 1; j <= k; ++j)
                        if (!r[j].numExp) {
                            r[j].num = 'T';
                            if (!(kind == C && j == n)) r[j].o = 'T';
                            runPower = true;
                        }
                    // a run after a power it is subtracted from waits: the power goes alone
                    if (r[k].op == "-") runPower = true;
                }
            }
            if (in) has = true;
        }
    };
    auto groupPowers = [&](int kind) {
        for (int k = 1; k <= n; ++k)
            if (r.single(kind, k) && r[k].closeExp[kind] && !r[k].numExp) power(k, kind), powerFound = true;
    };
    if (!hasR && !powerFound) {
        level(S, inS, hasS);
        if (!powerFound) groupPowers(S);
    }
    if (!hasS && !hasR && !powerFound) level(C, inC, hasC);
    if (!powerFound) groupPowers(C);
    // 13, 14: outside every bracket
    if (groupPower || powerFound) return;
    if (!hasC && !hasS && !hasR) {
        for (int k = 1; k < n; ++k) {
            if (!r.product(k)) continue;
            if (!r.nexp(k) && !r.nexp(k + 1) && (k == 1 || r[k - 1].o != 'R')) {
                r.pair(k);
            } else {
                for (int j : {k, k + 1})
                    if (r.nexp(j)) power(j, -1), powerFound = true;
            }
            r.red = true;
        }
    }
    if (r.red || powerFound || r.anyRedNumber() || hasC || hasS || hasR) return;
    bool exps[4] = {};  // number, round, square, curly
    for (int k = 1; k <= n; ++k) {
        exps[0] = exps[0] || r[k].numExp;
        for (int kind : {R, S, C}) exps[1 + kind] = exps[1 + kind] || r[k].closeExp[kind];
    }
    auto powersOf = [&](int which) {
        for (int k = 1; k <= n; ++k)
            if (which < 0 ? r[k].numExp : r[k].closeExp[which]) power(k, which), powerFound = true;
    };
    if (!exps[0] && !exps[2] && exps[3]) powersOf(C);
    if (!exps[0] && !exps[1] && exps[2]) powersOf(S);
    if (!exps[0] && exps[1]) powersOf(R);
    if (exps[0]) powersOf(-1);
    if (exps[0] || exps[1] || exps[2] || exps[3]) return;
    if (r.filled(1) && r.filled(2)) r[1].num = r[1].o = 'B';
    for (int k = 2; k < n; ++k)
        if (r.filled(k)) r[k].num = r[k].o = 'B';
    if (r.filled(n)) r[n].num = 'B';
}

// The power tutor's marking, then its chains worked from the left: a red
// pair linked to the number before it goes only between two "*" after a pair
// that does not go now; the others wait, teal again.
void markPowers(Row& r) {
    markPowersByLevel(r);
    const int n = r.n();
    auto opensGroup = [&](int k) {
        for (int kind : {R, S, C})
            if (r.opens(kind, k) && !r.closes(kind, k)) return true;
        return false;
    };
    auto redPairAt = [&](int k) { return k >= 1 && k < n && r.product(k) && r[k].o == 'R'; };
    std::vector<bool> goes(static_cast<std::size_t>(n + 2), false);
    bool any = false;
    for (int k = 1; k < n; ++k) {
        if (!redPairAt(k)) continue;
        const bool chained = k >= 2 && r.product(k - 1) && !opensGroup(k);
        goes[static_cast<std::size_t>(k)] =
            !chained || (!goes[static_cast<std::size_t>(k - 1)] && r[k - 1].op == "*" && r[k].op == "*");
        any = true;
    }
    if (!any) return;
    for (int k = 1; k < n; ++k) {
        if (!redPairAt(k) || goes[static_cast<std::size_t>(k)]) continue;
        r[k].o = 'T';
        if (!(k >= 2 && goes[static_cast<std::size_t>(k - 1)])) r[k].num = 'T';
        if (!goes[static_cast<std::size_t>(k + 1)]) r[k + 1].num = 'T';
    }
}

std::optional<Toks> toksOf(Row& r) {
    Toks t;
    for (Cell& c : r.cells) {
        if (c.number.empty()) continue;
        for (int kind : {C, S, R})
            if (c.open[kind]) {
                Tok k;
                k.type = Tok::Open;
                k.ch = kOpen[kind];
                t.push_back(k);
            }
        auto n = parse(c.number);
        if (!n || n->size() != 1 || (*n)[0].type != Tok::Num) return std::nullopt;
        Tok num = (*n)[0];
        num.colour = c.numExp && c.numE == 'F' ? 'F' : c.num;
        num.exp = c.numExpDigit;
        t.push_back(num);
        for (int kind : {R, S, C})
            if (c.close[kind]) {
                Tok k;
                k.type = Tok::Close;
                k.ch = kClose[kind];
                k.exp = c.closeExpDigit[kind];
                // a bracket's power is worked where its number is fuchsia with it
                k.colour = c.closeExp[kind] && c.closeE[kind] == 'F' && c.num == 'F' ? 'F' : 'T';
                t.push_back(k);
            }
        if (!c.op.empty() && c.op != "=") {
            Tok k;
            k.type = Tok::Op;
            k.ch = c.op[0];
            k.colour = c.o;
            t.push_back(k);
        }
    }
    if (t.empty()) return std::nullopt;
    return t;
}

}  // namespace

std::optional<OwnMarking> markOwn(const Seen& seen, Rule rule) {
    auto row = read(seen, rule == Rule::Integer ? 14 : 12);
    if (!row) return std::nullopt;
    switch (rule) {
        case Rule::Integer: markInteger(*row); break;
        case Rule::Signed: markSigned(*row); break;
        case Rule::Powers: markPowers(*row); break;
    }
    OwnMarking m;
    m.labels = seen;
    // the marker colours numbers, exponents and operators; a bracket label
    // of a row laid whole is teal, none of its brackets open
    for (LabelSeen& s : m.labels) s.colour = 'T';
    auto set = [&](int i, char colour) {
        if (i >= 0) m.labels[static_cast<std::size_t>(i)].colour = colour;
    };
    for (Cell& c : row->cells) {
        set(c.iNum, c.num);
        set(c.iNumExp, c.numE);
        set(c.iOp, c.o);
        for (int kind : {R, S, C}) set(c.iCloseExp[kind], c.closeE[kind]);
    }
    auto toks = toksOf(*row);
    if (!toks) return std::nullopt;
    m.toks = *toks;
    return m;
}

std::string firstColourDiffering(const Seen& shown, const Seen& own) {
    for (std::size_t i = 0; i < shown.size() && i < own.size(); ++i)
        if (shown[i].colour != own[i].colour)
            return "label " + std::to_string(i + 1) + " \"" + (shown[i].raised ? "^" : "") + shown[i].text +
                   "\": tutor " + shown[i].colour + ", pupil " + own[i].colour;
    return shown.size() == own.size() ? "" : "another count of labels";
}

Seen seenOf(const Toks& t) {
    Seen s;
    for (const Tok& k : t) {
        if (k.type == Tok::Num) {
            Tok bare = k;
            bare.exp = -1;
            s.push_back({write({bare}), 'T', true, false});
        } else {
            s.push_back({std::string(1, k.ch), 'T', false, false});
        }
        if (k.exp >= 0) s.push_back({std::to_string(k.exp), 'T', false, true});
    }
    s.push_back({"=", 'T', false, false});
    return s;
}

std::string coloursOf(const Seen& s) {
    std::string c;
    for (const LabelSeen& l : s) c += std::string(l.text.size() + (l.raised ? 1 : 0), l.colour);
    return c;
}

std::string textOf(const Seen& s) {
    std::string t;
    for (const LabelSeen& l : s) t += (l.raised ? "^" : "") + l.text;
    return t;
}

}  // namespace soak
