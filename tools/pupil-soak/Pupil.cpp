#include "Pupil.h"

#include "LineFit.h"
#include "Tally.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace soak {

namespace {

std::optional<mpq_class> apply(const mpq_class& a, char op, const mpq_class& b) {
    switch (op) {
        case '+': return mpq_class(a + b);
        case '-': return mpq_class(a - b);
        case '*': return mpq_class(a * b);
        case ':':
            // exactly: a line whose quotients do not come out even is one
            // the whole-number tutors refuse, never worked
            if (b == 0) return std::nullopt;
            return mpq_class(a / b);
    }
    return std::nullopt;
}

// The value of tokens first..last as they are written, each bracket opened
// and closed among them grouping what it holds; a bracket one of them closes
// or opens without its partner there groups nothing of them.
std::optional<mpq_class> writtenValue(const Toks& t, std::size_t first, std::size_t last) {
    Toks part;
    std::vector<std::size_t> open;  // where the openers not closed yet stand in `part`
    for (std::size_t i = first; i <= last; ++i) {
        if (t[i].type == Tok::Close) {
            if (open.empty()) continue;
            open.pop_back();
        }
        if (t[i].type == Tok::Open) open.push_back(part.size());
        part.push_back(t[i]);
    }
    for (auto o = open.rbegin(); o != open.rend(); ++o) part.erase(part.begin() + static_cast<long>(*o));
    return evaluate(part);
}

Tok number(const mpq_class& v) {
    Tok k;
    k.type = Tok::Num;
    k.value = v;
    return k;
}

// Ways of writing a row: each lone number in brackets (without exponent)
// kept, dropped (a negative one after an operator keeps them) or written in
// round brackets, then each
// computed negative number bare or in its own round brackets.
void bracketChoices(const Toks& t, const std::vector<bool>& computed, std::size_t from,
                    std::vector<std::pair<Toks, std::vector<bool>>>& out) {
    // room for every way of a row with several lone numbers: a way cut off
    // here may be the only one the tutor takes
    if (out.size() >= 256) return;
    for (std::size_t i = from; i + 2 < t.size(); ++i) {
        if (t[i].type == Tok::Open && t[i + 1].type == Tok::Num && t[i + 2].type == Tok::Close && t[i + 2].exp < 0) {
            const bool mustKeep = t[i + 1].value < 0 && i > 0 && t[i - 1].type == Tok::Op;
            if (!mustKeep) {
                Toks d = t;
                std::vector<bool> c = computed;
                d.erase(d.begin() + static_cast<long>(i + 2));
                d.erase(d.begin() + static_cast<long>(i));
                c.erase(c.begin() + static_cast<long>(i + 2));
                c.erase(c.begin() + static_cast<long>(i));
                bracketChoices(d, c, i > 0 ? i - 1 : 0, out);
            }
            bracketChoices(t, computed, i + 1, out);
            if (t[i].ch != '(') {
                // a lone number's bracket may be written round
                Toks r = t;
                r[i].ch = '(';
                r[i + 2].ch = ')';
                bracketChoices(r, computed, i + 1, out);
            }
            return;
        }
    }
    out.emplace_back(t, computed);
}

void signChoices(const Toks& t, const std::vector<bool>& computed, std::size_t from, std::vector<std::string>& out) {
    if (out.size() >= 512) return;
    for (std::size_t i = from; i < t.size(); ++i) {
        const bool bracketed =
            i > 0 && t[i - 1].type == Tok::Open && i + 1 < t.size() && t[i + 1].type == Tok::Close;
        if (t[i].type == Tok::Num && computed[i] && t[i].value < 0 && !bracketed) {
            Toks w = t;
            std::vector<bool> c = computed;
            Tok open, close;
            open.type = Tok::Open, open.ch = '(';
            close.type = Tok::Close, close.ch = ')';
            w.insert(w.begin() + static_cast<long>(i + 1), close);
            w.insert(w.begin() + static_cast<long>(i), open);
            c.insert(c.begin() + static_cast<long>(i + 1), false);
            c.insert(c.begin() + static_cast<long>(i), false);
            // bare only where a sign may stand: at the start or after an opener
            if (i == 0 || t[i - 1].type == Tok::Open) signChoices(t, computed, i + 1, out);
            signChoices(w, c, i + 3, out);
            return;
        }
    }
    const std::string s = write(t);
    if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
}

void variants(const Toks& t, const std::vector<bool>& computed, bool signedRows, std::vector<std::string>& out) {
    std::vector<std::pair<Toks, std::vector<bool>>> shapes;
    bracketChoices(t, computed, 0, shapes);
    for (const auto& [toks, c] : shapes) {
        if (signedRows) {
            signChoices(toks, c, 0, out);
        } else {
            const std::string s = write(toks);
            if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
        }
    }
}

}  // namespace

