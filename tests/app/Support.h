#pragma once
// A headless shell for the tests: the toolkit with scripted dialogs, a
// recording printer and a manual clock; the shell's windows; and stand-in
// tutor windows holding the named controls the shell drives.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/Guides.h"
#include "app/MainMenu.h"
#include "app/RandomWriter.h"
#include "app/ReportWindow.h"
#include "app/Shell.h"
#include "app/TaskEditor.h"
#include "app/TestSetup.h"
#include "speech/Speech.h"
#include "ui/UI.h"

namespace nb::app::test {

class SilentSpeech : public speech::Speech {
public:
    std::string NumberToWords(long long n) override { return std::to_string(n); }

protected:
    void speakText(std::string_view) override {}
    void readAloud(std::string_view) override {}
};

// A tutor window with the named controls the shell reads and writes. Every
// button press is recorded in `presses`, in order.
class StandInTutor : public ui::Form, public Tutor {
public:
    StandInTutor(AppContext& ctx, TutorKind k, const std::string& name) : ui::Form(ctx.app, name, name), Tutor(k), ctx_(ctx) {
        if (k != TutorKind::Arithmetic) {
            onShow = onActivate = [this, k] { ctx_.registry.markInUse(k); };
            onHide = [this, k] { ctx_.registry.clearMark(k); };
        }
    }
    ui::Form* form() override { return this; }

    ui::Button* button(const std::string& n) {
        auto* b = add<ui::Button>(n);
        b->onClick = [this, n] { presses.push_back(n); };
        return b;
    }
    ui::Label* label(const std::string& n, const std::string& text = "x") {
        auto* l = add<ui::Label>(n);
        l->setCaption(text);
        return l;
    }
    ui::GroupBox* box(const std::string& n) { return add<ui::GroupBox>(n); }
    ui::Edit* edit(const std::string& n, const std::string& text) {
        auto* e = add<ui::Edit>(n);
        e->setText(text);
        return e;
    }

    void setExprDone(int v) override { exprDone = v; }
    void setTaskPos(int v) override { taskPos = v; }
    double lessonStartTime() const override { return startTime; }
    double lessonEndTime() const override { return endTime; }
    std::optional<TaskCounts> taskCounts() const override { return counts; }
    int tasksGiven() const override { return given; }
    int answersRight() const override { return right; }
    // As the column tutor has them: its labels, counts and times as they stand.
    std::optional<ColumnFigures> columnFigures() const override {
        const auto text = [this](const char* n) {
            const ui::Control* c = find(n);
            return c ? c->text() : std::string();
        };
        return ColumnFigures{text("NumErr"), text("IndPrzComp"), text("LblIndiceCfrTotale"), given, right,
                             startTime,      ctx_.LessonEndTime};
    }
    void setTimingStarted(Byte b) override { timingStarted = b; }
    void setTaskTextCopy(const std::string& t) override { taskTextCopy = t; }

    std::vector<std::string> presses;
    int exprDone = -1, taskPos = -1, given = 0, right = 0;
    double startTime = 0, endTime = 0;
    std::optional<TaskCounts> counts;
    Byte timingStarted = 1;
    std::string taskTextCopy;

private:
    AppContext& ctx_;
};

// The arithmetic tutor's controls that the shell uses.
void addArithmeticControls(StandInTutor& t);
// An algebra tutor's controls; prefix "" for the integer tutor, "F" for the others.
void addAlgebraControls(StandInTutor& t, TutorKind k);

struct Shell_ {
    Shell_();
    ~Shell_();
    ui::Application app;
    ui::ScriptedDialogs* dialogs;
    ui::RecordingPrinter* printer;
    ui::ManualClock* clock;
    SilentSpeech speech;
    AppContext ctx{app, speech};
    Shell shell{ctx};
    std::unique_ptr<TNumbrel> menu;
    std::unique_ptr<StandInTutor> arith, integer, signedT, power, fraction;
    std::unique_ptr<TMainForm> editor;
    std::unique_ptr<TImpostaVerifica> testSetup;
    std::unique_ptr<TGuidaAlg> guideAlg;
    std::unique_ptr<TGuidaOpMat> guideOp;
    std::unique_ptr<TFormRand> rand;
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<TReportForm> report;
    StandInTutor* tutor(TutorKind k);
};

// A fresh empty folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace nb::app::test
