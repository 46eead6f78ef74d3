// The running checks of a typed number: what each prefix of a typed text
// draws, as a table of cases.
#include <gtest/gtest.h>

#include "algebra/fractions/steps/RunningChecks.h"

namespace nb::alg::fractions {
namespace {

struct ValueCase {
    const char* typed;
    std::int64_t expected;
    Variant variant;
    const char* refusal;  // "" none
    bool withdraw, accept;
    const char* replaceBy;
};

TEST(RunningChecks, ValueAgainstExpectedInteger) {
    const ValueCase cases[] = {
        // A one-character value: the pair's slip is "No" without a blank, the run's "No ".
        {"8", 7, Variant::Pair, "No", true, false, ""},
        {"8", 7, Variant::Run, "No ", false, false, ""},
        {"7", 7, Variant::Pair, "", false, true, ""},
        {"72", 7, Variant::Pair, "No", true, false, ""},
        // -12 is typed "-", "-1", "-12"; "-2" fails at its second character.
        {"-", -12, Variant::Run, "", false, false, ""},
        {"-1", -12, Variant::Run, "", false, false, ""},
        {"-12", -12, Variant::Run, "", false, true, ""},
        {"-2", -12, Variant::Run, "No ", false, false, ""},
        {"+12", -12, Variant::Pair, "No ", true, false, ""},
        // A two-character value refuses a third character at once.
        {"21", 21, Variant::Pair, "", false, true, ""},
        {"22", 21, Variant::Pair, "No ", true, false, ""},
        {"211", 21, Variant::Pair, "No ", true, false, ""},
        // Four to seven characters: a digit past the value is refused at once,
        // not left for the eighth.
        {"1234", 1234, Variant::Pair, "", false, true, ""},
        {"12345", 1234, Variant::Pair, "No ", true, false, ""},
        {"1244", 1234, Variant::Pair, "No ", true, false, ""},
        // More than seven characters (pasted): the right value replaces them.
        {"12345678", 1234, Variant::Pair, "No ", false, false, "1234"},
        // A product compares a one-character value as text.
        {"+6", 6, Variant::Product, "No", true, false, ""},
        {"+6", 6, Variant::Pair, "", false, true, ""},
        // A number is written without leading zeros, its value aside.
        {"0", 0, Variant::Pair, "", false, true, ""},
        {"00", 0, Variant::Pair, "No ", false, false, ""},
        {"-00", 0, Variant::Run, "No ", false, false, ""},
        {"00", 0, Variant::Power, "No ", false, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " for " + std::to_string(c.expected));
        const CheckOutcome o = checkRunningValue(c.typed, c.expected, c.variant);
        EXPECT_EQ(o.refused() ? o.refusal->key : "", c.refusal);
        if (o.refused()) { EXPECT_EQ(o.refusal->kind, ErrorKind::Calc); }
        EXPECT_EQ(o.withdraw, c.withdraw);
        EXPECT_EQ(o.accept, c.accept);
        EXPECT_EQ(o.replaceBy.value_or(""), c.replaceBy);
    }
}

TEST(RunningChecks, TextCopyAndOperands) {
    // Expected text: every wrong position and every extra character is "No ".
    EXPECT_FALSE(checkRunningText("1", "12").refused());
    EXPECT_TRUE(checkRunningText("12", "12").accept);
    EXPECT_EQ(checkRunningText("13", "12").refusal->key, "No ");
    EXPECT_EQ(checkRunningText("52", "5").refusal->key, "No ");
    EXPECT_EQ(checkRunningText("123", "12").refusal->kind, ErrorKind::Calc);

    // Copy of "25": a wrong digit is "No, copiasopra ", an extra one "No ", both copy errors.
    EXPECT_EQ(checkRunningCopy("3", "25").refusal->key, "No, copiasopra ");
    EXPECT_EQ(checkRunningCopy("253", "25").refusal->key, "No ");
    EXPECT_EQ(checkRunningCopy("253", "25").refusal->kind, ErrorKind::Copy);
    EXPECT_TRUE(checkRunningCopy("25", "25").accept);
    EXPECT_EQ(checkRunningCopy("55", "5").refusal->key, "No, copiasopra ");
    EXPECT_FALSE(checkRunningCopy("12345678", "12345678").accept);  // never accepted past seven

    // Division operands.
    const auto d = checkOperandCopy("3", "3", OperandUse::DividendCopy);
    EXPECT_TRUE(d.complete);
    EXPECT_EQ(d.caption, "Copies dessus");
    EXPECT_EQ(checkOperandCopy("123458", "123456", OperandUse::DividendCopy).refusal->key, "No ");
    EXPECT_EQ(checkOperandCopy("12", "13", OperandUse::DividendCopy).refusal->key, "No, copiasopra ");
    const auto inv = checkOperandCopy("5", "6", OperandUse::DivisorInversion);
    EXPECT_EQ(inv.refusal->key, "No, inverti operandi ");
    EXPECT_EQ(inv.caption, "Non, inverser les opérandes ");
    EXPECT_TRUE(checkOperandCopy("-6", "-6", OperandUse::DivisorInversion).complete);
}

}  // namespace
}  // namespace nb::alg::fractions