std::vector<std::string> nextRows(const Toks& above, bool signedRows, std::vector<bool>* results) {
    Toks t = above;
    std::vector<bool> computed(t.size(), false);
    bool any = false;
    // A result worked now that is not negative, alone in row A's bracket that
    // held exactly what was worked, leaves that bracket behind
    // (`{(3+4)-(2*3)}` gives `{(3+4)-6}`, `(3^2)` and `(3)^2` give `9`); a
    // negative one may keep it as its own.
    auto dropOwnBracket = [&](std::size_t i) {
        if (t[i].value < 0 || i == 0 || i + 1 >= t.size() || t[i - 1].type != Tok::Open ||
            t[i + 1].type != Tok::Close || t[i + 1].exp >= 0)
            return;
        for (std::size_t at : {i + 1, i - 1}) {
            t.erase(t.begin() + static_cast<long>(at));
            computed.erase(computed.begin() + static_cast<long>(at));
        }
    };
    // Powers first: a fuchsia exponent on a number or on a bracket round one number.
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i].colour != 'F' || t[i].exp < 0) continue;
        if (t[i].type == Tok::Num) {
            auto p = power(t[i].value, t[i].exp);
            if (!p) return {};
            t[i].value = *p;
            t[i].exp = -1;
            computed[i] = true;
            any = true;
        } else if (t[i].type == Tok::Close) {
            // The bracket holds one number, maybe inside inner brackets of
            // its own: [(a)^m]^n is a power of a power, worked as (a^n)^m.
            std::size_t inner = 0;
            while (inner + 1 < i && t[i - 1 - inner].type == Tok::Close) ++inner;
            const std::size_t n = i - 1 - inner;
            if (n < inner + 1 || t[n].type != Tok::Num || t[n].exp >= 0) continue;
            bool wrapped = true;
            for (std::size_t j = 1; j <= inner + 1; ++j) wrapped = wrapped && t[n - j].type == Tok::Open;
            if (!wrapped) continue;
            auto p = power(t[n].value, t[i].exp);
            if (!p) return {};
            t[n].value = *p;
            t[i].exp = -1;
            computed[n] = true;
            any = true;
            if (inner > 0) {
                // its exponent worked, the outer bracket holds only a power
                // whose own brackets stay round the number: it goes, whatever
                // the sign
                const std::size_t open = n - inner - 1;
                for (std::size_t at : {i, open}) {
                    t.erase(t.begin() + static_cast<long>(at));
                    computed.erase(computed.begin() + static_cast<long>(at));
                }
                i -= 2;
            }
        }
    }
    for (std::size_t i = t.size(); i-- > 0;) {
        if (!computed[i]) continue;
        // a result leaves its own bracket only: the one round it then is another's
        const std::size_t size = t.size();
        dropOwnBracket(i);
        if (t.size() != size && i > 0) --i;
    }
    {
        // Pairs and runs are worked in the same step as the powers of other groups.
        // Numbers in order, each with the operator before it.
        std::vector<std::size_t> nums;
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i].type == Tok::Num) nums.push_back(i);
        auto opBetween = [&](std::size_t a, std::size_t b) -> long {
            long op = -1;
            for (std::size_t i = a + 1; i < b; ++i)
                if (t[i].type == Tok::Op) {
                    if (op >= 0) return -1;
                    op = static_cast<long>(i);
                }
            return op;
        };
        struct Span {
            std::size_t first, last;
            mpq_class value;
            Toks opens, closes;  // brackets of lone operands taken in, outermost first
        };
        std::vector<Span> spans;
        for (std::size_t j = 0; j + 1 < nums.size();) {
            const Tok& a = t[nums[j]];
            const long op = opBetween(nums[j], nums[j + 1]);
            const char c = a.colour;
            if (!(c == 'R' || c == 'B') || op < 0 || t[nums[j + 1]].colour != c || t[op].colour != c || a.exp >= 0 ||
                t[nums[j + 1]].exp >= 0) {
                ++j;
                continue;
            }
            // a chain of this colour from j
            std::size_t k = j + 1;
            while (k + 1 < nums.size()) {
                const long o = opBetween(nums[k], nums[k + 1]);
                if (o < 0 || t[o].colour != c || t[nums[k + 1]].colour != c || t[nums[k + 1]].exp >= 0) break;
                ++k;
            }
            const std::size_t last = c == 'R' ? j + 1 : k;  // a red chain: its first pair
            mpq_class v;
            if (c == 'B') {
                // a run is summed as it is written: a group it holds whole is
                // one term, so a "-" in front of it takes all of it
                auto r = writtenValue(t, nums[j], nums[last]);
                if (!r) return {};
                v = *r;
            } else {
                // a red chain's first pair, worked by its operator
                auto r = apply(a.value, t[op].ch, t[nums[last]].value);
                if (!r) return {};
                v = *r;
            }
            spans.push_back({nums[j], nums[last], v, {}, {}});
            j = k + 1;
        }
        if (spans.empty() && !any) return {};
        // A lone number in brackets at the span's edge is an operand with its
        // brackets: the span takes them in, so that its result stands alone.
        auto matching = [&](std::size_t open) {
            int depth = 0;
            for (std::size_t i = open; i < t.size(); ++i) {
                if (t[i].type == Tok::Open) ++depth;
                if (t[i].type == Tok::Close && --depth == 0) return i;
            }
            return t.size();
        };
        for (Span& s : spans) {
            for (bool grew = true; grew;) {
                grew = false;
                if (s.first > 0 && t[s.first - 1].type == Tok::Open && matching(s.first - 1) <= s.last &&
                    t[matching(s.first - 1)].exp < 0) {
                    --s.first;
                    s.opens.insert(s.opens.begin(), t[s.first]);
                    Tok c = t[matching(s.first)];
                    c.colour = 'T';
                    s.closes.push_back(c);
                    grew = true;
                }
                if (s.last + 1 < t.size() && t[s.last + 1].type == Tok::Close && t[s.last + 1].exp < 0) {
                    // its opener inside the span
                    int depth = 0;
                    for (std::size_t i = s.last + 1; i-- > s.first;) {
                        if (t[i].type == Tok::Close) ++depth;
                        if (t[i].type == Tok::Open) {
                            if (depth == 0) {
                                ++s.last;
                                if (s.opens.empty()) {
                                    s.opens.push_back(t[i]);
                                    Tok c = t[s.last];
                                    c.colour = 'T';
                                    s.closes.push_back(c);
                                }
                                grew = true;
                                break;
                            }
                            --depth;
                        }
                    }
                }
            }
        }
        for (auto s = spans.rbegin(); s != spans.rend(); ++s) {
            // the brackets inside the span stay balanced: keep those that do not pair up inside
            Toks inner(t.begin() + static_cast<long>(s->first), t.begin() + static_cast<long>(s->last) + 1);
            Toks keptOpen, keptClose;
            int depth = 0;
            std::vector<Tok> closers, openers;
            for (const Tok& k : inner) {
                if (k.type == Tok::Open) openers.push_back(k);
                if (k.type == Tok::Close) {
                    if (!openers.empty()) openers.pop_back();
                    else closers.push_back(k);
                }
            }
            (void)depth;
            Toks repl(closers.begin(), closers.end());
            repl.insert(repl.end(), s->opens.begin(), s->opens.end());
            const std::size_t at = repl.size();
            repl.push_back(number(s->value));
            repl.insert(repl.end(), s->closes.begin(), s->closes.end());  // innermost first
            repl.insert(repl.end(), openers.begin(), openers.end());
            std::vector<bool> rc(repl.size(), false);
            rc[at] = true;
            t.erase(t.begin() + static_cast<long>(s->first), t.begin() + static_cast<long>(s->last) + 1);
            computed.erase(computed.begin() + static_cast<long>(s->first),
                           computed.begin() + static_cast<long>(s->last) + 1);
            t.insert(t.begin() + static_cast<long>(s->first), repl.begin(), repl.end());
            computed.insert(computed.begin() + static_cast<long>(s->first), rc.begin(), rc.end());
            // a bracket taken in from a lone operand is not the one that held the operation
            if (s->opens.empty()) dropOwnBracket(s->first + at);
        }
    }
    for (Tok& k : t) k.colour = 'T';
    if (results) {
        results->clear();
        for (std::size_t i = 0; i < t.size(); ++i)
            if (t[i].type == Tok::Num) results->push_back(computed[i]);
    }
    std::vector<std::string> out;
    variants(t, computed, signedRows, out);
    return out;
}

