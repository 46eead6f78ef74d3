// Typing speed never changes what a tutor does: the same keys typed at a
// pupil's pace while the tutor speaks, refuses, ends a step or lays the next
// task leave the window, the counters and what was said exactly as the same
// keys typed one at a time with the program idle between them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWindow>

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "algebra/integers/TForm7.h"
#include "app/MainMenu.h"
#include "app/Shell.h"
#include "app/TaskEditor.h"
#include "qt/ProgramRig.h"

using namespace nb;
using namespace nb::rig;

namespace {

// Everything the pupil can read in a window, control by control, and what
// the program said.
std::map<std::string, std::string> seen(ui::Form& form, const speech::Speech& speech) {
    std::map<std::string, std::string> out;
    std::function<void(ui::Control&)> walk = [&](ui::Control& c) {
        if (c.kind() != ui::Kind::Timer) {
            std::ostringstream s;
            s << '"' << c.text() << "\" color=" << c.color() << " font=" << c.fontColor() << " visible=" << c.visible();
            out[c.name()] = s.str();
        }
        for (ui::Control* k : c.children()) walk(*k);
    };
    walk(form);
    std::string said;
    for (const auto& r : speech.requests()) said += r.text + "|";
    out["(speech)"] = said;
    const ui::Control* caret = form.app().focused();
    out["(caret)"] = caret ? caret->name() : "";
    return out;
}

struct Case {
    const char* name;
    // Opens the tutor and brings it to where the keys are typed.
    std::function<ui::Form&(Program&)> open;
    std::string lead;  // typed at rest first, both ways
    std::string keys;
    int gapMs;
    // What the case must show at rest (the counter that must not rise twice,
    // the cell that must hold the key, a word said ...): a control's name
    // and a piece of what it shows.
    std::vector<std::pair<const char*, const char*>> atRest;
    // A reading the case interrupts ("Stop/Haut" while the tutor reads):
    // words of it that must not be said at the pupil's pace, where the click
    // stops the reading at once. What was said then differs from what the
    // reading said at rest; the window must not.
    std::vector<const char*> cutShort = {};
};

// The window's close box, as the window manager hands it to the program.
void closeBox(Program& p, ui::Form& f) {
    QWidget* win = p.frontEnd.window(f);
    ASSERT_NE(win, nullptr) << f.name();
    ASSERT_NE(win->windowHandle(), nullptr) << f.name();
    win->windowHandle()->close();
}

// The pupil's actions written as keys: a character is its key, "{sel}"
// selects the box's text (End, then Shift+Home), "{click NAME}" clicks where
// the middle of the form's control of that name is (on what lies there, while
// it is not shown yet), "{close FORM}" the close box of the program's window
// of that name.
std::vector<std::function<void()>> actions(Program& p, ui::Form& form, const std::string& keys) {
    std::vector<std::function<void()>> out;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (keys[i] != '{') {
            const char k = keys[i];
            out.push_back([k] { typeChar(k); });
            continue;
        }
        const std::size_t end = keys.find('}', i);
        const std::string token = keys.substr(i + 1, end - i - 1);
        i = end;
        if (token == "sel") {
            out.push_back([] { editingKey(Qt::Key_End, Qt::NoModifier); });
            out.push_back([] { editingKey(Qt::Key_Home, Qt::ShiftModifier); });
        } else if (token.rfind("close ", 0) == 0) {
            ui::Form* f = p.app.findForm(token.substr(6));
            EXPECT_NE(f, nullptr) << token;
            if (f) out.push_back([&p, f] { closeBox(p, *f); });
        } else {
            ui::Control* c = form.find(token.substr(token.find(' ') + 1));
            EXPECT_NE(c, nullptr) << token;
            if (c) out.push_back([&p, c] { clickWhere(p.mirror(*c)); });
        }
    }
    return out;
}

void idle(Program& p) {
    EXPECT_TRUE(Program::runUntil([&] { return !p.app.holdingInput(); }, 20000));
    Program::settle();
}

// The program speaking with the durations of the real speech, the window
// opened and the lead typed in it at rest.
ui::Form& openAtRest(Program& p, const std::function<ui::Form&(Program&)>& open, const std::string& lead) {
    p.speech.readingMs = 400;
    p.speech.speakingMs = 300;
    ui::Form& form = open(p);
    idle(p);
    for (auto& act : actions(p, form, lead)) {
        act();
        idle(p);
    }
    return form;
}

