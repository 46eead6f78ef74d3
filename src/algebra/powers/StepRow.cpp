#include "algebra/powers/StepRow.h"

#include "algebra/common/ValueCheck.h"
#include "algebra/powers/EndOfStep.h"
#include "algebra/powers/PowerTutor.h"

namespace nb::alg::powers {

namespace {

constexpr std::array<Kind, 3> kOuterFirst{Curly, Square, Round};
constexpr std::array<Kind, 3> kInnerFirst{Round, Square, Curly};

bool isDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

// What to say when brackets the step needs are missing in front of the number.
const char* openMessage(bool curly, bool square, bool round) {
    if (curly && (square || !round)) return curly && square ? "Apri graffa e quadra " : "Apri graffa ";
    if (curly) return "Apri graffa etonda ";
    if (square) return round ? "Apriquadra etonda " : "Apriquadra ";
    return "Apritonda ";
}
const char* withoutMessage(Kind k) {
    return k == Round ? "No, senzatonda " : k == Square ? "No, senzaquadra " : "No, senza graffa ";
}
const char* closeMessage(Kind k) {
    return k == Round ? "Chiuditonda " : k == Square ? "Chiudiquadra " : "Chiudi graffa ";
}

// The next part of the item the row-B cell still lacks after its number.
struct Next {
    enum What { Number, Exponent, Closer, Operator, Done } what = Done;
    Exp exp = ExpNumber;
    Kind kind = Round;
};
// `b` is the row-B cell of the item's column (openers, number and its
// exponent), `end` the one of its last column (closers, their exponents and
// the operator): row B keeps row A's columns.
Next nextAfterOpeners(const Cell& b, const Cell& end, const Cell& w) {
    if (b.number.text != w.number.text) return {Next::Number};
    if (!w.exp[ExpNumber].empty() && b.exp[ExpNumber].empty()) return {Next::Exponent, ExpNumber};
    for (Kind k : kInnerFirst) {
        if (!w.closes(k)) continue;
        if (!end.closes(k)) return {Next::Closer, ExpNumber, k};
        const Exp e = expOf(k);
        if (!w.exp[e].empty() && end.exp[e].empty()) return {Next::Exponent, e, k};
    }
    if (end.op.empty()) return {Next::Operator};
    return {};
}

}  // namespace

const StepItem* StepRow::itemAt(int k) {
    if (!planned_) {
        plan_ = planStep(t_.row('A'));
        planned_ = true;
    }
    if (!plan_) return nullptr;
    for (const StepItem& it : *plan_)
        if (it.column == k) return &it;
    return nullptr;
}

void StepRow::refuse(char32_t& key, const char* message, ErrorKind kind) {
    key = 0;
    t_.report().refuse(message, kind);
}

void StepRow::moveOn(const StepItem& it) {
    t_.SourceColumn = it.lastColumn;
    t_.display.FLabFatto = std::to_string(it.lastColumn);
}

void StepRow::key(int k, char32_t& key, DigitKey digit) {
    Row& b = t_.row('B');
    Cell& c = b.cell(k);
    const KeyMap& keys = t_.keys();
    if (t_.taskEnded) {
        key = 0;  // the task is over until "Efface tous"
        return;
    }
    const StepItem* it = itemAt(k);
    if (digit.role == DigitKey::Digit) key = digit.ch();
    if (key == U'\b') {
        backspace(k, key);
        t_.openB = scanRowBrackets(b);
        return;
    }
    if (!it) {
        // A column the step leaves empty, or a row without a step.
        key = 0;
        return;
    }
    moveOn(*it);
    const Cell& w = it->want;

    // The brackets in front of the number.
    bool opener = false;
    for (Kind kind : kOuterFirst) {
        const Sym s = kind == Curly ? Sym::OpenCurly : kind == Square ? Sym::OpenSquare : Sym::OpenRound;
        if (!keys.means(s, key)) continue;
        opener = true;
        if (!c.number.empty()) {
            refuse(key, "Parentesi errate ", ErrorKind::Brackets);
        } else if (!w.opens(kind)) {
            refuse(key, withoutMessage(kind), ErrorKind::Brackets);
        } else if (c.opens(kind)) {
            key = 0;  // already there
        } else {
            bool outerMissing = false;
            for (Kind o : kOuterFirst) {
                if (o == kind) break;
                if (w.opens(o) && !c.opens(o)) outerMissing = true;
            }
            if (outerMissing)
                refuse(key, openMessage(w.opens(Curly) && !c.opens(Curly), w.opens(Square) && !c.opens(Square), false),
                       ErrorKind::Brackets);
            else {
                c.open[kind].text = std::string(1, alg::openChar(kind));
                key = 0;
            }
        }
        break;
    }
    if (opener) {
        t_.openB = scanRowBrackets(b);
        return;
    }

    const bool missingCurly = w.opens(Curly) && !c.opens(Curly);
    const bool missingSquare = w.opens(Square) && !c.opens(Square);
    const bool missingRound = w.opens(Round) && !c.opens(Round);
    Cell& end = b.cell(it->lastColumn);
    const Next next = nextAfterOpeners(c, end, w);
    const bool signKey = keys.means(Sym::Minus, key) || keys.means(Sym::Plus, key);

    // A digit or a sign of the number.
    if ((isDigit(key) || signKey) && next.what == Next::Number && digit.role != DigitKey::Exponent) {
        if (missingCurly || missingSquare || missingRound) {
            refuse(key, openMessage(missingCurly, missingSquare, missingRound), ErrorKind::Brackets);
        } else if (signKey) {
            key = keys.means(Sym::Minus, key) ? U'-' : U'+';
        }
        if (key != 0 && c.number.empty() && it->zeroToZero) {
            // 0 to the power 0 is said to be undefined; the box then expects 1.
            t_.FeedbackKey = kKeyIncoherent;
            t_.sayFeedback(t_.FeedbackKey);
        }
        t_.openB = scanRowBrackets(b);
        return;
    }
    if (digit.role == DigitKey::Exponent) {
        const std::string d(1, static_cast<char>('0' + digit.value));
        if (next.what == Next::Exponent && w.exp[next.exp].text == d) {
            (next.exp == ExpNumber ? c : end).exp[next.exp].text = d;
            key = 0;
        } else {
            refuse(key, kKeyCopy, ErrorKind::Copy);
        }
        t_.openB = scanRowBrackets(b);
        return;
    }
    // Closing brackets after the number.
    for (Kind kind : kInnerFirst) {
        const Sym s = kind == Round ? Sym::CloseRound : kind == Square ? Sym::CloseSquare : Sym::CloseCurly;
        if (!keys.means(s, key)) continue;
        if (next.what == Next::Closer && next.kind == kind) {
            const char closer = alg::closeChar(kind);
            // A square or curly bracket that row A closes after a run's last
            // column is closed there by the closing-bracket check.
            if (kind != Round && it->lastColumn > it->column)
                CheckClosingBracket(t_.row('A'), b, t_.openB, it->lastColumn, closer, t_.report());
            end.close[kind].text = std::string(1, closer);
            key = 0;
        } else if (next.what == Next::Number) {
            refuse(key, kKeyCopy, it->computed ? ErrorKind::Calc : ErrorKind::Copy);
        } else if (next.what == Next::Exponent) {
            refuse(key, kKeyCopy, ErrorKind::Copy);
        } else if (next.what == Next::Closer) {
            refuse(key, closeMessage(next.kind), ErrorKind::Brackets);
        } else {
            refuse(key, "Parentesi errate ", ErrorKind::Brackets);
        }
        t_.openB = scanRowBrackets(b);
        return;
    }
    // Operators and "=".
    char32_t op = key;
    if (keys.isLetter(Sym::Divide, key) || key == U'/') op = U':';
    else if (keys.isLetter(Sym::Times, key)) op = U'*';
    else if (keys.isLetter(Sym::Minus, key)) op = U'-';
    else if (keys.isLetter(Sym::Plus, key)) op = U'+';
    else if (keys.isLetter(Sym::Equals, key)) op = U'=';
    if (op == U'+' || op == U'-' || op == U'*' || op == U':' || op == U'=') {
        if (c.number.empty() && op == U'=') {
            key = 0;  // "=" in an empty cell does nothing
        } else if (next.what == Next::Number) {
            key = 0;  // the number is not complete: the value checker speaks
        } else if (next.what == Next::Exponent) {
            refuse(key, kKeyCopy, ErrorKind::Copy);
        } else if (next.what == Next::Closer) {
            refuse(key, closeMessage(next.kind), ErrorKind::Brackets);
        } else if (next.what == Next::Operator && w.op.text != std::string(1, static_cast<char>(op))) {
            refuse(key, "Non ", ErrorKind::Sign);
        } else if (next.what == Next::Operator && op == U'=') {
            equals(k, *it, key);
            return;
        } else if (next.what == Next::Operator) {
            end.op.text = std::string(1, static_cast<char>(op));
            key = 0;
            t_.writeRowToWorksheet('B');
            for (const StepItem& n : *plan_)
                if (n.column > k) {
                    t_.window().focusCell('B', n.column);
                    break;
                }
        } else {
            key = 0;
        }
        t_.openB = scanRowBrackets(b);
        return;
    }
    if (key == U' ') {
        for (const StepItem& n : *plan_)
            if (n.column > k && !end.op.empty()) {
                t_.window().focusCell('B', n.column);
                break;
            }
    }
    key = 0;  // any other key
    t_.openB = scanRowBrackets(b);
}

void StepRow::equals(int k, const StepItem& it, char32_t& key) {
    key = 0;
    Row& b = t_.row('B');
    if (t_.openB.any()) {
        t_.report().refuse("Parentesi errate ", ErrorKind::Brackets);
        return;
    }
    if (isFinal(*plan_)) {
        finalResult(it);
        return;
    }
    if (CheckCopiedExponents(t_.row('A'), b, it.lastColumn, t_.report())) t_.relayStep();
}

void StepRow::finalResult(const StepItem& it) {
    t_.writeRowToWorksheet('B');
    const std::string& n = it.want.number.text;
    t_.FeedbackKey = "Resultats ";
    t_.sayFeedback(t_.FeedbackKey);
    if (!n.empty() && n[0] == '-') {
        t_.FeedbackKey = "moins ";
        t_.sayFeedback(t_.FeedbackKey);
        t_.window().readAloud(n.substr(1));
    } else {
        t_.window().readAloud(n);
    }
    t_.FeedbackKey.clear();
    planned_ = false;
    t_.finishExpression();
}

void StepRow::backspace(int k, char32_t& key) {
    Row& b = t_.row('B');
    Cell& c = b.cell(k);
    const StepItem* it = itemAt(k);
    Cell& end = b.cell(it ? it->lastColumn : k);
    // The last written part goes first: operator, closers with their exponents, the number's exponent.
    if (!end.op.empty()) {
        end.op.text.clear();
        key = 0;
        return;
    }
    for (Kind kind : {Curly, Square, Round}) {
        if (!end.exp[expOf(kind)].empty()) {
            end.exp[expOf(kind)].text.clear();
            key = 0;
            return;
        }
        if (end.closes(kind)) {
            end.close[kind].text.clear();
            key = 0;
            return;
        }
    }
    if (!c.exp[ExpNumber].empty()) {
        c.exp[ExpNumber].text.clear();
        key = 0;
        return;
    }
    if (!c.number.empty()) return;  // the box takes a character away
    for (Kind kind : kInnerFirst)
        if (c.opens(kind)) {
            c.open[kind].text.clear();
            return;
        }
    // Back to the item before, whose operator goes.
    if (!plan_) return;
    for (auto p = plan_->rbegin(); p != plan_->rend(); ++p)
        if (p->column < k) {
            b.cell(p->lastColumn).op.text.clear();
            t_.window().focusCell('B', p->column);
            return;
        }
}

void StepRow::change(int k) {
    if (t_.Relaying) return;
    Row& b = t_.row('B');
    Cell& c = b.cell(k);
    const StepItem* it = itemAt(k);
    if (!it || c.number.empty()) return;
    switch (judgeTyped(c.number.text, it->want.number.text)) {
        case Typed::Pending:
        case Typed::Right:
            return;
        case Typed::Wrong:
        case Typed::TooLong:
            break;
    }
    if (it->computed) t_.report().refuse("Non ", ErrorKind::Calc);
    else t_.report().refuse(kKeyCopy, ErrorKind::Copy);
    t_.window().sendKeyStroke(0x08);
}

}  // namespace nb::alg::powers