char keyLetter(char c) {
    switch (c) {
        case '{': return 'a';
        case '[': return 's';
        case '(': return 'd';
        case ')': return 'c';
        case ']': return 'x';
        case '}': return 'z';
        case '*': return 'e';
        case ':': return 'r';
        case '+': return 'q';
        case '-': return 'w';
        default: return c;
    }
}

std::string keysOf(const std::string& row, std::size_t from) {
    std::string k;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const char c = row[i];
        if (i < from) {
            if (c == '^') ++i;  // the exponent key covers its digit
            continue;
        }
        switch (c) {
            case '-':
                // a sign at the start or after an opener is typed as itself
                k += (i == 0 || row[i - 1] == '(' || row[i - 1] == '[' || row[i - 1] == '{') ? '-' : keyLetter(c);
                break;
            case '=': k += ' '; break;
            case '^':
                // the exponent key of the digit that follows: one key
                if (i + 1 < row.size()) k += exponentKey(row[++i] - '0');
                break;
            default: k += keyLetter(c);
        }
    }
    return k;
}

namespace {
// a "+" where a sign may stand is the positive number's own sign
std::string withoutPlusSigns(const std::string& row, bool signs) {
    std::string out;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const bool signPlace = i == 0 || row[i - 1] == '(' || row[i - 1] == '[' || row[i - 1] == '{';
        if (!(signs && row[i] == '+' && signPlace)) out += row[i];
    }
    return out;
}
}  // namespace

