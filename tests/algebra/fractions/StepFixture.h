#pragma once
// A headless stand-in for the fraction tutor around the row-B step cells:
// the board, the step state, and a host that records what is said, counted,
// written and focused. Keys go to the box with the focus, as in the window.
#include <map>
#include <string>
#include <vector>

#include "algebra/fractions/Marker.h"
#include "algebra/fractions/steps/StepFamily.h"

namespace nb::alg::fractions::test {

struct StepFixture : StepHost {
    Board board;
    StepState state;
    StepFamily steps{board, state, *this};
    KeyMap keyMap;
    int source = 1, line = 2;
    std::vector<std::string> said;  // every message key, in order
    std::map<ErrorKind, int> errors;
    std::vector<std::string> spoken;  // ReadAloud texts but the pauses "("
    std::map<int, std::string> sheet;
    int finished = 0;
    std::string finalLine;

    // StepHost
    void refuse(const std::string& key, ErrorKind kind) override {
        said.push_back(key);
        ++errors[kind];
    }
    void say(const std::string& key) override { said.push_back(key); }
    void readAloud(const std::string& text) override {
        if (text != "(") spoken.push_back(text);
    }
    void pauseMs(int) override {}
    void focus(const Focus& f) override { board.focus = f; }
    const KeyMap& keys() const override { return keyMap; }
    int& sourceColumn() override { return source; }
    int& stepLine() override { return line; }
    void writeRowB(int l) override { sheet[l] = rowBToString(board.b); }
    void relayStep() override {
        writeRowB(line);
        ++line;
        source = 1;
        LoadStepIntoRowA(board, sheet[line - 1]);
        MarkNextOperation(board);
        HideEmptyCells(board.a, board.b);
        board.focus = Focus{};
        state.clear();
    }
    void writeFinalLine(const std::string& l) override { finalLine = l; }
    void finishExpression() override { ++finished; }

    // Row A from an expression string, marked as the tutor marks it.
    void load(const std::string& expr) {
        ClearRowA(board.a);
        powers::clearRow(board.b);
        board.b.letter = 'B';
        readExpression(board.a, expr);
        HideEmptyCells(board.a, board.b);
        MarkNextOperation(board);
        board.focus = Focus{};
        source = 1;
    }

    int count(ErrorKind k) const {
        auto it = errors.find(k);
        return it == errors.end() ? 0 : it->second;
    }
    std::string lastSaid() const { return said.empty() ? "" : said.back(); }

    // One key into the box with the focus. "^d" in `keys` is the exponent
    // key d (Shift and a digit), "\b" Backspace.
    void key(char32_t k, bool exponent = false) {
        const Focus f = board.focus;
        Cell& b = board.b.cell(f.k);
        char32_t c = k;
        if (f.den) steps.denominatorKey(f.k, c);
        else steps.numeratorKey(f.k, c, exponent);
        if (c == 0) return;
        Label& box = f.den ? b.den : b.number;
        if (c == 8) {
            if (box.text.empty()) return;
            box.text.pop_back();
        } else {
            box.text.push_back(static_cast<char>(c));
        }
        if (f.den) steps.denominatorChanged(f.k);
        else steps.numeratorChanged(f.k);
    }
    void type(const std::string& keys) {
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (keys[i] == '^' && i + 1 < keys.size()) {
                key(static_cast<char32_t>(keys[++i]), true);
            } else {
                key(static_cast<char32_t>(static_cast<unsigned char>(keys[i])));
            }
        }
    }
    void focusNum(int k) { board.focus = Focus{Focus::RowCell, 'B', k, false}; }
    void focusDen(int k) { board.focus = Focus{Focus::RowCell, 'B', k, true}; }
};

}  // namespace nb::alg::fractions::test
