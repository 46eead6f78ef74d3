// The random task writer's settings as a teacher may set them: an operation,
// digit counts and a number of tasks typed, pasted or written into its boxes
// in any order; every list it writes holds tasks of the chosen operation (or
// its one refusal), and the confirmed list opens in the arithmetic tutor.
#include <string>

#include "app/RandomTasks.h"
#include "app/RandomWriter.h"
#include "common/Input.h"
#include "common/ProgramRig.h"
#include "common/Target.h"

using namespace nb;

namespace {

void checkList(const app::TFormRand& w) {
    const auto lines = w.RichCompito->lines();
    if (lines.size() == 1 && lines[0] == app::kImpossibleDigits) return;
    FUZZ_CHECK(!lines.empty(), "no task written");
    const char sign = app::operationSign(w.operation());
    for (const auto& l : lines) {
        // first operand, sign, second operand, "=": numbers without leading zeros
        const std::size_t s = l.find_first_not_of("0123456789");
        const bool shape = s != std::string::npos && s > 0 && l[0] != '0' && l.size() > s + 2 && l[s + 1] != '0' &&
                           l.find_first_not_of("0123456789", s + 1) == l.size() - 1 && l.back() == '=';
        FUZZ_CHECK(shape, "not a task: " + l);
        FUZZ_CHECK(l[s] == sign, "a task of another operation: " + l);
        if (sign == '-' || sign == '/')
            FUZZ_CHECK(std::stoll(l.substr(0, s)) > std::stoll(l.substr(s + 1)), "first operand not the greater: " + l);
    }
}

}  // namespace

FUZZ_TARGET(random_writer) {
    fuzz::Input in(data, size);
    fuzz::ProgramRig rig;
    if (!rig.run("show FormRand")) return;
    const app::TFormRand& w = *rig.program->shell.FormRand;
    static const char* const radios[] = {"RadioButtonAdd", "RadioButtonSott", "RadioButtonMolt", "RadioButtonDiv"};
    static const char* const boxes[] = {"Edit5", "Edit6", "Edit3"};
    static const char* const texts[] = {"", "0", "1", "5", "9", "10", "50", "99", "-1", "x", " 7", "123"};
    const auto& keys = fuzz::fuzzKeys();
    for (int actions = 0; !in.empty() && actions < 40; ++actions) {
        const std::uint8_t op = in.byte();
        std::string line;
        const std::string box = std::string("FormRand.") + boxes[in.pick(3)];
        switch (op % 6) {
            case 0: line = std::string("click FormRand.") + radios[in.pick(4)]; break;
            case 1: line = "type " + box + " " + keys[in.pick(keys.size())]; break;
            case 2: line = "settext " + box + " " + texts[in.pick(std::size(texts))]; break;
            case 3: line = "click " + box; break;
            case 4:
                if (!rig.run("click FormRand.BitBtn1")) return;
                checkList(w);
                continue;
            case 5:
                if (!rig.run("click FormRand.InizioCompito")) return;
                if (!rig.run("click FormNUM.RispondiTu")) return;
                if (!rig.run("show FormRand")) return;
                continue;
        }
        if (!rig.run(line)) return;
    }
}