std::string bracketNamedWrongly(const std::string& typed, const std::vector<std::string>& said,
                                const std::vector<std::string>& rights, bool signs) {
    // what each bracket message asks for: a closer to type, openers to type, brackets not wanted
    struct Named {
        const char* sound;
        const char* close;
        const char* open;
        const char* without;
    };
    static const Named kNamed[] = {
        {"Fermerronde ", ")", "", ""},         {"Fermercroc ", "]", "", ""},          {"Fermeracc ", "}", "", ""},
        {"Nonfermeronde ", ")", "", ""},       {"Ouvreronde ", "", "(", ""},          {"Ouvrecrochet ", "", "[", ""},
        {"Ouvreaccolade ", "", "{", ""},       {"Ouvrecrocronde ", "", "[(", ""},     {"Ouvreaccronde ", "", "{(", ""},
        {"Ouvreacccroc ", "", "{[", ""},       {"Ouvreparenth ", "", "*", ""},        {"Nonsansron ", "", "", "("},
        {"Nonsanscroc ", "", "", "["},         {"Nonsansacc ", "", "", "{"},          {"Nonsansrondouvracc ", "", "{", "("},
        {"Nonsansrondouvrcroc ", "", "[", "("}, {"Nonsansaccouvrcroc ", "", "[", "{"}, {"Nonsansaccouvrronde ", "", "(", "{"},
        {"Nonsanscrocouvrronde ", "", "(", "["}, {"Nonsanscrocouvracc ", "", "{", "["}, {"Nonsanscrocetronde ", "", "", "[("},
        {"Nonsansaccatcroc ", "", "", "{["},   {"Nonsansaccatronde ", "", "", "{("},  {"Nonsansparenth ", "", "", "*"},
    };
    std::vector<const Named*> named;
    std::string heard;
    for (const std::string& sound : said)
        for (const Named& n : kNamed)
            if (sound == n.sound) named.push_back(&n), heard += "\"" + sound + "\" ";
    if (named.empty()) return "";
    auto isOpener = [](char c) { return c == '(' || c == '[' || c == '{'; };
    const std::string text = withoutPlusSigns(typed, signs);
    std::size_t head = text.size();
    while (head > 0 && isOpener(text[head - 1])) --head;
    const std::string typedOpeners = text.substr(head);
    std::string dueSeen;
    bool any = false;
    for (const std::string& r : rights) {
        const std::string whole = withoutPlusSigns(r, signs) + "=";
        if (whole.compare(0, head, text, 0, head) != 0) continue;
        std::size_t end = head;
        while (end < whole.size() && isOpener(whole[end])) ++end;
        const std::string openers = whole.substr(head, end - head);
        bool fits = true;
        for (char c : typedOpeners) fits = fits && openers.find(c) != std::string::npos;
        if (!fits) continue;
        any = true;
        // the openers still to type in front of this cell, else the closers due next, in order
        std::string toOpen, closers;
        for (char c : openers)
            if (typedOpeners.find(c) == std::string::npos) toOpen += c;
        for (std::size_t i = end; toOpen.empty() && i < whole.size(); ++i) {
            if (whole[i] == '^') {
                ++i;
                continue;
            }
            if (whole[i] != ')' && whole[i] != ']' && whole[i] != '}') break;
            closers += whole[i];
        }
        dueSeen += "[" + (toOpen.empty() ? closers : toOpen) + "]";
        bool right = true;
        std::size_t closeAt = 0;
        for (const Named* n : named) {
            for (const char* c = n->close; *c; ++c) right = right && closeAt < closers.size() && closers[closeAt++] == *c;
            for (const char* o = n->open; *o; ++o)
                right = right && (*o == '*' ? !toOpen.empty() : toOpen.find(*o) != std::string::npos);
            for (const char* w = n->without; *w; ++w)
                right = right && (*w == '*' ? toOpen.empty() : toOpen.find(*w) == std::string::npos);
        }
        if (right) return "";
    }
    if (!any) return "";
    return heard + "said where " + dueSeen + " is due";
}

