// Key streams into the integer tutor's rows.
#include "common/KeyStream.h"
#include "common/Target.h"

namespace {
const char* const kEntries[] = {"PosNumbExt", nullptr};
// Some texts hold two expressions parted by a line break, CR LF or LF alone; the third ends in a
// division by zero. The null pointer closes the list.
const char* const kTasks[] = {"7*8+2=", "{[(2+3)*4]-5}:3=", "2*3*4=\r\n9:0=", "12+3=\n45+6=",
                              "1+2+3+4+5+6+7+8+9+10+11+12+13+14+15=", "(999+1)*2=", nullptr};
const nb::fuzz::TutorStart kStart{"Form7", kEntries, "RispondiTuAlg", kTasks, "0123456789+-*:=()[]{}\r\n x"};
}  // namespace

FUZZ_TARGET(integer_keys) {
    nb::fuzz::Input in(data, size);
    nb::fuzz::runKeyStream(kStart, in);
}