// Runs the case's keys at the pupil's pace, or one at a time with the
// program idle between them, and returns what the window then shows.
std::map<std::string, std::string> run(const Case& c, bool paced) {
    Program p;
    ui::Form& form = openAtRest(p, c.open, c.lead);
    p.speech.clearRequests();
    if (paced) {
        PupilAtPace pupil(c.gapMs);
        for (auto& act : actions(p, form, c.keys)) pupil.then(act);
        pupil.start();
        EXPECT_TRUE(Program::runUntil([&] { return pupil.allMade() && !p.app.holdingInput(); }, 60000));
    } else {
        for (auto& act : actions(p, form, c.keys)) {
            act();
            idle(p);
        }
    }
    Program::settle();
    return seen(form, p.speech);
}

ui::Form& column(Program& p, ui::Button* app::TNumbrel::*entry, const std::string& tasks, bool answer = true) {
    p.app.userClick(*(p.program->mainWindow()->*entry));
    p.app.processMessages();
    Program::settle();
    arith::TFormNUM& f = p.tutor();
    p.program->shell.MainForm->Memo->setText(tasks);
    if (answer) p.app.userClick(*f.RispondiTu);
    return f;
}

// An algebra tutor, its task laid by its "Reponds" (its buttons' names begin
// with the prefix).
ui::Form& algebra(Program& p, ui::Button* app::TNumbrel::*entry, app::Tutor* app::AppContext::*tutor,
                  const std::string& prefix, const std::string& tasks) {
    p.app.userClick(*(p.program->mainWindow()->*entry));
    p.app.processMessages();
    Program::settle();
    ui::Form& f = *(p.program->ctx.*tutor)->form();
    p.program->shell.MainForm->Memo->setText(tasks);
    p.app.userClick(*f.find(prefix + "RispondiTuAlg"));
    return f;
}

ui::Form& integer(Program& p, const std::string& tasks) {
    return algebra(p, &app::TNumbrel::PosNumbExt, &app::AppContext::integer, "", tasks);
}

// The case at rest and at its pace: what it must show at rest, and the same
// at pace.
void check(const Case& c) {
    SCOPED_TRACE(c.name);
    const auto atRest = run(c, false);
    for (const auto& [name, piece] : c.atRest) {
        ASSERT_TRUE(atRest.count(name)) << name;
        EXPECT_NE(atRest.at(name).find(piece), std::string::npos) << name << ": " << atRest.at(name);
    }
    const auto paced = run(c, true);
    for (const char* word : c.cutShort)
        EXPECT_EQ(paced.at("(speech)").find(word), std::string::npos) << word << " said after the interruption";
    for (const auto& [name, state] : atRest)
        if (c.cutShort.empty() || name != "(speech)") {
            EXPECT_EQ(paced.at(name), state) << name << " differs at pace";
        }
}

}  // namespace

TEST(Pace, KeysTypedWhileTheTutorSpeaksActAsIfTypedAtRest) {
    const Case cases[] = {
        // A wrong units digit, then the right one 150 ms later: the right one
        // replaces the refused one and is judged afresh.
        {"sum, a digit after a wrong one",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "47+85="); }, "", "32", 150,
         {{"Ad3unit", "\"2\""}, {"NumErr", "\"1\""}}},
        {"sum in a lesson, digits after a wrong one",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "404+85="); }, "", "7984", 150,
         {{"NumErr", "\"1\""}, {"(speech)", "quatre cent quatre-vingt-neuf"}}},
        // The next task's result typed while the tutor moves on to it.
        {"all operations, the next task's result",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::MathOper, "12+9=\r\n30-4=\r\n6*7="); },
         "", "2126", 300, {{"NumErr", "\"0\""}, {"(speech)", "vingt et un |Reponds |trente"}, {"(speech)", "vingt-six"}}},
        // A refused 7, then "=" in the emptied cell: one calculation error.
        {"integer, a space after a refused digit",
         [](Program& p) -> ui::Form& { return integer(p, "12-3*2="); }, "12w6 ", "7 ", 250,
         {{"NmErrClc", "\"1\""}, {"EdC1", "\"\""}}},
        // The next row's first digit typed as row B is taken.
        {"integer, the next row's first digit", [](Program& p) -> ui::Form& { return integer(p, "8-2*3=\r\n7+1*2="); },
         "", "8w6 2 ", 100, {{"NmErrCop", "\"0\""}, {"EsprSvolte", "\"1\""}, {"EdA1", "\"7\""}}},
        // The result field's text selected and typed over while the tutor
        // reads the task.
        {"all operations, a result typed over its selection",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::MathOper, "978:75=\r\n6*7=", false); },
         "", "{click RispondiTu}1{sel}13", 150, {{"RichProdot", "\"13\""}}},
        // The same while the tutor refuses a digit, its focus passing
        // through the number reader's check box meanwhile.
        {"all operations, a refused result typed over its selection",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::MathOper, "39-0=", false); }, "",
         "{click RispondiTu}35{sel}3", 100, {{"RichProdot", "\"3\""}}},
        // A click where a cell of the next step will be, made while the tutor
        // still works through the digits before it: the click lands in the
        // cell, as it does once the tutor has laid it out.
        {"long division, a click on a cell laid out while it waited",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtDivision, "7336/5783=", false); },
         "{click BtStopLez}", "{click RispondiTu}013595{click PrDvdCent}", 300, {{"(caret)", "PrDvdCent"}}},
    };
    for (const Case& c : cases) check(c);
}

