#pragma once
// What the windows of the program share, so that the shell (main menu, task
// editor, random task writer, test set-up, guides) and the tutors reach each
// other without knowing each other's classes.
//
// Header only: including it needs nothing beyond the toolkit layer.
//
// How the shell drives a tutor: through the tutor's window (Tutor::form()) and
// the controls in it, found by their names. It presses buttons ("Reponds",
// "Efface tous", "Stop/Haut"), enables them, sets labels and captions and
// shows or hides grid boxes; a control that a tutor does not have is skipped.
// The Tutor virtuals below cover only the state that is not held in controls.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "ui/Application.h"
#include "ui/Form.h"

namespace nb::speech {
class Speech;
}

namespace nb::app {

using Byte = std::uint8_t;

// One-byte flags that the main menu sets and the tutors read (0 or 1).
struct Flags {
    // Arithmetic tutor: the operation practised (at most one set).
    Byte AdditionArea = 0;        // "Additions" section
    Byte SubtractionArea = 0;     // "Soustractions" section
    Byte MultiplicationArea = 0;  // "Multiplications" section
    Byte DivisionArea = 0;        // "Divisions" section
    Byte MixedOperations = 0;     // "Toutes les opérations" section
    Byte SectionOpened = 0;       // a section was opened (stays 1 from the first entry on)
    Byte GridOperationOpen = 0;   // 1 for the addition and subtraction sections
    Byte ReaderVoiceOff = 0;      // "Sans la voix"; cleared by the algebra entries
    // Algebra sections: which entry opened the tutor (one of three, or none).
    Byte SectionIntExt = 0;   // integer tutor's entry ("Express. num. positifs ext.")
    Byte SectionRatPow = 0;   // power tutor's entry (also read as the power tutor's "chosen" byte)
    Byte SectionFracPow = 0;  // fraction tutor's entry (the same byte as FormPotFrChosen)
    // Test mode.
    // 1 from "Commencer le test" to "Fin Test": what the tutors read for a
    // test under way. Nothing else the set-up window does changes it.
    Byte TestRunning = 0;
    // 1 after the teacher's password matched in the set-up window's showing
    // (every showing withdraws it): what its two buttons ask before they act.
    Byte TestAllowed = 0;
};

enum class TutorKind { Arithmetic, Integer, Signed, Power, Fraction };

// The sections of the main menu, one per button.
enum class Section {
    None,  // none entered yet
    AllOperations, Additions, Subtractions, Multiplications, Divisions,  // the column tutor
    IntegerExt, PositiveGrid, SignedGrid, Powers, Fractions,            // the algebra tutors
};

// The tutor in use. One mark per algebra tutor, at most one of them 1; no mark
// means the arithmetic tutor. Other names met for these same marks
// (Form7Active, Form8Active, FormPtActivated, FormPotFrActivated) are these.
struct TutorRegistry {
    Byte Form7Showing = 0;     // integer tutor
    Byte Form8Showing = 0;     // signed tutor
    Byte FormPtActive = 0;     // power tutor
    Byte FormPotFrActive = 0;  // fraction tutor

    // Window shown or activated, or section opened: this tutor's mark 1, the
    // other three 0. The arithmetic tutor marks nothing.
    void markInUse(TutorKind k) {
        if (k == TutorKind::Arithmetic) return;
        Form7Showing = k == TutorKind::Integer;
        Form8Showing = k == TutorKind::Signed;
        FormPtActive = k == TutorKind::Power;
        FormPotFrActive = k == TutorKind::Fraction;
    }
    // Window closed or hidden: this tutor's mark 0.
    void clearMark(TutorKind k) {
        if (Byte* m = mark(k)) *m = 0;
    }
    TutorKind inUse() const {
        if (Form7Showing) return TutorKind::Integer;
        if (Form8Showing) return TutorKind::Signed;
        if (FormPtActive) return TutorKind::Power;
        if (FormPotFrActive) return TutorKind::Fraction;
        return TutorKind::Arithmetic;
    }
    bool algebraInUse() const { return inUse() != TutorKind::Arithmetic; }
    Byte* mark(TutorKind k) {
        switch (k) {
            case TutorKind::Integer: return &Form7Showing;
            case TutorKind::Signed: return &Form8Showing;
            case TutorKind::Power: return &FormPtActive;
            case TutorKind::Fraction: return &FormPotFrActive;
            default: return nullptr;
        }
    }
};

// An algebra tutor's errors by kind and expressions done, in the task (or
// test) under way or last ended: nothing of an earlier task, nothing of
// what came before a test.
struct TaskCounts {
    int brackets = 0, copy = 0, signs = 0, calculation = 0, done = 0;
    int total() const { return brackets + copy + signs + calculation; }
};

// What the column tutor's report reads besides the pupil's name: the texts
// of its errors, done and length labels, the tasks given, the answers judged
// right and the lesson's times.
struct ColumnFigures {
    std::string errors, done, length;
    int tasksGiven = 0, answersRight = 0;
    double start = 0, end = 0;
};

// What the shell needs of a tutor window beyond its controls. Every member has
// a neutral default, so a tutor not built yet is a valid Tutor.
class Tutor {
public:
    explicit Tutor(TutorKind k) : kind_(k) {}
    virtual ~Tutor() = default;
    TutorKind kind() const { return kind_; }

