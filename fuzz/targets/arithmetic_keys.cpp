// Key streams into the arithmetic tutor's grid cells, in each of its sections.
#include "common/KeyStream.h"
#include "common/Target.h"

namespace {
const char* const kEntries[] = {"MathOper", "BtAddiction", "BtSubtraction", "BtMoltiplication", "BtDivision", nullptr};
const char* const kTasks[] = {"482+367=", "305-178=\r\n7+5=", "3-5=", "12+3=45+6=", "47*6=\r\n96/4=",
                              "999999999+1=", "1000000000-999999999=", nullptr};
const nb::fuzz::TutorStart kStart{"FormNUM", kEntries, "RispondiTu", kTasks, "0123456789+-*/=\r\n x"};
}  // namespace

FUZZ_TARGET(arithmetic_keys) {
    nb::fuzz::Input in(data, size);
    nb::fuzz::runKeyStream(kStart, in);
}
