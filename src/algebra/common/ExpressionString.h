#pragma once
// Writer of an algebra tutor's expression string: a row read off its labels and
// boxes left to right, without blanks or separators. A bracket label counts only
// when it holds exactly its own bracket; any other non-empty text is taken as it is.
//
// Beside the text the writer keeps, character by character, whether the label it
// came from is marked: coloured by the marker as the operation to work next. The
// step guard reads that to know which part of the row the step must work.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nb::alg {

// A row's expression string and, for each of its characters, whether it is
// part of the marked operation.
struct MarkedExpression {
    std::string text;
    std::vector<bool> marked;  // one flag per character of text
};

class ExpressionStringWriter {
public:
    // Without `keepMarks` only the text is written: a row read as a plain
    // string, as most keys read it, needs no flags.
    // Room for a usual row is taken at once: a row read at each key is not
    // grown piece by piece.
    explicit ExpressionStringWriter(bool keepMarks = true) : keepMarks_(keepMarks) {
        out_.text.reserve(kUsualLength);
        if (keepMarks_) out_.marked.reserve(kUsualLength);
    }
    // Whether a bracket label counts as `bracket`: it holds exactly that one
    // character.
    static bool holdsBracket(std::string_view label, char bracket) {
        return label.size() == 1 && label[0] == bracket;
    }
    // Appends `bracket` when the label holds it.
    // Brackets are never marked: the marker colours numbers and operators.
    void bracket(std::string_view label, char bracket) {
        if (holdsBracket(label, bracket)) add(std::string_view(&bracket, 1), false);
    }
    // Appends a box's or label's text when it is not empty.
    void text(std::string_view t, bool marked = false) { add(t, marked); }
    // Appends "^" and the exponent when the exponent label is not empty.
    void exponent(std::string_view e, bool marked = false) {
        if (!e.empty()) {
            add("^", marked);
            add(e, marked);
        }
    }
    const std::string& str() const { return out_.text; }
    const MarkedExpression& marked() const { return out_; }
    // What was written, handed over: the writer is done.
    MarkedExpression take() { return std::move(out_); }

private:
    static constexpr std::size_t kUsualLength = 64;
    MarkedExpression out_;
    bool keepMarks_;

    void add(std::string_view t, bool marked) {
        if (t.empty()) return;
        out_.text += t;
        // One flag a character, pushed: a range inserted into the bits costs
        // more than the few characters a label holds.
        if (keepMarks_)
            for (std::size_t i = 0; i < t.size(); ++i) out_.marked.push_back(marked);
    }
};

}  // namespace nb::alg
