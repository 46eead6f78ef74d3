#pragma once
// The teacher around a test, on the program's windows: the task written in
// the task editor, "Modalité Test", the password, the evaluation box
// ("évaluation") ticked or not, "Commencer le test"; at the test's end the
// report "Évaluation" shows where the box allows it, and "Fin Test" with the
// password again (the task editor's "Evaluation" then, where the box did not
// allow the pupil's "Évaluation"). The teacher knows the program's default
// password: the programs the pupil works on look for the password file in a
// folder that holds none.
#include <string>
#include <vector>

#include "Paced.h"

namespace soak {

// The program's windows as the teacher uses them, each control named
// "Form.Control".
class Desk {
public:
    virtual ~Desk() = default;
    virtual void click(const std::string& control) = 0;
    // Keys into what has the keyboard focus, one character each (an exponent
    // key its digit with Shift).
    virtual void type(const std::string& keys) = 0;
    virtual bool usable(const std::string& control) = 0;  // shown and enabled
    virtual bool ticked(const std::string& box) = 0;
    virtual void writeTask(const std::string& memo) = 0;  // into the task editor's box
    // What a text box shows, line by line.
    virtual std::vector<std::string> lines(const std::string& control) = 0;
    // A window ("Form") closed with its close box, and whether it shows.
    virtual void closeWindow(const std::string& form) = 0;
    virtual bool shows(const std::string& form) = 0;
};

// The controls of a tutor's window the teacher uses.
struct TestButtons {
    std::string load;        // "Charge  Leçon": shows the task editor
    std::string testMode;    // "Modalité Test"
    std::string evaluation;  // "Évaluation"
    // Whether "Évaluation" stays on the window during a test (the algebra
    // tutors'), or comes back only with "Fin Test" (the column tutor's).
    bool evaluationInTest = true;
};
// An algebra tutor's, by its window and the prefix of its controls ("" or "F").
TestButtons algebraButtons(const std::string& form, const std::string& prefix);
TestButtons columnButtons();

// The folder the programs the pupil works on read "InsertVerif.txt" from: it
// holds none, so that the password is the program's default.
const std::string& teacherConfigFolder();

// The task begun as a test: "Charge  Leçon", the task written, "Modalité
// Test", the password, the box ticked or not, "Commencer le test". Empty
// when the test began; else what the teacher could not do.
std::string beginTest(Desk& desk, const TestButtons& b, const std::string& memo, bool box);
// The test's end, once the pupil is done: the report read where the box
// allows "Évaluation" (an algebra tutor's during the test, the column
// tutor's after "Fin Test"), else after "Fin Test" from the task editor's
// "Evaluation", "Évaluation" never usable then. The report's window is
// closed again. Empty when all went so, `report` its lines; else what did not.
std::string endTest(Desk& desk, const TestButtons& b, bool box, std::vector<std::string>& report);
// A test worked on a model of the tutor's window, done again on the program:
// begun, the pupil's clicks and keys (`acts`) played there in turn, and ended
// with its report, as above.
std::string replayTest(Desk& desk, const TestButtons& b, const std::string& memo, bool box, const PacedScript& acts,
                       std::vector<std::string>& report);
// A lesson's report: "Évaluation" once the lesson has ended. Empty when read.
std::string lessonReport(Desk& desk, const TestButtons& b, std::vector<std::string>& report);

}  // namespace soak