bool beginsRightRow(const std::string& typed, const std::vector<std::string>& rights, bool signs) {
    auto unsigned_ = [&](const std::string& row) { return withoutPlusSigns(row, signs); };
    const std::string text = unsigned_(typed);
    // The openers in front of the cell in work are set in their own order
    // whatever the order of their keys: each typed once, among the openers the
    // right row has at that place.
    auto isOpener = [](char c) { return c == '(' || c == '[' || c == '{'; };
    std::size_t head = text.size();
    while (head > 0 && isOpener(text[head - 1])) --head;
    for (const std::string& r : rights) {
        const std::string whole = unsigned_(r) + "=";
        if (whole.compare(0, head, text, 0, head) != 0) continue;
        std::size_t end = head;
        while (end < whole.size() && isOpener(whole[end])) ++end;
        const std::string due = whole.substr(head, end - head);
        std::string seen;
        bool fits = true;
        for (std::size_t i = head; i < text.size() && fits; ++i) {
            fits = due.find(text[i]) != std::string::npos && seen.find(text[i]) == std::string::npos;
            seen += text[i];
        }
        if (fits) return true;
    }
    return false;
}

Named kindNamed(const std::string& sound) {
    if (sound.rfind("Noncopies", 0) == 0) return Named::Copy;
    // the bracket messages: "ronde", "crochet", "accolade", "parenthèses" in their sound keys
    for (const char* word : {"ron", "croc", "acc", "parenth"})
        if (sound.find(word) != std::string::npos) return Named::Brackets;
    return Named::None;
}

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }
bool opener(char c) { return c == '(' || c == '[' || c == '{'; }
bool closer(char c) { return c == ')' || c == ']' || c == '}'; }
bool operatorChar(char c) { return c == '+' || c == '-' || c == '*' || c == ':'; }

// The numbers of a row's text, in order: where each one's digits begin and
// end (an exponent's digit is none of them).
std::vector<std::pair<std::size_t, std::size_t>> numberRuns(const std::string& row) {
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    for (std::size_t i = 0; i < row.size();) {
        if (!digit(row[i]) || (i > 0 && row[i - 1] == '^')) {
            ++i;
            continue;
        }
        const std::size_t from = i;
        while (i < row.size() && digit(row[i])) ++i;
        runs.push_back({from, i});
    }
    return runs;
}

// Where a number's text begins: its sign with it, at the row's start or after an opener.
std::size_t withSign(const std::string& row, std::size_t at) {
    if (at > 0 && row[at - 1] == '-' && (at == 1 || opener(row[at - 2]))) return at - 1;
    return at;
}

}  // namespace

char operatorOf(char key) {
    switch (key) {
        case 'e': return '*';
        case 'r': return ':';
        case 'q': return '+';
        case 'w': return '-';
        default: return operatorChar(key) ? key : 0;
    }
}

std::optional<Counted> kindDue(const std::string& typed, char key, const std::vector<std::string>& rights,
                               const std::vector<bool>& results) {
    const char op = operatorOf(key);
    if (!op && !digit(key)) return std::nullopt;
    std::string due;
    std::optional<Counted> digitKind;
    bool kindsAgree = true;
    for (const std::string& r : rights) {
        const std::string whole = r + "=";
        if (whole.size() <= typed.size() || whole.compare(0, typed.size(), typed) != 0) continue;
        const char next = whole[typed.size()];
        if (due.find(next) == std::string::npos) due += next;
        if (!digit(next)) continue;
        const auto runs = numberRuns(r);
        if (runs.size() != results.size()) return std::nullopt;
        std::optional<Counted> kind;
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (typed.size() >= runs[i].first && typed.size() < runs[i].second)
                kind = results[i] ? Counted::Calc : Counted::Copy;
        if (!kind || (digitKind && *digitKind != *kind)) kindsAgree = false;
        digitKind = kind;
    }
    if (due.empty()) return std::nullopt;
    // an operator is due after a number or a closer, never as a sign
    const bool afterOperand = !typed.empty() && (digit(typed.back()) || closer(typed.back()));
    if (op && afterOperand && due.find_first_not_of("+-*:") == std::string::npos && due.find(op) == std::string::npos)
        return Counted::Sign;
    if (digit(key) && kindsAgree && due.find_first_not_of("0123456789") == std::string::npos &&
        due.find(key) == std::string::npos)
        return digitKind;
    return std::nullopt;
}

bool numberBegins(const std::string& typed) {
    if (typed.empty() || opener(typed.back())) return true;
    const std::size_t last = typed.size() - 1;
    // an operator, not a number's own sign (at the start or after an opener)
    return operatorChar(typed.back()) && !(last == 0 || opener(typed[last - 1]));
}

PlusFirst plusFirstDue(const std::string& typed, const std::vector<std::string>& rights, const std::vector<bool>& results) {
    if (!numberBegins(typed)) return PlusFirst::NotHere;
    bool negative = false, worked = false, other = false;
    for (const std::string& r : rights) {
        const std::string whole = r + "=";
        if (whole.size() <= typed.size() || whole.compare(0, typed.size(), typed) != 0) continue;
        if (whole[typed.size()] == '+') return PlusFirst::Written;
        std::size_t at = typed.size();
        while (at < whole.size() && opener(whole[at])) ++at;
        if (at < whole.size() && whole[at] == '+') return PlusFirst::Written;
        if (at < whole.size() && whole[at] == '-') {
            negative = true;
            continue;
        }
        // the number beginning here: worked or copied
        const auto runs = numberRuns(r);
        bool found = false;
        for (std::size_t i = 0; i < runs.size() && runs.size() == results.size(); ++i)
            if (runs[i].first == at) {
                found = true;
                (results[i] ? worked : other) = true;
            }
        if (!found) other = true;
    }
    if (negative && !worked && !other) return PlusFirst::SignError;
    if (worked && !negative && !other) return PlusFirst::Nothing;
    return PlusFirst::Unsure;
}

