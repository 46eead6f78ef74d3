#pragma once
// Boards of the fraction tutor written and read as text in the tests.
#include <string>
#include <vector>

#include "algebra/fractions/Evaluation.h"
#include "algebra/fractions/Marker.h"
#include "algebra/powers/RowText.h"

namespace nb::alg::fractions::test {

using powers::test::colours;

// Row A as the tutor lays it out: read, cells after the "=" hidden.
inline Board boardOf(const std::string& line, bool mark = true) {
    Board b;
    readExpression(b.a, line);
    HideEmptyCells(b.a, b.b);
    if (mark) MarkNextOperation(b);
    return b;
}

// The cells whose flag is set, as "1 2".
inline std::string cellsOf(const CellFlags& f) {
    std::string s;
    for (int k = 1; k <= kWidth; ++k)
        if (f[k]) s += (s.empty() ? "" : " ") + std::to_string(k);
    return s;
}

struct Log : CheckReport {
    std::vector<std::string> keys;
    int brackets = 0, copies = 0, calc = 0;
    void refuse(const std::string& key, ErrorKind kind) override {
        keys.push_back(key);
        (kind == ErrorKind::Brackets ? brackets : kind == ErrorKind::Copy ? copies : calc) += 1;
    }
};

}  // namespace nb::alg::fractions::test
