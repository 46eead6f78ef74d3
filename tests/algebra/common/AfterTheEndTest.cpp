// Keys into the step row once a task has ended ("Fin " said): the result
// stays, nothing is said and nothing counted, so that the report holds the
// lesson's work alone.
#include <gtest/gtest.h>

#include "LaidLine.h"

namespace nb::alg::test {
namespace {

struct AfterTheEnd {
    std::string row;  // the step row once the keys after the end are typed
    std::vector<std::string> saidAfter;
    int errors = -1, done = -1;
};

AfterTheEnd typedAfterTheEnd(Tutor tutor, const std::string& keys) {
    AfterTheEnd a;
    onTutor(tutor, [&](auto& window, auto& t) {
        window.memo = "2+3=";
        t.answer();
        window.processMessages();
        window.type("5=");
        window.processMessages();
        const std::size_t said = window.spoken.size();
        for (const char k : keys) {
            window.type(std::string(1, k));
            window.processMessages();
        }
        a.row = rowToString(t.row('B'));
        a.saidAfter.assign(window.spoken.begin() + static_cast<long>(said), window.spoken.end());
        const auto c = t.taskCounts();
        a.errors = c.brackets + c.copy + c.signs + c.calculation;
        a.done = c.done;
    });
    return a;
}

const char* const kNames[] = {"integer", "positive", "signed", "powers"};

TEST(AfterTheEnd, KeysIntoTheResultsRowChangeNothingAndCountNothing) {
    // a wrong digit, Backspace and a digit again, "=", a bracket and an operator
    for (const char* keys : {"7", "77", "\b7=", "=", "(+"})
        for (Tutor tutor : {Tutor::Integer, Tutor::Positive, Tutor::Signed, Tutor::Powers}) {
            const AfterTheEnd a = typedAfterTheEnd(tutor, keys);
            const char* name = kNames[static_cast<int>(tutor)];
            EXPECT_EQ(a.row.substr(0, 1), "5") << name << " " << keys;
            EXPECT_TRUE(a.saidAfter.empty()) << name << " " << keys << ": " << a.saidAfter.front();
            EXPECT_EQ(a.errors, 0) << name << " " << keys;
            EXPECT_EQ(a.done, 1) << name << " " << keys;
        }
}

}  // namespace
}  // namespace nb::alg::test