std::string notCountedAsDue(std::optional<Counted> due, const KindCounts& before, const KindCounts& now) {
    if (!due) return "";
    const long added = *due == Counted::Brackets ? now.brackets - before.brackets
                       : *due == Counted::Copy   ? now.copy - before.copy
                       : *due == Counted::Sign   ? now.sign - before.sign
                                                 : now.calc - before.calc;
    if (added > 0) return "";
    static const char* const names[] = {"a bracket", "a copy", "a sign", "a calculation"};
    return Tally::notCountedAs(names[static_cast<int>(*due)]);
}

std::vector<std::string> prefixesBeforeResults(const std::string& right, const std::vector<bool>& results) {
    const auto runs = numberRuns(right);
    if (runs.size() < 2 || runs.size() != results.size() || results.back()) return {};
    const std::size_t last = runs.back().first;
    if (runs.back().second != right.size() || withSign(right, last) != last || !operatorChar(right[last - 1])) return {};
    std::vector<std::string> prefixes;
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
        if (!results[i]) continue;
        const std::size_t from = withSign(right, runs[i].first);
        if (from == 0 || operatorChar(right[from - 1])) prefixes.push_back(right.substr(0, from));
    }
    return prefixes;
}

std::string lastNumber(const std::string& row) {
    const auto runs = numberRuns(row);
    if (runs.empty() || runs.back().second != row.size()) return "";
    return row.substr(runs.back().first);
}

namespace {

struct Gen {
    std::mt19937& rng;
    const TaskShape& shape;
    int numbers = 0;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    // height: how many bracket levels the text holds (0 none)
    std::string leaf(int& height) {
        ++numbers;
        height = 0;
        int v = pick(0, 9) < 7 ? pick(1, 9) : pick(0, shape.maxLeaf);
        std::string s = std::to_string(v);
        if (shape.powers && chance(20)) s += "^" + std::to_string(pick(0, 3) == 0 ? pick(0, 9) : pick(0, 3));
        else if (chance(4)) s = std::to_string(pick(100, 999));  // now and then a number as long as a cell holds
        return s;
    }
    std::string group(int depth, int& height, bool afterOp) {
        std::string inner;
        int h = 0;
        const bool lone = chance(20);
        if (lone && shape.powers && depth < 2 && chance(30)) {
            // a power of a power: (2^3)^1, to be bracketed again, [(2^3)^1]
            inner = "(" + leaf(h) + ")^" + std::to_string(pick(0, 2));
            h = 1;
        } else if (lone) {
            inner = leaf(h);
            if (shape.signs && inner[0] != '0' && inner.find('^') == std::string::npos && chance(50))
                inner = "-" + inner;
        } else {
            inner = sum(depth + 1, h);
        }
        // now and then a level left out, still in {[( order: {(2+3)*4}
        if (h > 0 && h < 2 && chance(10)) ++h;
        if (h > 2) {
            height = 99;
            return inner;
        }
        height = h + 1;
        const char open = "([{"[h], close = ")]}"[h];
        std::string s = open + inner + close;
        if (shape.powers && chance(25)) s += "^" + std::to_string(chance(20) ? pick(0, 9) : pick(0, 3));
        (void)afterOp;
        return s;
    }
    // `first`: the first factor of the line or of a bracket, where a number
    // may carry its sign bare ("-3+5", "(-3+5)"; "-2^2" at the line's start)
    std::string factor(int depth, int& height, bool first) {
        if (depth < 3 && chance(depth == 0 ? 45 : 30)) return group(depth, height, !first);
        if (shape.signs && !shape.powers && !first && depth > 0 && chance(6)) {
            // a group of one product or quotient chain inside a group of its
            // kind, (1+(2*3)*4), [2*[-8:2]+4]: worked in one step, its
            // brackets go with it; a round one's first number carries no sign
            const int kind = pick(0, 2);
            std::string s = leaf(height);
            if (kind > 0 && s[0] != '0' && chance(40)) s = "-" + s;
            for (int n = pick(1, 2); n > 0; --n) s += (chance(60) ? "*" : ":") + leaf(height);
            height = kind;
            return std::string(1, "([{"[kind]) + s + ")]}"[kind];
        }
        std::string s = leaf(height);
        if (shape.signs && !shape.powers && !first && depth > 0 && s.find('^') == std::string::npos && chance(12)) {
            // a number alone in its square or curly bracket, positive or
            // negative, often inside a group of that kind: [2+[-3]*4],
            // {12*{-7}-38}; the square one else inside a curly group
            const bool curly = chance(40);
            if (s[0] != '0' && chance(50)) s = "-" + s;
            s = (curly ? "{" : "[") + s + (curly ? "}" : "]");
            height = curly ? 2 : chance(70) ? 1 : 2;
            return s;
        }
        if (shape.signs && chance(30)) {
            if (s[0] == '0') {
                // no sign on 0
            } else if (s.find('^') != std::string::npos) {
                if (first && depth == 0 && chance(30)) s = "-" + s;  // else written (-2)^2
            } else if (first) {
                s = "-" + s;
            } else {
                s = "(-" + s + ")";
                // now and then its own bracket leaves the group round it
                // round too: (3+(-8)-36)
                height = chance(40) ? 0 : 1;
            }
        }
        return s;
    }
    // `least`: the fewest operators after the first factor; `ownRound`: the
    // first factor a negative number alone in its round bracket, "(-3)"
    std::string product(int depth, int& height, bool first, int least = 0, bool ownRound = false) {
        std::string s = ownRound ? "(-" + std::to_string(pick(1, 9)) + ")" : factor(depth, height, first);
        if (ownRound) {
            ++numbers;
            height = chance(40) ? 0 : 1;  // as in factor(): (-3)*2 inside a round group
        }
        const int n = least > 0 || chance(50) ? pick(std::max(1, least), 3) : 0;
        for (int i = 0; i < n; ++i) {
            int h = 0;
            s += chance(60) ? "*" : ":";
            s += factor(depth, h, false);
            height = std::max(height, h);
        }
        return s;
    }
    std::string sum(int depth, int& height) {
        // now and then a bracket that holds one product and nothing else,
        // [(-1)*2] or {(3)*2*4}: its closers follow straight after a pair's
        // result, with no term of a sum between; where numbers carry signs,
        // often its first number negative in its own round bracket, which
        // closes before them
        if (depth > 0 && chance(15)) return product(depth, height, true, 1, shape.signs && chance(40));
        std::string s = product(depth, height, true);
        const int n = depth == 0 && chance(15) ? pick(4, 8) : pick(depth == 0 ? 0 : 1, 3);
        for (int i = 0; i < n; ++i) {
            int h = 0;
            s += chance(50) ? "+" : "-";
            s += product(depth, h, false);
            height = std::max(height, h);
        }
        return s;
    }
};

}  // namespace

