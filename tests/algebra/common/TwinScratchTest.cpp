/*
 * Runs each line of a text file through one tutor's twin, both chosen by environment variables,
 * and prints outcome, detail and rows; it asserts nothing.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include "algebra/common/Twins.h"
#include "algebra/fractions/FractionTwin.h"
#include "algebra/signed/SignedTutor.h"
#include "app/Context.h"
namespace nb::alg {
TEST(TwinScratch, Lines) {
    const char* f = std::getenv("TWIN_LINES");
    // Without a file named, the test is skipped, so ordinary runs need no setup.
    if (!f) GTEST_SKIP();
    std::ifstream in(f);
    std::string line;
    app::Flags flags;
    const std::string t = std::getenv("TWIN_TUTOR") ? std::getenv("TWIN_TUTOR") : "integer";
    while (std::getline(in, line)) {
        // A name matched nowhere here, "signed" included, ends in the last branch with the signed
        // grid.
        auto v = t == "integer" ? workInIntegerTwin(line)
                 : t == "powers" ? workInPowerTwin(line)
                 : t == "fractions" ? fractions::workInFractionTwin(line)
                 : workInSignedTwin(t == "positive" ? sgn::Grid::Positive : sgn::Grid::Signed, line);
        std::cout << line << "  -> " << twinOutcomeName(v.outcome) << "  " << v.detail << "\n";
        for (auto& r : v.rows) std::cout << "      " << r << "\n";
    }
}
}
