#pragma once
// Writer of an algebra tutor's expression string: a row read off its labels and
// boxes left to right, without blanks or separators. A bracket label counts only
// when it holds exactly its own bracket; any other non-empty text is taken as it is.
#include <string>
#include <string_view>

namespace nb::alg {

class ExpressionStringWriter {
public:
    // Appends `bracket` when the label holds exactly that one character.
    void bracket(std::string_view label, char bracket) {
        if (label.size() == 1 && label[0] == bracket) out_ += bracket;
    }
    // Appends a box's or label's text when it is not empty.
    void text(std::string_view t) { out_ += t; }
    // Appends "^" and the exponent when the exponent label is not empty.
    void exponent(std::string_view e) {
        if (!e.empty()) {
            out_ += '^';
            out_ += e;
        }
    }
    const std::string& str() const { return out_; }

private:
    std::string out_;
};

}  // namespace nb::alg