    // The tutor's window; the shell finds the named controls in it.
    virtual nb::ui::Form* form() { return nullptr; }

    // Algebra tutors: expressions done and position of the next expression in
    // the task text; the test start sets both to 0.
    virtual void setExprDone(int) {}
    virtual void setTaskPos(int) {}

    // What the evaluation report reads. Times are OLE dates, 0 = not yet:
    // the start of the lesson (arithmetic) or of the task (algebra), and
    // when an algebra tutor's task ended (the arithmetic tutor's end is
    // AppContext::LessonEndTime).
    virtual double lessonStartTime() const { return 0; }
    virtual double lessonEndTime() const { return 0; }
    // Algebra tutors: the task's counts; none: the report copies the labels.
    virtual std::optional<TaskCounts> taskCounts() const { return std::nullopt; }
    // The teacher's "Fin Test" ended the tutor's test: its report holds the
    // test as it ended, whatever the pupil does next (KeptTest.h).
    virtual void testEnded() {}
    // "Début leçon" loaded a new task: the lesson ended before it is gone on
    // by nothing the pupil types now; its report stays readable until the
    // new task begins.
    virtual void taskLoaded() {}
    // Arithmetic tutor: tasks laid out, answers judged right (each digit of
    // a result, or a whole result), and the report's clearing of the timing.
    virtual int tasksGiven() const { return 0; }
    virtual int answersRight() const { return 0; }
    // Column tutor: the figures its report reads, an ended test's as it
    // ended, else its labels, counts and times as they stand.
    virtual std::optional<ColumnFigures> columnFigures() const { return std::nullopt; }
    virtual void setTimingStarted(Byte) {}
    // Arithmetic tutor: the random task writer's confirmation stores the task here.
    virtual void setTaskTextCopy(const std::string&) {}
    // The main menu opened the tutor's section afresh, its window shown (for
    // the signed tutor with the grid it chose): nothing of another section's
    // work is left in it.
    virtual void sectionOpened() {}
    // The main menu brought the section in hand back, its window shown again
    // as it was left: the task, its counters, the lesson or test and the
    // pupil's settings go on from there.
    virtual void sectionResumed() {}

private:
    TutorKind kind_;
};

// The one run-time pseudo-random generator of the program (random task writer,
// speech code words, picture unscrambling). Seeded only by the main menu's
// picture loader; never from the clock.
class Random {
public:
    void seed(std::uint32_t s) { state_ = s; }
    // Uniform integer in 0 .. m-1; 0 when m <= 0.
    std::int64_t next(std::int64_t m) {
        if (m <= 0) return 0;
        const std::uint64_t um = static_cast<std::uint64_t>(m);
        if (um <= 0xFFFFFFFFull) return static_cast<std::int64_t>(((next64() >> 32) * um) >> 32);
        return static_cast<std::int64_t>(next64() % um);
    }
    // Next byte value 0 .. 255.
    std::uint8_t nextByte() { return static_cast<std::uint8_t>(next64() >> 56); }

private:
    std::uint64_t next64() {  // splitmix64 step
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_ = 0;
};

// Dates and times as OLE Automation dates: days since 30 December 1899, local
// time, the time of day as the fraction. Defaults to the toolkit's clock
// (which tests replace); a test may also replace `now` itself.
struct Clock {
    std::function<double()> now;
};

// Settings of the shell (built-in values; no file holds them yet).
struct Settings {
    std::string makerMail = "mailto:contact@numbrel.example";    // Info > "Sonavel - Mail"
    std::string makerWeb = "https://numbrel.example/";           // Info > "Sonavel - Web"
    std::string arithmeticTaskLibrary = "https://numbrel.example/tasks/";  // arithmetic tutor's "Charge  Leçon"
    std::string powerTaskLibrary = "https://numbrel.example/tasks/powers/";      // power tutor's "Charge  Leçon"
    std::string fractionTaskLibrary = "https://numbrel.example/tasks/fractions/";  // fraction tutor's "Charge  Leçon"
    std::string defaultPassword = "pluvok";  // test password when no password file exists
    std::string configDir;  // folder of "InsertVerif.txt"; empty: $XDG_CONFIG_HOME/numbrel or ~/.config/numbrel
};

// What the tutors ask of the shell. The shell's windows implement it.
class ShellServices {
public:
    virtual ~ShellServices() = default;
    // Task editor: its memo's whole text as stored (callers trim and upper-case).
    virtual std::string memoText() const { return {}; }
    // The memo's count of changes (ui::Edit::textChanges), by which a tutor
    // knows its task text is still the memo's; none where it cannot be told.
    virtual std::optional<unsigned> memoChanges() const { return std::nullopt; }
    virtual void showTaskEditor() {}
    virtual void setTaskEditorCaption(const std::string&) {}
    // Presses the task editor's "Evaluation": the report of the tutor in use,
    // shown in its own window; the task text and the work under way are left
    // as they are.
    virtual void pressEvaluation() {}
    virtual nb::ui::Form* taskEditor() { return nullptr; }
    // Other shell windows.
    virtual void showTestSetup() {}
    virtual void showRandomWriter() {}
    virtual void showAlgebraGuide() {}
    virtual void closeAlgebraGuide() {}
    virtual void showArithmeticGuide() {}
    virtual void closeArithmeticGuide() {}
    virtual nb::ui::Form* mainMenu() { return nullptr; }
    // The hint of the control under the mouse, in any window ("short|long");
    // the task editor's status bar shows its long part. Front ends call it.
    virtual void showHint(const std::string&) {}
};

// Everything the windows share; one instance lives for the program's life.
struct AppContext {
    AppContext(nb::ui::Application& a, nb::speech::Speech& s) : app(a), speech(s) {
        clock.now = [&a] { return a.clock().oleNow(); };
    }

