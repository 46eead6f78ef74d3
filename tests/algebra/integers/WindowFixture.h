#pragma once
// The integer tutor's real window on a headless application: a manual clock,
// scripted dialogs, a recording printer and speech, and a shell whose task
// editor holds `shell.memo`. Keys are typed through the toolkit's key path.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "algebra/integers/TForm7.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"

namespace nb::alg::integers::testing {

class Shell : public nb::app::ShellServices {
public:
    std::string memoText() const override { return memo; }
    void showTaskEditor() override { ++editorShown; }
    void pressEvaluation() override { ++evaluations; }
    std::string memo;
    int editorShown = 0, evaluations = 0;
};

struct WindowFixture : ::testing::Test {
    nb::ui::Application app;
    nb::speech::RecordingSpeech speech;
    nb::app::AppContext ctx{app, speech};
    Shell shell;
    std::unique_ptr<TForm7> form;
    nb::ui::ScriptedDialogs* dialogs = nullptr;
    nb::ui::RecordingPrinter* printer = nullptr;

    void SetUp() override {
        auto services = nb::ui::installHeadlessServices(app);
        dialogs = services.dialogs;
        printer = services.printer;
        ctx.shell = &shell;
        form = std::make_unique<TForm7>(ctx);
        form->show();
    }
    std::string text(const std::string& name) { return form->find(name)->text(); }
    void typeInto(nb::ui::Control& c, const std::string& keys) {
        for (char ch : keys) app.typeKey(c, nb::ui::strokeForChar(static_cast<unsigned char>(ch)));
    }
    // Types where the focus is, as a pupil does, handling queued keystrokes after each key.
    void type(const std::string& keys) {
        for (char ch : keys) {
            app.typeKey(*app.focused(), nb::ui::strokeForChar(static_cast<unsigned char>(ch)));
            app.processMessages();
        }
    }
    void press(const std::string& button) { form->get<nb::ui::Button>(button)->click(); }
    // "Reponds" on a task from its first expression, as the main menu leaves the position.
    void answer(const std::string& task) {
        shell.memo = task;
        form->find("IndEspr")->setText("0");
        press("RispondiTuAlg");
    }
};

}  // namespace nb::alg::integers::testing
