#pragma once
// A headless arithmetic tutor with a recording speech engine, a task editor
// that only holds its text, and a clock whose pauses take no time.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Context.h"
#include "arithmetic/FormNUM.h"
#include "speech/Speech.h"
#include "ui/Headless.h"
#include "ui/UI.h"

namespace nb::arith::test {

using Strings = std::vector<std::string>;

// Records every request; numbers get stand-in words ("#12", "un" for 1,
// none below 1).
// Like the real engine it shows what it reads in the tutor's operation box.
class RecordingSpeech : public speech::Speech {
public:
    RecordingSpeech() { setLogging(true); }
    std::string NumberToWords(long long n) override {
        if (n < 1) return {};
        return n == 1 ? std::string("un") : "#" + std::to_string(n);
    }

    // Called with each text spoken, as it is spoken: what the window shows
    // while a word is heard.
    std::function<void(std::string_view)> onSpeak;

    // Where set, how long each text sounds (ms of the program's clock); each
    // utterance then waits for its end as the engine does, looking at the
    // events every 5 ms (`onLook` after each look), a reading with input
    // blocked, and ends at once in a handler the user has stopped.
    std::function<double(std::string_view)> lasts;
    std::function<void()> onLook;
    ui::Application* app = nullptr;

protected:
    void speakText(std::string_view t) override {
        if (onSpeak) onSpeak(t);
        sound(t);
    }
    void readAloud(std::string_view t) override {
        std::optional<ui::Application::InputBlock> block;
        if (lasts && app) block.emplace(*app);
        auto* s = arithmeticSettings();
        if (s && s->withMessages() && s->anyAreaSet()) s->showReading(std::string(t));
        sound(t);
    }

private:
    void sound(std::string_view t) {
        if (!lasts || !app) return;
        const double until = app->clock().nowMs() + lasts(t);
        while (app->clock().nowMs() < until && !app->userStopped()) {
            app->sleep(5);
            if (onLook) onLook();
        }
    }
};

class FakeShell : public app::ShellServices {
public:
    std::string memo;
    int evaluations = 0;
    int editorShown = 0;
    std::string editorCaption;
    std::optional<unsigned> changes;  // none: the memo's changes cannot be told
    mutable int memoReads = 0;
    std::string memoText() const override {
        ++memoReads;
        return memo;
    }
    std::optional<unsigned> memoChanges() const override { return changes; }
    void showTaskEditor() override { ++editorShown; }
    void setTaskEditorCaption(const std::string& c) override { editorCaption = c; }
    void pressEvaluation() override { ++evaluations; }
};

enum class Section { Addition, Subtraction, Mixed, Multiplication, Division };

struct Rig {
    ui::Application app;
    RecordingSpeech speech;
    app::AppContext ctx{app, speech};
    FakeShell shell;
    std::unique_ptr<TFormNUM> form;
    ui::ScriptedDialogs* dialogs = nullptr;

    Rig() {
        dialogs = ui::installHeadlessServices(app).dialogs;
        ctx.shell = &shell;
        form = std::make_unique<TFormNUM>(ctx);
        speech.SpeechPause = 10;  // as the speech engine's window leaves it
    }

    TFormNUM& f() { return *form; }

    // What the main menu's section entries do to this window.
    void open(Section s) {
        auto& fl = ctx.flags;
        f().NumErr->setText("");
        f().show();
        fl.SectionOpened = 1;
        fl.AdditionArea = s == Section::Addition;
        fl.SubtractionArea = s == Section::Subtraction;
        fl.MultiplicationArea = s == Section::Multiplication;
        fl.DivisionArea = s == Section::Division;
        fl.MixedOperations = s == Section::Mixed;
        fl.GridOperationOpen = s == Section::Addition || s == Section::Subtraction;
        f().GrBAddizioni->setVisible(s == Section::Addition || s == Section::Subtraction);
        f().GrBSottrazioni->setVisible(s == Section::Subtraction);
        f().GrBMoltiplicazioni->setVisible(s == Section::Multiplication);
        f().GrBDivisioni->setVisible(s == Section::Division);
        if (s == Section::Addition) f().BtAddizione->click();
        if (s == Section::Subtraction) f().BtSottrazione->click();
        if (s == Section::Multiplication) f().BtMoltiplicazione->click();
        if (s == Section::Division) f().BtDivisione->click();
        for (ui::Button* b : {f().CarLez, f().ASCOLTA, f().RispondiTu, f().RISPONDI, f().BtStopLez, f().BtImpostaVerif})
            b->setEnabled(true);
        f().BtAiuto->setEnabled(false);
        f().BtValutazione->setEnabled(false);
        speech.clearRequests();
    }

    // A section opened with a task text in the editor.
    void open(Section s, const std::string& memo) {
        open(s);
        shell.memo = memo;
    }

    // The calculator's operand fields, as the pupil or the driver writes them.
    void operands(const std::string& a, const std::string& b) {
        f().RichOperat->setText(a);
        f().RichDivMol->setText(b);
        speech.clearRequests();
    }

    // Types into whichever box has the focus, one key at a time, letting the
    // queued keystrokes through after each.
    void type(const std::string& keys) {
        for (char c : keys) {
            ui::Control* target = app.focused();
            ASSERT_NE(target, nullptr) << "no focus for key " << c;
            app.typeKey(*target, ui::strokeForChar(static_cast<char32_t>(c)));
            app.processMessages();
        }
    }
    void typeInto(ui::Control& c, const std::string& keys) {
        app.userFocus(c);
        type(keys);
    }

    std::vector<std::string> spoken() const {
        std::vector<std::string> out;
        for (const auto& r : speech.requests()) out.push_back(r.text);
        return out;
    }
    // The column phrases and single words only: the reader's number words
    // ("#12") are left out.
    std::vector<std::string> phrases() const {
        std::vector<std::string> out;
        for (const auto& r : speech.requests())
            if (r.text.empty() || r.text[0] != '#') out.push_back(r.text);
        return out;
    }
    ui::Edit& cell(const std::string& name) const { return *form->get<ui::Edit>(name); }
    // Cells named prefix + suffix, joined with "." for an empty one.
    std::string cells(const std::string& prefix, std::initializer_list<const char*> suffixes) const {
        std::string s;
        for (const char* x : suffixes) s += cell(prefix + x).text().empty() ? "." : cell(prefix + x).text();
        return s;
    }
    // Clicks a cell as the pupil does and types into it.
    void clickCell(const std::string& name) {
        app.userClick(cell(name));
        app.processMessages();
    }
    std::string row(const std::array<ui::Edit*, kPlaces>& r) const {
        std::string s;
        for (int k = kPlaces; k >= 1; --k) s += r[k - 1]->text().empty() ? "." : r[k - 1]->text();
        return s;
    }
};

}  // namespace nb::arith::test
