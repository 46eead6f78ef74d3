/*
 * Wraps the logic of the algebra tutors, each on a headless window, behind the one Driven
 * interface, and lists them as the entries of tutorKinds(). A caller builds a tutor with an
 * entry's make() or twin(), calls start() with the task's text, then acts through key(), click()
 * and answer() and reads the result back from the tutor's own rows, display and counters. tokensOf
 * and labelsOf turn a row into what the pupil sees; the exponent function passed in is what lets
 * them serve cells with powers and cells without. IntegerDriven alone keeps state of its own, the
 * row in work, refreshed after the calls that may move it; the others read row A and work in row
 * B.
 */
#include "Tutors.h"

#include "algebra/integers/InstantWindow.h"
#include "algebra/signed/ImmediateWindow.h"
#include "algebra/signed/SignedCases.h"
#include "algebra/powers/PowerWindow.h"
#include "algebra/common/TaskParser.h"
#include "app/Context.h"

namespace soak {
namespace {

// Teal leaves the switch by break and shares the final return, so the function also ends with a
// value for a number outside the enum.
char colourOf(nb::alg::Colour c) {
    switch (c) {
        case nb::alg::Colour::Red: return 'R';
        case nb::alg::Colour::Blue: return 'B';
        case nb::alg::Colour::Teal: break;
    }
    return 'T';
}
// Only red, blue and fuchsia are told apart; whatever other colour the power tutor gives a label
// counts as 'T', as an unmarked one does.
char colourOf(nb::alg::powers::Colour c) {
    using C = nb::alg::powers::Colour;
    switch (c) {
        case C::Red: return 'R';
        case C::Blue: return 'B';
        case C::Fuchsia: return 'F';
        default: break;
    }
    return 'T';
}

// Serves operators as well as brackets; the colour and exponent keep Tok's defaults until the
// caller sets them.
Tok bracket(Tok::Type type, char ch) {
    Tok k;
    k.type = type;
    k.ch = ch;
    return k;
}

// The tokens of a row of either model, with their colours: per cell its
// openers, its number (and exponent), its closers (and theirs), its operator.
template <class Row, class ExpOf>
std::optional<Toks> tokensOf(const Row& row, int width, ExpOf expOf) {
    using nb::alg::Kind;
    // Nothing comes back as soon as one cell can't be read, never a part of the row: the pupil
    // would otherwise work from a shortened expression.
    Toks t;
    for (int k = 1; k <= width; ++k) {
        const auto& c = row.cell(k);
        // Openers run from curly to round and closers from round to curly, so a cell with all
        // three kinds reads {[(5)]} and the tokens nest properly.
        for (Kind kind : {nb::alg::Curly, nb::alg::Square, nb::alg::Round})
            if (c.opens(kind)) t.push_back(bracket(Tok::Open, nb::alg::openChar(kind)));
        if (!c.number.empty()) {
            // A cell's text must give exactly one number token; a text that parses to several, or
            // to something else, fails the whole row.
            auto n = parse(c.number.text);
            if (!n || n->size() != 1 || (*n)[0].type != Tok::Num) return std::nullopt;
            Tok num = (*n)[0];
            num.colour = colourOf(c.number.colour);
            // The kind -1 asks for the exponent of the number itself; the closers below pass their
            // own kind. An exponent of -1 in the answer means there is none.
            const auto [exp, expColour] = expOf(c, -1);
            num.exp = exp;
            // A number and its exponent become one token with one colour, so a fuchsia exponent
            // wins: a teal 2 with a fuchsia 3 gives the number 2, exp 3, colour 'F'.
            if (expColour == 'F') num.colour = 'F';
            t.push_back(num);
        }
        for (Kind kind : {nb::alg::Round, nb::alg::Square, nb::alg::Curly})
            if (c.closes(kind)) {
                Tok close = bracket(Tok::Close, nb::alg::closeChar(kind));
                const auto [exp, expColour] = expOf(c, kind);
                close.exp = exp;
                // A bracket's power is worked when its number is fuchsia with
                // it: a fuchsia exponent over a teal number is one the marker
                // left from an earlier pass, and the step copies it.
                close.colour = expColour == 'F' && colourOf(c.number.colour) == 'F' ? 'F' : 'T';
                t.push_back(close);
            }
        // The "=" that ends a row is no operator to work on, so it gives no token; labelsOf does
        // list it, as it shows in the window.
        if (!c.op.empty() && c.op.text != "=") {
            if (c.op.text.size() != 1) return std::nullopt;
            Tok op = bracket(Tok::Op, c.op.text[0]);
            op.colour = colourOf(c.op.colour);
            t.push_back(op);
        }
    }
    // A row without tokens counts as no row at all, so a caller that gets a value can rely on at
    // least one token.
    if (t.empty()) return std::nullopt;
    return t;
}

// Row A's labels as they show, left to right: per cell its openers, its
// number and exponent, its closers and theirs, its operator.
template <class Row, class ExpLabel>
Seen labelsOf(const Row& row, int width, ExpLabel expLabel) {
    using nb::alg::Kind;
    Seen s;
    // Empty labels are left out, so positions in the result count the labels that show, not cells.
    // The two flags tell a number's box from a plain label and a raised exponent from the rest.
    auto add = [&](const auto& l, bool box, bool raised) {
        if (!l.empty()) s.push_back({l.text, colourOf(l.colour), box, raised});
    };
    for (int k = 1; k <= width; ++k) {
        const auto& c = row.cell(k);
        for (Kind kind : {nb::alg::Curly, nb::alg::Square, nb::alg::Round}) add(c.open[kind], false, false);
        add(c.number, true, false);
        // A null pointer means the cell model has no exponents; a model that has them may return
        // an empty label, which add skips.
        if (const auto* e = expLabel(c, -1)) add(*e, false, true);
        for (Kind kind : {nb::alg::Round, nb::alg::Square, nb::alg::Curly}) {
            add(c.close[kind], false, false);
            if (!c.close[kind].empty())
                if (const auto* e = expLabel(c, kind)) add(*e, false, true);
        }
        add(c.op, false, false);
    }
    return s;
}
// The cast gives the lambda a label pointer as its return type; with a bare nullptr the "const
// auto*" in labelsOf would not compile.
auto noExponentLabel = [](const auto&, int) { return static_cast<const nb::alg::Label*>(nullptr); };

// What every tutor on the shared lesson flow reads the same way.
template <class Base>
class OnFlow : public Driven {
public:
    long errors() override {
        const auto& f = flow();
        return f.ErrBrackets + f.ErrCopy + f.ErrSign + f.ErrCalc + f.TotErrAll + f.TotErrBrackets + f.TotErrCopy +
               f.TotErrSign + f.TotErrCalc;
    }
    // Each kind adds its Err counter and its TotErr counter: ErrCopy 2 and TotErrCopy 3 give 5.
    // The order is brackets, copy, sign, calculation, the same as in shownOf.
    Kinds errorKinds() override {
        const auto& f = flow();
        return {f.ErrBrackets + f.TotErrBrackets, f.ErrCopy + f.TotErrCopy, f.ErrSign + f.TotErrSign,
                f.ErrCalc + f.TotErrCalc};
    }
    int done() override { return flow().ExprDone; }
    bool ended() override { return flow().taskEnded; }

protected:
    virtual nb::alg::TaskFlow& flow() = 0;
};

// The counters' labels of a tutor's display: the integer tutor's names them
// without the "F" the others' have.
Driven::Shown shownOf(const nb::alg::integers::Display& d) {
    // Filled by position, so the order here must match the fields of ShownCounters. For the
    // integer display this plain function is preferred to the template below, whose names that
    // display lacks.
    return {d.NmErrPar, d.NmErrCop, d.NmErrSgn, d.NmErrClc, d.NmErrTot, d.EsprSvolte, d.Label7};
}
template <class D>
Driven::Shown shownOf(const D& d) {
    return {d.FNmErrPar, d.FNmErrCop, d.FNmErrSgn, d.FNmErrClc, d.FNmErrTot, d.FEsprSvolte, d.Label7};
}

// Exponent -1 means none, and 'T' keeps tokensOf from turning a number or a closer fuchsia.
auto noExponent = [](const auto&, int) { return std::pair<int, char>{-1, 'T'}; };

// The integer tutor works down the rows A to I, so the row to type into and the row to read from
// both move; work_ holds the first, and the row before it is the second.
class IntegerDriven : public OnFlow<IntegerDriven> {
public:
    explicit IntegerDriven(bool twin) {
        w_.tutor = &t_;
        t_.loadingTwin = twin;
        t_.formCreate();
    }
    // follow() reads the focus, so it comes last, once processMessages has run what the tutor left
    // waiting. Without it work_ would still name the row of the task before.
    void start(const std::string& memo) override {
        w_.memo = memo;
        t_.loadLesson();
        t_.answer();
        w_.processMessages();
        follow();
    }
    void answer() override {
        t_.answer();
        w_.processMessages();
        follow();
    }
    void clearAll() override {
        t_.clearAll();
        w_.processMessages();
        follow();
    }
    void key(const std::string& k) override {
        // a key into another row leaves the row in work where it is
        const bool inWork = w_.focus.first == work_;
        w_.type(k);
        w_.processMessages();
        if (inWork) follow();
    }
    std::optional<Toks> above() override {
        // Row C is read while D is in work. follow() keeps work_ at B or later, so the test only
        // guards against asking for a row before A.
        const char r = stepRow();
        if (r <= 'A') return std::nullopt;
        return tokensOf(t_.row(r - 1), t_.row(r - 1).width(), noExponent);
    }
    Seen labelsAbove() override {
        const char r = stepRow();
        if (r <= 'A') return {};
        return labelsOf(t_.row(r - 1), t_.row(r - 1).width(), noExponentLabel);
    }
    std::optional<std::string> worksheetLine(int i) override { return t_.worksheet.line(i); }
    std::string stepRowText() override { return nb::alg::rowToString(t_.row(stepRow())); }
    std::pair<char, int> focus() override { return w_.focus; }
    // Sets the focus without looking at visible(k), so the caller has to ask that first. work_
    // stays as it is, here and in clickBack.
    void click(int k) override { w_.focus = {stepRow(), k}; }
    void clickBack(std::pair<char, int> cell) override { w_.focus = cell; }
    int width() override { return t_.row(stepRow()).width(); }
    bool visible(int k) override { return t_.row(stepRow()).cell(k).visible; }
    const std::vector<std::string>& spoken() override { return w_.spoken; }
    bool signedRows() override { return false; }
    int steps() override { return stepRow(); }
    std::string rowsText() override {
        std::string s;
        // The bar after each row keeps the same text in two different rows from reading alike, so
        // a key that lands in the wrong row shows.
        for (char r = 'A'; r <= 'I'; ++r) s += nb::alg::rowToString(t_.row(r)) + "|";
        return s;
    }
    std::vector<char> otherRows() override {
        std::vector<char> rows;
        for (char r = 'A'; r <= 'I'; ++r)
            if (r != stepRow() && r <= stepRow() + 1) rows.push_back(r);
        return rows;
    }
    int widthOf(char r) override { return t_.row(r).width(); }
    bool visibleAt(char r, int k) override { return t_.row(r).cell(k).visible; }
    bool cellHolds(char r, int k) override { return !t_.row(r).cell(k).number.empty(); }
    Shown shown() override { return shownOf(t_.display); }

private:
    // The row the pupil types into: where the tutor put the focus, row B at
    // the least; a click into another row does not move it.
    char stepRow() { return work_; }
    // At the start or after a click the focus may be in row A, which holds the task and is not
    // typed into as a step; the maximum then gives B.
    void follow() { work_ = std::max('B', w_.focus.first); }
    char work_ = 'B';
    nb::alg::TaskFlow& flow() override { return t_; }
    nb::alg::integers::headless::InstantWindow w_;
    nb::app::Flags flags_;
    // Declared after w_ and flags_ because it is built from them: members are made in the order of
    // declaration and destroyed in reverse. w_ in turn points back to t_, so an object must stay
    // where it was built, as make_unique sees to.
    nb::alg::integers::IntegerTutor t_{w_, flags_};
};

// Both grids of the signed tutor run through this class. The step is typed into row B and read
// from row A at every step, so no row in work needs following and no messages are run after a
// call.
class SignedDriven : public OnFlow<SignedDriven> {
public:
    SignedDriven(nb::alg::sgn::Grid grid, bool twin) {
        w_.tutor = &t_;
        t_.loadingTwin = twin;
        t_.formCreate();
        // Set after formCreate, so the grid asked for replaces whatever formCreate left there.
        t_.grid = grid;
    }
    void start(const std::string& memo) override {
        w_.memo = memo;
        t_.loadLesson();
        t_.answer();
    }
    void answer() override { t_.answer(); }
    void clearAll() override { t_.clearAll(); }
    void key(const std::string& k) override { w_.type(k); }
    std::optional<Toks> above() override { return tokensOf(t_.row('A'), t_.row('A').width(), noExponent); }
    Seen labelsAbove() override { return labelsOf(t_.row('A'), t_.row('A').width(), noExponentLabel); }
    std::optional<std::string> worksheetLine(int i) override { return t_.worksheet.line(i); }
    std::string stepRowText() override { return nb::alg::rowToString(t_.row('B')); }
    std::pair<char, int> focus() override { return w_.focus; }
    void click(int k) override { w_.focus = {'B', k}; }
    void clickBack(std::pair<char, int> cell) override { w_.focus = cell; }
    int width() override { return t_.row('B').width(); }
    bool visible(int k) override { return t_.row('B').cell(k).visible; }
    const std::vector<std::string>& spoken() override { return w_.spoken; }
    bool signedRows() override { return !t_.positive(); }
    int steps() override { return t_.StepLine; }
    std::string rowsText() override { return nb::alg::rowToString(t_.row('A')) + "|" + nb::alg::rowToString(t_.row('B')); }
    std::vector<char> otherRows() override { return {'A'}; }
    int widthOf(char r) override { return t_.row(r).width(); }
    bool visibleAt(char r, int k) override { return t_.row(r).cell(k).visible; }
    bool cellHolds(char r, int k) override { return !t_.row(r).cell(k).number.empty(); }
    Shown shown() override { return shownOf(t_.display); }

private:
    nb::alg::TaskFlow& flow() override { return t_; }
    nb::alg::sgn::headless::ImmediateWindow w_;
    nb::app::Flags flags_;
    nb::alg::sgn::SignedTutor t_{w_, flags_};
};

// The fixture holds window and tutor together, so the constructor has only the twin flag to set
// before start() loads the task.
class PowerDriven : public OnFlow<PowerDriven> {
public:
    explicit PowerDriven(bool twin) { f_.tutor.loadingTwin = twin; }
    void start(const std::string& memo) override {
        f_.window.memo = memo;
        f_.tutor.loadLesson();
        f_.tutor.answer();
    }
    void answer() override { f_.tutor.answer(); }
    void clearAll() override { f_.tutor.clearAll(); }
    // soak:: is needed here: inside the class the plain name shown would find the member that
    // reads the counters.
    void key(const std::string& k) override { f_.window.type(isExponentKey(k[0]) ? soak::shown(k[0]) : k); }
    std::optional<Toks> above() override {
        using namespace nb::alg::powers;
        return tokensOf(f_.tutor.row('A'), kWidth, [](const Cell& c, int kind) {
            const Label& e = kind < 0 ? c.exp[ExpNumber] : c.exp[expOf(static_cast<nb::alg::Kind>(kind))];
            // Only a single digit counts as an exponent. A label "3" in fuchsia gives 3 and 'F';
            // an empty one or "12" gives -1 and 'T', its colour dropped with it.
            if (e.empty() || e.text.size() != 1 || e.text[0] < '0' || e.text[0] > '9')
                return std::pair<int, char>{-1, 'T'};
            return std::pair<int, char>{e.text[0] - '0', colourOf(e.colour)};
        });
    }
    Seen labelsAbove() override {
        using namespace nb::alg::powers;
        // Returns the label where it lies in the row, never null, empty or not. Unlike above(), it
        // passes on an exponent of more than one character, since this is what shows and not what
        // can be worked.
        return labelsOf(f_.tutor.row('A'), kWidth, [](const Cell& c, int kind) {
            return &(kind < 0 ? c.exp[ExpNumber] : c.exp[expOf(static_cast<nb::alg::Kind>(kind))]);
        });
    }
    std::optional<std::string> worksheetLine(int i) override { return f_.tutor.worksheet.line(i); }
    std::string stepRowText() override { return nb::alg::powers::rowToString(f_.tutor.row('B')); }
    std::pair<char, int> focus() override { return f_.window.focus; }
    void click(int k) override { f_.window.focus = {'B', k}; }
    void clickBack(std::pair<char, int> cell) override { f_.window.focus = cell; }
    int width() override { return nb::alg::powers::kWidth; }
    bool visible(int k) override { return f_.tutor.row('B').cell(k).visible; }
    const std::vector<std::string>& spoken() override { return f_.window.spoken; }
    bool signedRows() override { return true; }
    int steps() override { return f_.tutor.StepLine; }
    std::string rowsText() override {
        using nb::alg::powers::rowToString;
        return rowToString(f_.tutor.row('A')) + "|" + rowToString(f_.tutor.row('B'));
    }
    std::vector<char> otherRows() override { return {'A'}; }
    int widthOf(char) override { return nb::alg::powers::kWidth; }
    bool visibleAt(char r, int k) override { return f_.tutor.row(r).cell(k).visible; }
    bool cellHolds(char r, int k) override { return !f_.tutor.row(r).cell(k).number.empty(); }
    Shown shown() override { return shownOf(f_.tutor.display); }

private:
    nb::alg::TaskFlow& flow() override { return f_.tutor; }
    nb::alg::powers::headless::PowerFixture f_;
};

}  // namespace

const std::vector<TutorKind>& tutorKinds() {
    // Built on the first call and kept for the whole run, so references to its entries stay valid.
    // make and twin build a new tutor at each call, and no two share state.
    static const std::vector<TutorKind> kinds = [] {
        using nb::alg::sgn::Grid;
        // The values follow the order of the fields in TutorKind, and those left out take its
        // defaults: the signed entry stops after make and so refuses with the default words. The
        // powers entry spells out "Fin ", the default, only to reach the field after it, where
        // nullptr means no separate heading for the totals.
        std::vector<TutorKind> k = {
        {"integer", {false, false, 14, 999, 20, 14, true, 0, 999, true}, [] { return std::make_unique<IntegerDriven>(false); },
         "Attexpreserrlong ", "Attdefpascoher ", "Nonchargenomposit "},
        {"positive", {false, false, 14, 999, 20, 14, true, 0, 999},
         [] { return std::make_unique<SignedDriven>(Grid::Positive, false); }, "Attexpreserrlong ",
         "Attdefpascoher ", "Nonchargenomposit "},
        {"signed", {true, false, 12, 999, 20, 12, true, -999, 9999},
         [] { return std::make_unique<SignedDriven>(Grid::Signed, false); }},
        // the power tutor's cells hold seven characters, a sign included; it
        // answers a line it cannot work with "Non "
        {"powers", {true, true, 12, 999, 12, 12, true, -999999, 9999999},
         [] { return std::make_unique<PowerDriven>(false); }, "Attexpreserrlong ", "Non ", "Non ", "Fin ", nullptr},
        };
        // the integer tutor and the positive grid mark by one rule, the signed grid and the power tutor each by its own
        k[2].rule = Rule::Signed;
        // Rules and twins are set by position, so an entry added or moved above must have its
        // index changed here too. Entries 0 and 1 keep the default, Rule::Integer.
        k[3].rule = Rule::Powers;
        // Each twin must build the same class with the same grid as the entry's make, with only
        // the flag turned to true; otherwise the two would differ in more than how they load a
        // line.
        k[0].twin = [] { return std::make_unique<IntegerDriven>(true); };
        k[1].twin = [] { return std::make_unique<SignedDriven>(Grid::Positive, true); };
        k[2].twin = [] { return std::make_unique<SignedDriven>(Grid::Signed, true); };
        k[3].twin = [] { return std::make_unique<PowerDriven>(true); };
        return k;
    }();
    return kinds;
}

}  // namespace soak