std::string randomTask(std::mt19937& rng, const TaskShape& shape) {
    for (;;) {
        Gen g{rng, shape};
        int height = 0;
        std::string s = g.sum(0, height);
        if (height > 3 || g.numbers > std::min(shape.maxNumbers, shape.cells) || g.numbers < 2) continue;
        // now and then a division that does not come out even, at once or
        // once earlier steps are worked: a line the tutor must refuse
        const bool uneven = shape.uneven && g.chance(5);
        Trace tr;
        tr.smallest = 0;
        auto v = evaluate(s, &tr);
        if (!v || tr.inexactDivision != uneven || tr.largest > shape.maxValue || (!shape.signs && tr.smallest < 0))
            continue;
        // where numbers carry signs, now and then a positive first number written "+3"
        if (shape.signs && std::isdigit(static_cast<unsigned char>(s[0])) && g.chance(4)) s.insert(0, "+");
        // a line the pupil's own reckoning can tell about: it fits, or (the
        // integer tutor's narrowing rows, a quotient that is not whole) it
        // must be refused
        const Unfit why = ownUnfit(s + "=", shape);
        if (why == Unfit::Unknown || (why != Unfit::None && !shape.stepRows && !uneven)) continue;
        if (uneven && why != Unfit::Incoherent) continue;
        return s + "=";
    }
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
const char* const kBlanks[] = {" ", "  ", "\t", " \t"};
}  // namespace

std::string spaced(std::mt19937& rng, const std::string& line) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // the places between two characters (and at both ends) that are not inside a number
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i <= line.size(); ++i)
        if (i == 0 || i == line.size() || !isDigit(line[i - 1]) || !isDigit(line[i])) places.push_back(i);
    std::vector<bool> blank(line.size() + 1, false);
    for (std::size_t at : places) blank[at] = pick(1, 4) == 1;
    blank[places[static_cast<std::size_t>(pick(1, static_cast<int>(places.size()) - 2))]] = true;  // one inside the line
    std::string out;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        if (blank[i]) out += kBlanks[pick(0, 3)];
        if (i < line.size()) out += line[i];
    }
    return out;
}