// The lesson buttons and the settings' boxes clicked amid the keys, at a
// pupil's pace, act as they do clicked at rest; "Stop/Haut" alone acts at
// once, and leaves the window as it does pressed at rest.
TEST(Pace, ClicksOnTheTutorsControlsActAsIfMadeAtRest) {
    const Case cases[] = {
        // "Ecoute" reads both tasks aloud; what the pupil does meanwhile
        // waits for it to end: the keys in the result field, then "Reponds"
        // and the first task's sum.
        {"a lesson listened to, then answered",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "404+85=\r\n16+7=", false); },
         "", "{click ASCOLTA}489{click RispondiTu}9843", 100,
         {{"IndPrzComp", "\"9\""}, {"Ad2unit", "\"7\""}, {"Ad3unit", "\"3\""}, {"(caret)", "Ad3decn"}}},
        {"a lesson listened to, then answered, slower",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "404+85=\r\n16+7=", false); },
         "", "{click ASCOLTA}489{click RispondiTu}9843", 300,
         {{"IndPrzComp", "\"9\""}, {"Ad2unit", "\"7\""}, {"Ad3unit", "\"3\""}, {"(caret)", "Ad3decn"}}},
        // "Stop/Haut" while "Ecoute" reads stops the reading there; "Reponds"
        // then starts the lesson from its first task, as after a "Stop/Haut"
        // at rest.
        {"a listening stopped, then answered",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "404+85=\r\n16+7=", false); },
         "", "{click ASCOLTA}{click BtStopLez}{click RispondiTu}984", 300,
         {{"Ad2unit", "\"7\""}, {"RichDivMol", "\"7\" color=14811135 font=8388608"}, {"(caret)", "Ad3unit"}},
         {"vingt-trois", "Fin"}},
        {"a listening stopped sooner, then answered",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "404+85=\r\n16+7=", false); },
         "", "{click ASCOLTA}{click BtStopLez}{click RispondiTu}984", 100,
         {{"Ad2unit", "\"7\""}, {"RichDivMol", "\"7\" color=14811135 font=8388608"}, {"(caret)", "Ad3unit"}},
         {"vingt-trois", "Fin"}},
        // "Ecoute" clicked while the lesson's "Stop/Haut" is still at work,
        // and "Stop/Haut" again while "Ecoute" waits: the reading stops at
        // its first pause.
        {"a listening stopped while it waited, then answered",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "404+85=\r\n16+7="); }, "",
         "{click BtStopLez}{click ASCOLTA}{click BtStopLez}{click RispondiTu}984", 60,
         {{"Ad2unit", "\"7\""}, {"RichDivMol", "\"7\" color=14811135 font=8388608"}, {"(caret)", "Ad3unit"}},
         {"vingt-trois", "Fin"}},
        // Anywhere else "Stop/Haut" waits its turn: clicked after a wrong
        // digit while the division's task is read, it acts once the digit
        // has been refused, as at rest.
        {"division, stopped after a digit while the task is read",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtDivision, "506/86=", false); }, "",
         "{click RispondiTu}4{click BtStopLez}", 70, {{"NumErr", "\"1\""}, {"(caret)", "BtStopLez"}}},
        // The guide opened while the task is read, then a click back in the
        // tutor's window on its "Avec messages" box: the box is clicked and
        // keeps the caret, its window in front of the guide, as at rest.
        {"subtraction, the guide opened, then a box clicked, while the task is read",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtSubtraction, "4365-506=", false); }, "",
         "{click RispondiTu}{click BitBtn1}{click ChMostraOper}", 60, {{"(caret)", "ChMostraOper"}}},
        // A click on the voice's check box while "Non" is said for a wrong
        // digit: the click turns the voice off, as at rest, and sends the
        // focus to the number reader, where the digits after it go.
        {"subtraction, the voice turned off while a digit is refused",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtSubtraction, "52-17="); }, "",
         "4{click ChLeggiNumeri}53", 300, {{"ChLeggiNumeri", "Sans la voix"}, {"(caret)", "RichEdit1"}}},
        {"sum, the voice turned off while a digit is refused",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "47+85="); }, "",
         "3{click ChLeggiNumeri}2411", 60, {{"ChLeggiNumeri", "Sans la voix"}, {"(caret)", "RichEdit1"}}},
        {"product, the voice turned off while a digit is refused",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtMoltiplication, "47*36="); }, "",
         "3{click ChLeggiNumeri}282", 40, {{"ChLeggiNumeri", "Sans la voix"}, {"(caret)", "RichEdit1"}}},
    };
    for (const Case& c : cases) check(c);
}

