#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include "algebra/integers/IntegerTwin.h"
#include "algebra/signed/SignedTwin.h"
#include "algebra/powers/PowerTwin.h"
#include "algebra/fractions/FractionTwin.h"
#include "algebra/signed/SignedTutor.h"
#include "app/Context.h"
namespace nb::alg {
TEST(TwinScratch, Lines) {
    const char* f = std::getenv("TWIN_LINES");
    if (!f) GTEST_SKIP();
    std::ifstream in(f);
    std::string line;
    app::Flags flags;
    while (std::getline(in, line)) {
        const std::string t = std::getenv("TWIN_TUTOR") ? std::getenv("TWIN_TUTOR") : "integer";
        auto v = t == "integer" ? integers::workInIntegerTwin(line, flags)
                 : t == "powers" ? powers::workInPowerTwin(line, flags)
                 : t == "fractions" ? fractions::workInFractionTwin(line, flags)
                 : sgn::workInSignedTwin(t == "positive" ? sgn::Grid::Positive : sgn::Grid::Signed, line, flags);
        std::cout << line << "  -> " << twinOutcomeName(v.outcome) << "  " << v.detail << "\n";
    }
}
}