std::string blankInANumber(std::mt19937& rng, const std::string& line) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<std::size_t> inside, digits;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (!isDigit(line[i])) continue;
        digits.push_back(i);
        if (i + 1 < line.size() && isDigit(line[i + 1])) inside.push_back(i + 1);
    }
    std::string out = line;
    const std::string blank = kBlanks[pick(0, 3)];
    if (!inside.empty())
        return out.insert(inside[static_cast<std::size_t>(pick(0, static_cast<int>(inside.size()) - 1))], blank);
    // numbers of one digit only: one of them gets a second digit behind a blank
    const std::size_t at = digits[static_cast<std::size_t>(pick(0, static_cast<int>(digits.size()) - 1))];
    return out.insert(at + 1, blank + std::to_string(pick(0, 9)));
}

std::string spacedNowAndThen(std::mt19937& rng, const std::string& line, int oneIn) {
    return std::uniform_int_distribution<int>(1, oneIn)(rng) == 1 ? spaced(rng, line) : line;
}

std::string refusedLine(std::mt19937& rng, const TaskShape& shape) {
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    auto digit = [&] { return std::to_string(pick(1, 9)); };
    if (shape.powers && pick(0, 7) == 0) {
        // 0^0, which has no value: standing, or met once earlier steps are
        // worked (a bracket worth 0 raised to 0)
        const int a = pick(1, 9), b = pick(1, 9);
        const std::string d = digit(), sum = std::to_string(a + b);
        switch (pick(0, 7)) {
            case 0: return "0^0=";
            case 1: return "0^0+" + d + "=";
            case 2: return d + "+0^0=";
            case 3: return "(" + d + "-" + d + ")^0+" + digit() + "=";
            case 4: return "[0]^0+" + d + "=";
            case 5: return "0^0:" + d + "=";
            case 6: return "(-0)^0+" + d + "=";
            default:
                return "{" + sum + "-[" + std::to_string(a) + "+" + std::to_string(b) + "]}^0*" + d + "=";
        }
    }
    // characters no task line holds ("^" the last, which the power tutor's lines hold)
    static const char stray[] = {'/', '.', ',', '#', 'x', '^'};
    auto strayOne = [&] { return stray[pick(0, shape.powers ? 4 : 5)]; };
    switch (pick(0, shape.signs ? 6 : 8)) {
        case 0: {  // a number more than the cells hold, now and then with a stray character too
            std::string s = std::to_string(pick(1, 9));
            for (int i = 1; i <= shape.cells; ++i) s += std::string(1, "+*"[pick(0, 1)]) + std::to_string(pick(0, 1));
            if (pick(0, 2) == 0) s.insert(static_cast<std::size_t>(pick(1, static_cast<int>(s.size()))), 1, strayOne());
            return s + "=";
        }
        case 1: return std::to_string(pick(1, 9)) + ":0+" + std::to_string(pick(1, 9)) + "=";
        case 2: return std::string(pick(0, 1) ? "abc" : "x+y") + "=";
        case 3: {  // brackets out of {[( order, in two cells or in one
            const std::string a = std::to_string(pick(1, 9)), b = std::to_string(pick(1, 9)), c = std::to_string(pick(1, 9));
            switch (pick(0, 2)) {
                case 0: return "(" + a + "+[" + b + "*" + c + "])-1=";
                case 1: return "[" + a + "*{" + b + "-" + c + "}]+" + a + "=";
                default: return "([" + a + "+" + b + ")]*" + c + "=";
            }
        }
        case 4: return digit() + "/" + digit() + "+" + digit() + "/" + digit() + "=";  // fractions
        case 5: {  // a line that works, with a character no task line holds put in, or a blank inside a number
            std::string s = randomTask(rng, shape);
            if (pick(0, 3) == 0) return blankInANumber(rng, s);
            s.insert(static_cast<std::size_t>(pick(1, static_cast<int>(s.size()) - 1)), 1, strayOne());
            return s;
        }
        case 6: {  // a quotient that is not whole, at once or once a step is worked
            const int d = pick(2, 9), q = pick(1, 9), r = pick(1, d - 1), n = q * d + r;
            const std::string sign = shape.signs && pick(0, 1) ? "-" : "";
            switch (pick(0, 2)) {
                case 0: return sign.empty() ? std::to_string(n) + ":" + std::to_string(d) + "="
                                            : "(-" + std::to_string(n) + "):" + std::to_string(d) + "=";
                case 1: {
                    const int a = pick(1, n);
                    return "(" + std::to_string(a) + "+" + std::to_string(n - a) + "):" + std::to_string(d) + "=";
                }
                default:
                    return std::to_string(d * 10) + "-" + std::to_string(n) + ":" +
                           (sign.empty() ? std::to_string(d) : "(-" + std::to_string(d) + ")") + "=";
            }
        }
        case 7: return "+" + digit() + "+" + digit() + "=";  // a sign first
        default: return "-" + digit() + "+" + digit() + "=";
    }
}

}  // namespace soak