    nb::ui::Application& app;    // the toolkit (windows, dialogs, printer, clock)
    nb::speech::Speech& speech;  // the speech engine
    Flags flags;                 // section, area and test flags
    TutorRegistry registry;      // the tutor in use
    Random random;               // the one pseudo-random generator
    Clock clock;                 // now() for lesson times and report dates
    Settings settings;           // mail, web, task libraries, password default
    double LessonEndTime = 0;    // end of the arithmetic lesson (OLE date), read by the report
    // The section last entered from the main menu. It stays in hand while its
    // window is closed: entering it again resumes it where it was left;
    // entering another opens that one afresh.
    Section sectionInHand = Section::None;
    // From "Commencer le test" to "Fin Test" (with the teacher's password):
    // every section button of the main menu brings the test's section back.
    bool testUnderWay = false;
    std::string TaskText;        // task text stored by the power tutor's "Charge  Leçon"

    ShellServices* shell = nullptr;  // the shell's windows (null until built)
    Tutor* arithmetic = nullptr;     // TFormNUM
    Tutor* integer = nullptr;        // TForm7
    Tutor* signedTutor = nullptr;    // TForm8
    Tutor* power = nullptr;          // TFormPt
    Tutor* fraction = nullptr;       // TFormPotFr

    Tutor* tutor(TutorKind k) const {
        switch (k) {
            case TutorKind::Arithmetic: return arithmetic;
            case TutorKind::Integer: return integer;
            case TutorKind::Signed: return signedTutor;
            case TutorKind::Power: return power;
            case TutorKind::Fraction: return fraction;
        }
        return nullptr;
    }
    Tutor* tutorInUse() const { return tutor(registry.inUse()); }
};

}  // namespace nb::app