// Each window of the program closed with its close box while the program
// speaks (it reads a task, says "Non" for a wrong key): the close waits as a
// click does, the window staying open meanwhile, and once the program is done
// the window is closed.
TEST(Pace, AWindowClosedWhileTheProgramSpeaksClosesOnceItIsDone) {
    struct Closed {
        const char* name;
        std::function<ui::Form&(Program&)> open;
        std::string lead;   // at rest
        std::string acts;   // at the pace, the close last
        const char* window; // the window closed
    };
    auto addition = [](bool answer) {
        return [answer](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "47+85=", answer); };
    };
    auto tutor = [](ui::Button* app::TNumbrel::*entry, app::Tutor* app::AppContext::*which, const char* task) {
        return [=](Program& p) -> ui::Form& { return algebra(p, entry, which, "F", task); };
    };
    const Closed rows[] = {
        {"the column tutor, while it reads the task", addition(false), "", "{click RispondiTu}{close FormNUM}",
         "FormNUM"},
        {"the column tutor, while it says Non", addition(true), "", "3{close FormNUM}", "FormNUM"},
        {"the integer tutor, while it refuses a digit",
         [](Program& p) -> ui::Form& { return integer(p, "12-3*2="); }, "12w6 ", "7{close Form7}", "Form7"},
        {"the signed tutor, while it names an operator typed too early",
         tutor(&app::TNumbrel::RationalNumb, &app::AppContext::signedTutor, "{[(2)*(9)]-1}="), "as18",
         "w{close Form8}", "Form8"},
        {"the power tutor, while it refuses a digit",
         tutor(&app::TNumbrel::RationalNumbPot, &app::AppContext::power, "[4+1]+[2]*[3]="), "s4q1xq",
         "7{close FormPt}", "FormPt"},
        {"the fraction tutor, while it refuses a digit",
         tutor(&app::TNumbrel::BitBtn1, &app::AppContext::fraction, "2*3+1/2="), "", "5{close FormPotFr}",
         "FormPotFr"},
        {"the task editor, while the tutor reads the task", addition(false), "{click CarLez}",
         "{click RispondiTu}{close MainForm}", "MainForm"},
        {"the guide, while the tutor reads the task", addition(false), "{click BitBtn1}",
         "{click RispondiTu}{close GuidaOpMat}", "GuidaOpMat"},
        {"the report, while the tutor reads the task",
         [](Program& p) -> ui::Form& { return column(p, &app::TNumbrel::BtAddiction, "404+85="); },
         "984{click BtValutazione}", "{click RispondiTu}{close ReportForm}", "ReportForm"},
    };
    for (const Closed& row : rows) {
        SCOPED_TRACE(row.name);
        Program p;
        ui::Form& form = openAtRest(p, row.open, row.lead);
        ui::Form* closed = p.app.findForm(row.window);
        ASSERT_NE(closed, nullptr);
        ASSERT_TRUE(closed->visible());
        auto acts = actions(p, form, row.acts);
        ASSERT_FALSE(acts.empty());
        // What the window shows right after the close box, and whether the
        // program was still at work then (else the row proves nothing).
        bool heldAtTheClose = false, openAfterTheClose = false;
        auto close = std::move(acts.back());
        acts.back() = [&, close] {
            heldAtTheClose = p.app.holdingInput();
            close();
            openAfterTheClose = closed->visible();
        };
        PupilAtPace pupil(100);
        for (auto& act : acts) pupil.then(act);
        pupil.start();
        EXPECT_TRUE(Program::runUntil([&] { return pupil.allMade() && !p.app.holdingInput(); }, 60000));
        Program::settle();
        EXPECT_TRUE(heldAtTheClose) << "the program was at rest at the close";
        EXPECT_TRUE(openAfterTheClose) << "closed while the program was at work";
        EXPECT_FALSE(closed->visible()) << "still open once the program is done";
        EXPECT_FALSE(p.frontEnd.window(*closed)->isVisible());
    }
}
