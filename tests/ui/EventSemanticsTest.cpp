// The event semantics the windows rely on: what runs, in which order, and
// what does not run, for changes made from code and for the user's input.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/Headless.h"
#include "ui/UI.h"

using namespace nb::ui;

namespace {

struct Rig {
    Application app;
    ScriptedDialogs* dialogs;
    ManualClock* clock;
    Form form{app, "Main", "Main"};
    std::vector<std::string> log;

    Rig() {
        const HeadlessServices services = installHeadlessServices(app);
        dialogs = services.dialogs;
        clock = services.clock;
        form.show();
    }

    // Records every handler of an edit under its name.
    template <class T>
    T* watched(const std::string& name) {
        T* c = form.add<T>(name);
        c->onChange = [this, c] { log.push_back("change:" + c->text()); };
        c->onKeyDown = [this](KeyEvent& k) { log.push_back("down:" + std::to_string(k.key)); };
        c->onKeyPress = [this](char32_t& ch) { log.push_back("press:" + utf8::encode(ch)); };
        c->onKeyUp = [this](KeyEvent& k) { log.push_back("up:" + std::to_string(k.key)); };
        return c;
    }
};

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : " ") + x;
    return s;
}

}  // namespace

TEST(EventSemantics, TextFromCodeRunsChangeOnlyWhenItDiffers) {
    struct Case {
        Kind kind;
        std::string before, after;
        int changes;
    } cases[] = {
        {Kind::Edit, "12", "12", 0},     {Kind::Edit, "12", "13", 1},     {Kind::Edit, "12", "", 1},
        {Kind::Memo, "a\r\nb", "a\r\nb", 0}, {Kind::Memo, "a\r\nb", "a\r\nc", 1},
        {Kind::RichEdit, "x", "x", 0},   {Kind::RichEdit, "x", "X", 1},
    };
    for (const Case& c : cases) {
        Rig r;
        Edit* e = c.kind == Kind::Edit   ? r.form.add<Edit>("E")
                  : c.kind == Kind::Memo ? static_cast<Edit*>(r.form.add<Memo>("E"))
                                         : r.form.add<RichEdit>("E");
        e->setText(c.before);
        int n = 0;
        e->onChange = [&] { ++n; };
        e->setText(c.after);
        EXPECT_EQ(n, c.changes) << kindName(c.kind) << " '" << c.before << "' -> '" << c.after << "'";
        EXPECT_EQ(e->text(), c.after);
    }
}

// A text written back by the program over what is typed keeps the caret where
// the pupil types: at the same distance from the end (a selection counts from
// its end); setText puts it in front of the text.
TEST(EventSemantics, TextWrittenBackKeepsTheCaretFromTheEnd) {
    struct Case {
        std::string before;
        int selStart, selLength;
        std::string after;
        int caret;
        int changes;
    } cases[] = {
        {"128", 3, 0, "12", 2, 1},     // a refused last digit taken away
        {"12345678", 8, 0, "1234", 4, 1},  // an overfilled box put right
        {"", 0, 0, "5", 1, 1},         // written into an empty box
        {"1238", 2, 0, "123", 1, 1},   // the caret inside the number
        {"12", 0, 2, "1", 1, 1},       // a selection: its end is kept
        {"12", 1, 0, "12", 1, 0},      // the same text: nothing moves, nothing runs
        {"12", 2, 0, "", 0, 1},
    };
    for (const Case& c : cases) {
        Rig r;
        auto* e = r.form.add<Edit>("E");
        e->setText(c.before);
        e->setSelection(c.selStart, c.selLength);
        int n = 0;
        e->onChange = [&] { ++n; };
        e->writeBack(c.after);
        SCOPED_TRACE("'" + c.before + "' -> '" + c.after + "'");
        EXPECT_EQ(e->text(), c.after);
        EXPECT_EQ(e->selStart(), c.caret);
        EXPECT_EQ(e->selLength(), c.changes ? 0 : c.selLength);
        EXPECT_EQ(n, c.changes);
    }
    Rig r;
    auto* e = r.form.add<Edit>("E");
    e->setText("128");
    e->setSelection(3, 0);
    e->setText("12");
    EXPECT_EQ(e->selStart(), 0);
}

TEST(EventSemantics, ButtonPressedFromCodeRunsEvenDisabledButUserClickDoesNot) {
    struct Case {
        bool enabled, byUser, blocked;
        int runs;
    } cases[] = {
        {true, false, false, 1}, {false, false, false, 1}, {true, true, false, 1},
        {false, true, false, 0}, {true, true, true, 0},    {true, false, true, 1},
    };
    for (const Case& c : cases) {
        Rig r;
        auto* b = r.form.add<Button>("B");
        int n = 0;
        b->onClick = [&] { ++n; };
        b->setEnabled(c.enabled);
        r.app.blockInput(c.blocked);
        if (c.byUser) r.app.userClick(*b);
        else b->click();
        EXPECT_EQ(n, c.runs) << "enabled=" << c.enabled << " user=" << c.byUser << " blocked=" << c.blocked;
    }
}

TEST(EventSemantics, KeyPathOrderAndDiscardedKeys) {
    struct Case {
        const char* name;
        std::string before;
        char32_t typed;
        bool discard;
        std::string after;
        std::string events;
    } cases[] = {
        {"digit", "", U'7', false, "7", "down:55 press:7 change:7 up:55"},
        {"letter appended", "1", U'a', false, "1a", "down:65 press:a change:1a up:65"},
        {"backspace", "12", U'\b', false, "1", "down:8 press:\b change:1 up:8"},
        {"backspace on empty box", "", U'\b', false, "", "down:8 press:\b up:8"},
        {"discarded in key press", "1", U'x', true, "1", "down:88 press:x up:88"},
    };
    for (const Case& c : cases) {
        Rig r;
        auto* e = r.watched<Edit>("E");
        e->setText(c.before);
        e->setSelection(e->length(), 0);
        e->setFocus();
        if (c.discard) {
            auto inner = e->onKeyPress;
            e->onKeyPress = [inner](char32_t& ch) { inner(ch); ch = 0; };
        }
        r.log.clear();
        r.app.typeKey(*e, strokeForChar(c.typed));
        EXPECT_EQ(e->text(), c.after) << c.name;
        EXPECT_EQ(joined(r.log), c.events) << c.name;
    }
}

TEST(EventSemantics, KeyDownSwallowedStopsTheKey) {
    Rig r;
    auto* e = r.watched<Edit>("E");
    e->onKeyDown = [&](KeyEvent& k) { r.log.push_back("down"); k.key = 0; };
    r.app.typeKey(*e, strokeForChar(U'5'));
    EXPECT_EQ(e->text(), "");
    EXPECT_EQ(joined(r.log), "down");
}

TEST(EventSemantics, DigitRowAndShiftReachKeyHandlers) {
    Rig r;
    auto* e = r.form.add<Edit>("E");
    KeyEvent seen;
    e->onKeyDown = [&](KeyEvent& k) { seen = k; };
    // AZERTY: the digit-row key 2 without Shift types "é".
    KeyStroke plain{'2', U'é', 2, false, false};
    r.app.typeKey(*e, plain);
    EXPECT_EQ(seen.digitRow, 2);
    EXPECT_FALSE(seen.shift);
    EXPECT_EQ(e->text(), "é");
    r.app.typeKey(*e, strokeForChar(U'3'));
    EXPECT_EQ(seen.digitRow, 3);
    EXPECT_TRUE(seen.shift);
    EXPECT_EQ(e->text(), "é3");
}

TEST(EventSemantics, ChangeHandlersMayRunReentrantly) {
    Rig r;
    auto* e = r.form.add<Edit>("E");
    int depth = 0, maxDepth = 0, runs = 0;
    e->onChange = [&] {
        ++runs;
        maxDepth = std::max(maxDepth, ++depth);
        // Upper-cases what was typed: a second change runs inside the first.
        std::string up = e->text();
        for (char& ch : up) ch = char(std::toupper(static_cast<unsigned char>(ch)));
        e->setText(up);
        --depth;
    };
    r.app.typeKey(*e, strokeForChar(U'b'));
    EXPECT_EQ(e->text(), "B");
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(maxDepth, 2);
}

TEST(EventSemantics, ErrorInsideAHandlerIsShownAndTheProgramGoesOn) {
    Rig r;
    auto* b = r.form.add<Button>("B");
    auto* e = r.form.add<Edit>("E");
    b->onClick = [] { throw std::runtime_error("fichier introuvable"); };
    e->onChange = [&] {
        Application::InputBlock block(r.app);
        throw std::invalid_argument("pas un nombre");
    };
    r.app.userClick(*b);
    r.app.typeKey(*e, strokeForChar(U'x'));
    r.app.post([] { throw std::runtime_error("tâche"); });
    r.app.processMessages();
    ASSERT_EQ(r.dialogs->shown().size(), 3u);
    EXPECT_EQ(r.dialogs->shown()[0].text, "fichier introuvable");
    EXPECT_EQ(r.dialogs->shown()[1].text, "pas un nombre");
    EXPECT_EQ(r.dialogs->shown()[2].text, "tâche");
    EXPECT_EQ(r.dialogs->shown()[0].kind, "message");
    EXPECT_EQ(e->text(), "x");             // the box kept the key; only the handler ended
    EXPECT_FALSE(r.app.inputBlocked());  // released on the way out
    int n = 0;
    b->onClick = [&] { ++n; };
    r.app.userClick(*b);
    EXPECT_EQ(n, 1);
}

TEST(EventSemantics, CheckAndRadioFromCodeClickOnlyOnChange) {
    struct Case {
        Kind kind;
        bool initial, set;
        int clicks;
    } cases[] = {
        {Kind::CheckBox, false, true, 1},    {Kind::CheckBox, true, true, 0},     {Kind::CheckBox, true, false, 1},
        {Kind::CheckBox, false, false, 0},   {Kind::RadioButton, false, true, 1}, {Kind::RadioButton, true, true, 0},
    };
    for (const Case& c : cases) {
        Rig r;
        CheckBox* b = c.kind == Kind::CheckBox ? r.form.add<CheckBox>("C") : r.form.add<RadioButton>("C");
        b->setChecked(c.initial);
        int n = 0;
        b->onClick = [&] { ++n; };
        b->setChecked(c.set);
        EXPECT_EQ(n, c.clicks) << kindName(c.kind) << " " << c.initial << "->" << c.set;
        EXPECT_EQ(b->checked(), c.set);
    }
}

TEST(EventSemantics, RadioButtonsOfOneParentExcludeEachOtherSilently) {
    Rig r;
    auto* group = r.form.add<GroupBox>("G");
    auto* a = r.form.add<RadioButton>("A", group);
    auto* b = r.form.add<RadioButton>("B", group);
    auto* other = r.form.add<RadioButton>("O");  // another parent, another group
    a->setChecked(true);
    other->setChecked(true);
    int aClicks = 0;
    a->onClick = [&] { ++aClicks; };
    r.app.userClick(*b);
    EXPECT_TRUE(b->checked());
    EXPECT_FALSE(a->checked());
    EXPECT_EQ(aClicks, 0);
    EXPECT_TRUE(other->checked());
}

TEST(EventSemantics, SimulatedKeystrokeQueuedRunsAfterTheHandlerImmediateInside) {
    for (Delivery d : {Delivery::Queued, Delivery::Immediate}) {
        Rig r;
        auto* e = r.form.add<Edit>("E");
        e->setFocus();
        std::vector<std::string> log;
        bool erased = false;
        e->onChange = [&] {
            log.push_back("change:" + e->text());
            if (e->text() == "9" && !erased) {
                erased = true;
                r.app.sendKeyStroke(strokeForChar(U'\b'), d);  // erase a wrong digit
                log.push_back("handler returns");
            }
        };
        r.app.typeKey(*e, strokeForChar(U'9'));
        r.app.processMessages();
        const char* want = d == Delivery::Queued ? "change:9 handler returns change:" : "change:9 change: handler returns";
        EXPECT_EQ(joined(log), want);
        EXPECT_EQ(e->text(), "");
    }
}

TEST(EventSemantics, BlockedInputIsHeldAndDeliveredInOrderOnceFree) {
    Rig r;
    auto* e = r.form.add<Edit>("E");
    auto* other = r.form.add<Edit>("F");
    auto* box = r.form.add<GroupBox>("G");
    std::vector<std::string> presses;
    box->onMouseDown = [&](const MouseDown& m) {
        presses.push_back(std::string(m.button == MouseButton::Right ? "right" : "left") + (m.rightHeld ? "+held" : ""));
    };
    e->setFocus();
    {
        Application::InputBlock block(r.app);
        r.app.typeKey(*e, strokeForChar(U'1'));
        r.app.userFocus(*other);  // a focus move without a click is the window system's, not the pupil's
        r.app.userMouseDown(*box, MouseDown{MouseButton::Right, false, true});
        r.app.userClick(*other);
        r.app.typeKey(*e, strokeForChar(U'2'));  // the window system still had the focus on E
        r.app.processMessages();
        EXPECT_EQ(e->text(), "");
        EXPECT_TRUE(e->focused());
        EXPECT_TRUE(presses.empty());
        r.app.sendKeyStroke(strokeForChar(U'0'), Delivery::Immediate);  // the program's own keystroke
        EXPECT_EQ(e->text(), "0");
    }
    EXPECT_FALSE(r.app.inputBlocked());
    EXPECT_TRUE(r.app.holdingInput());
    r.app.typeKey(*other, strokeForChar(U'3'));  // made now, it comes after what is held
    EXPECT_EQ(other->text(), "");
    r.app.processMessages();
    EXPECT_FALSE(r.app.holdingInput());
    EXPECT_EQ(e->text(), "01");
    EXPECT_EQ(other->text(), "23");  // the keys after the click went where the click put the focus
    EXPECT_TRUE(other->focused());
    EXPECT_EQ(presses, (std::vector<std::string>{"right+held"}));
}

TEST(EventSemantics, HeldInputWaitsForAHandlerThatBlocksAgain) {
    // The first held key is read aloud with input blocked: the keys after it
    // are held again until that reading ends, and arrive one by one.
    Rig r;
    auto* e = r.form.add<Edit>("E");
    std::vector<std::string> log;
    e->onChange = [&] {
        log.push_back(e->text());
        Application::InputBlock reading(r.app);
        r.app.processMessages();  // the reading waits on the event loop
    };
    e->setFocus();
    {
        Application::InputBlock block(r.app);
        for (char32_t d : {U'4', U'5', U'6'}) r.app.typeKey(*e, strokeForChar(d));
    }
    r.app.processMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"4", "45", "456"}));
}

TEST(EventSemantics, AHandlerThatRunsUntilStoppedTakesOnlyTheStopInItsPauses) {
    // A reading that goes on, pause after pause, until it is over or stopped.
    // What the user does meanwhile waits for its end, in order, as if made
    // then; a click on the control that interrupts is taken in the next pause,
    // also one waiting on a sentence read with input blocked, ahead of what
    // waits, and nowhere else. From then on the handler is told stopped.
    Rig r;
    auto* e = r.form.add<Edit>("E");
    auto* start = r.form.add<Button>("Start");
    auto* next = r.form.add<Button>("Next");
    auto* stop = r.form.add<Button>("Stop");
    stop->interrupts = true;
    std::vector<std::string> log;
    bool stopped = false;
    int pauses = 0;
    std::function<void(int)> onPause;
    bool waits = true;
    start->onClick = [&] {
        std::optional<Application::UserWait> reading;
        if (waits) reading.emplace(r.app, [&] { return stopped; });
        log.push_back("start");
        e->setFocus();  // where the keys made meanwhile go
        for (pauses = 1; pauses <= 4 && !stopped; ++pauses) {
            if (onPause) onPause(pauses);
            r.app.processMessages();
        }
        log.push_back("end " + std::to_string(pauses - 1));
    };
    next->onClick = [&] { log.push_back("next"); };
    stop->onClick = [&] {
        stopped = true;
        log.push_back("stop");
    };
    e->onChange = [&] { log.push_back("key " + e->text()); };
    struct Case {
        const char* name;
        bool waits, withStop, stopWhileBlocked;
        std::vector<std::string> want;
    } cases[] = {
        {"left to its end", true, false, false, {"start", "end 4", "key 7", "next"}},
        // The key made before the stop goes where the focus is at the end:
        // on the button the stop's click focused.
        {"stopped", true, true, false, {"start", "stop", "end 2", "next"}},
        {"stopped while a sentence is read", true, true, true, {"start", "stop", "end 2", "next"}},
        // A handler that ends by itself takes no input in its pauses.
        {"not waiting for the user", false, true, false, {"start", "end 4", "key 7", "next", "stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        e->setText("");
        log.clear();
        stopped = false;
        waits = c.waits;
        onPause = [&](int n) {
            if (n != 2) return;
            Application::InputBlock block(r.app);  // the keys and clicks made while it reads
            r.app.typeKey(*e, strokeForChar(U'7'));
            r.app.userClick(*next);
            if (c.withStop) r.app.userClick(*stop);
            if (!c.stopWhileBlocked) return;
            EXPECT_FALSE(r.app.userStopped());
            r.app.processMessages();  // the wait for the sentence's end
            EXPECT_TRUE(stopped);
            EXPECT_TRUE(r.app.userStopped());  // what it waits on ends now
        };
        r.app.userClick(*start);
        r.app.processMessages();
        EXPECT_EQ(log, c.want);
        EXPECT_FALSE(r.app.holdingInput());
        EXPECT_FALSE(r.app.userStopped());  // only while the handler runs
    }
    // Clicked while the reading itself still waits its turn, the stop is
    // taken at the reading's first pause, ahead of the key held between
    // them (which then goes to the stop's button, as above).
    SCOPED_TRACE("stopped while the reading still waits");
    e->setText("");
    log.clear();
    stopped = false;
    waits = true;
    onPause = nullptr;
    {
        Application::InputBlock block(r.app);
        r.app.userClick(*start);
        r.app.typeKey(*e, strokeForChar(U'7'));
        r.app.userClick(*stop);
    }
    r.app.processMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "stop", "end 1"}));
    EXPECT_FALSE(r.app.holdingInput());
}

TEST(EventSemantics, HeldInputOnAControlThatWentOrCannotTakeItIsDropped) {
    Rig r;
    auto* button = r.form.add<Button>("B");
    int clicks = 0;
    button->onClick = [&] { ++clicks; };
    {
        Application::InputBlock block(r.app);
        auto dialog = std::make_unique<Form>(r.app, "Dialog", "Dialog");
        dialog->show();
        auto* ok = dialog->add<Button>("Ok");
        ok->onClick = [&] { ++clicks; };
        r.app.userClick(*ok);
        r.app.userClick(*dialog);
        r.app.userClick(*button);
        button->setEnabled(false);
    }  // the dialog is gone before its held clicks are delivered
    r.app.processMessages();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(r.app.holdingInput());
}

TEST(EventSemantics, TheObserverHearsEachChangeOfBlockingOnce) {
    struct Watch : Observer {
        std::vector<bool> changes;
        void inputBlockChanged(bool blocked) override { changes.push_back(blocked); }
    } watch;
    Rig r;
    r.app.setObserver(&watch);
    {
        Application::InputBlock outer(r.app);
        Application::InputBlock inner(r.app);
    }
    r.app.setObserver(nullptr);
    EXPECT_EQ(watch.changes, (std::vector<bool>{true, false}));
}

TEST(EventSemantics, FocusMovesRunExitThenEnter) {
    Rig r;
    auto* a = r.form.add<Edit>("A");
    auto* b = r.form.add<Edit>("B");
    std::vector<std::string> log;
    a->onExit = [&] { log.push_back("exit A"); };
    b->onEnter = [&] { log.push_back("enter B"); };
    a->setFocus();
    r.app.userFocus(*b);
    EXPECT_EQ(joined(log), "exit A enter B");
    EXPECT_TRUE(b->focused());
    b->hide();
    EXPECT_EQ(r.app.focused(), nullptr);  // a hidden box loses the focus
}

TEST(EventSemantics, ClipboardKeysEditTheBox) {
    Rig r;
    auto* e = r.form.add<Edit>("E");
    auto* m = r.form.add<Memo>("M");
    r.app.clipboard().setText("ab\r\ncd");
    KeyStroke paste{'V', 0x16, -1, false, true};
    r.app.typeKey(*e, paste);
    r.app.typeKey(*m, paste);
    EXPECT_EQ(e->text(), "ab");  // a one-line box keeps the first line
    EXPECT_EQ(m->text(), "ab\r\ncd");
    r.app.typeKey(*m, KeyStroke{'A', 0x01, -1, false, true});
    r.app.typeKey(*m, KeyStroke{'X', 0x18, -1, false, true});
    EXPECT_EQ(m->text(), "");
    EXPECT_EQ(r.app.clipboard().text(), "ab\r\ncd");
}

TEST(EventSemantics, ClosingTheMainFormEndsTheProgram) {
    Rig r;
    Form second(r.app, "Second");
    second.show();
    second.close();
    EXPECT_FALSE(r.app.terminated());
    r.form.onClose = [](CloseAction& a) { a = CloseAction::None; };
    r.form.close();
    EXPECT_FALSE(r.app.terminated());
    r.form.onClose = nullptr;
    r.form.close();
    EXPECT_TRUE(r.app.terminated());
}

// A close made while input is held waits its turn among the clicks: the
// click before it is taken, the window then closes (the program ends where it
// is the main one), and what was aimed at the closed window after it is
// dropped.
TEST(EventSemantics, AHeldCloseTakesEffectInItsTurn) {
    for (const bool mainForm : {false, true}) {
        SCOPED_TRACE(mainForm ? "the main form" : "a dialog");
        Rig r;
        Form dialog(r.app, "Dialog");
        dialog.show();
        Form& closed = mainForm ? r.form : dialog;
        auto* ok = closed.add<Button>("Ok");
        ok->onClick = [&] { r.log.push_back("ok"); };
        closed.onHide = [&] { r.log.push_back("hidden"); };
        {
            Application::InputBlock block(r.app);
            r.app.userClick(*ok);
            r.app.userClose(closed);
            r.app.userClick(*ok);
            r.app.processMessages();
            EXPECT_TRUE(closed.visible());
        }
        r.app.processMessages();
        EXPECT_EQ(joined(r.log), "ok hidden");
        EXPECT_FALSE(closed.visible());
        EXPECT_EQ(r.app.terminated(), mainForm);
        EXPECT_FALSE(r.app.holdingInput());
    }
}

TEST(EventSemantics, KeyPreviewFormSeesKeysOnceFirst) {
    Rig r;
    auto* e = r.form.add<Edit>("E");
    std::vector<std::string> log;
    r.form.keyPreview = true;
    r.form.onKeyPress = [&](char32_t&) { log.push_back("form"); };
    e->onKeyPress = [&](char32_t&) { log.push_back("box"); };
    r.app.typeKey(*e, strokeForChar(U'a'));
    r.app.typeKey(r.form, strokeForChar(U'a'));
    EXPECT_EQ(joined(log), "form box form");
}

TEST(Memo, LinesAreIndexedAndJoinedByCrLf) {
    Rig r;
    auto* m = r.form.add<Memo>("M");
    int changes = 0;
    m->onChange = [&] { ++changes; };
    m->setLines({"un", "deux"});
    m->addLine("trois");
    m->insertLine(0, "zéro");
    m->setLine(2, "DEUX");
    m->deleteLine(1);
    EXPECT_EQ(m->text(), "zéro\r\nDEUX\r\ntrois");
    EXPECT_EQ(m->lineCount(), 3);
    EXPECT_EQ(m->line(2), "trois");
    EXPECT_EQ(changes, 5);
    // Out of range: nothing happens, nothing runs.
    m->setLine(7, "x");
    m->deleteLine(-1);
    EXPECT_EQ(m->line(9), "");
    EXPECT_EQ(changes, 5);
    // Return typed at the end starts a new line.
    m->setSelection(m->length(), 0);
    r.app.typeKey(*m, strokeForChar(U'\r'));
    r.app.typeKey(*m, strokeForChar(U'4'));
    EXPECT_EQ(m->lineCount(), 4);
    EXPECT_EQ(m->line(3), "4");
    EXPECT_TRUE(m->modified);
    m->clear();
    EXPECT_EQ(m->lineCount(), 0);
}

// The count of lines is that of the lines the memo gives, at every kind of
// line break.
TEST(Memo, CountsTheLinesItGives) {
    struct Case { const char* text; int lines; };
    const Case cases[] = {{"", 0},          {"a", 1},         {"a\r\n", 2},       {"a\rb", 2},
                          {"a\nb\n", 3},    {"\r\n\r\n", 3},  {"a\n\rb", 3},      {"\r\r\n", 3}};
    for (const auto& c : cases) {
        Rig r;
        auto* m = r.form.add<Memo>("M");
        m->setText(c.text);
        EXPECT_EQ(m->lineCount(), c.lines) << c.text;
        EXPECT_EQ(m->lines().size(), std::size_t(c.lines)) << c.text;
    }
}

TEST(Memo, CaretKeysWalkLines) {
    struct Case {
        int caret;
        int key;
        int want;
    } cases[] = {
        // "ab" CR LF "cdef" CR LF "g": lines start at 0, 4 and 10.
        {6, vk::Home, 4}, {6, vk::End, 8},  {6, vk::Up, 2},    {7, vk::Up, 2},   {1, vk::Down, 5},
        {7, vk::Down, 11}, {1, vk::Up, 1},  {11, vk::Down, 11}, {3, vk::Right, 4}, {0, vk::Left, 0},
    };
    for (const Case& c : cases) {
        Rig r;
        auto* m = r.form.add<Memo>("M");
        m->setText("ab\r\ncdef\r\ng");
        m->setSelection(c.caret, 0);
        r.app.typeKey(*m, KeyStroke{c.key, 0, -1, false, false});
        EXPECT_EQ(m->selStart(), c.want) << "caret " << c.caret << " key " << c.key;
    }
}

TEST(Timers, RunOnTheApplicationClock) {
    Rig r;
    auto* t = r.form.add<Timer>("T");
    int ticks = 0;
    t->onTimer = [&] { ++ticks; };
    t->setInterval(20);
    r.clock->advance(19);
    r.app.processMessages();
    EXPECT_EQ(ticks, 0);
    r.clock->advance(1);
    r.app.processMessages();
    EXPECT_EQ(ticks, 1);
    r.app.sleep(40);  // a pause keeps the messages going
    EXPECT_EQ(ticks, 2);
    t->setEnabled(false);
    r.clock->advance(100);
    r.app.processMessages();
    EXPECT_EQ(ticks, 2);
    t->setEnabled(true);  // starts a fresh interval
    r.clock->advance(19);
    r.app.processMessages();
    EXPECT_EQ(ticks, 2);
    r.clock->advance(1);
    r.app.processMessages();
    EXPECT_EQ(ticks, 3);
}

TEST(Timers, ANewTimerWaitsItsFirstInterval) {
    Rig r;
    r.clock->advance(5000);
    auto* t = r.form.add<Timer>("T");
    int ticks = 0;
    t->onTimer = [&] { ++ticks; };
    r.app.processMessages();
    EXPECT_EQ(ticks, 0);
    r.clock->advance(t->interval());
    r.app.processMessages();
    EXPECT_EQ(ticks, 1);
}

TEST(EventSemantics, AGroupBoxCaptionShownByItsLabelFollowsEveryText) {
    Rig r;
    auto* box = r.form.add<GroupBox>("Box");
    box->setText("before");
    auto* label = r.form.add<Label>("BoxTitle", box);
    box->showCaptionIn(label);
    EXPECT_EQ(label->text(), "before");  // the text given before the label is taken over
    for (const char* t : {"Reponds", "", "12345 : 67"}) {
        box->setText(t);
        EXPECT_EQ(box->text(), t);  // the box keeps its text for whoever reads it
        EXPECT_EQ(label->text(), t);
    }
    EXPECT_EQ(box->captionLabel(), label);
}

// A window that gives the focus back to its box: a button whose click opened
// another window leaves the caret in the box last typed in once the pupil is
// back (by the title bar, or by closing the other window), unless the focus
// was placed since or the box can no longer take it.
TEST(EventSemantics, BackFromAWindowAButtonOpenedTheFocusIsInTheBoxAgain) {
    struct Case {
        const char* name;
        bool returns;                     // the window's returnFocusToBox
        const char* button;               // the button clicked
        std::function<void(Rig&)> away;   // done while the other window is in front
        bool closeOther;                  // back by closing the other window
        const char* focus;                // what has the focus once back
    };
    const Case cases[] = {
        {"by the title bar", true, "Opens", nullptr, false, "Box"},
        {"by closing the other window", true, "Opens", nullptr, true, "Box"},
        {"not asked for", false, "Opens", nullptr, false, "Opens"},
        {"a button that opens nothing", true, "Stays", nullptr, false, "Stays"},
        {"focus placed meanwhile", true, "Opens",
         [](Rig& r) { r.form.get<Edit>("Next")->setFocus(); }, false, "Next"},
        {"box hidden meanwhile", true, "Opens", [](Rig& r) { r.form.get<Edit>("Box")->hide(); }, false, "Opens"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        Form other{r.app, "Other", "Other"};
        r.form.returnFocusToBox = c.returns;
        auto* box = r.form.add<Edit>("Box");
        r.form.add<Edit>("Next");
        r.form.add<Button>("Opens")->onClick = [&] { other.show(); };
        r.form.add<Button>("Stays");
        r.app.userFocus(*box);
        r.app.typeKey(*box, KeyStroke{0, U'7'});
        r.app.userClick(*r.form.get<Button>(c.button));
        if (c.away) c.away(r);
        if (c.closeOther) other.close();
        r.app.activate(&r.form);
        ASSERT_TRUE(r.app.focused());
        EXPECT_EQ(r.app.focused()->name(), c.focus);
        if (std::string(c.focus) != "Box") continue;
        // The space bar goes to the box, not to the button that opened the window.
        int opened = 0;
        r.form.get<Button>("Opens")->onClick = [&] { ++opened; };
        r.app.typeKey(*r.app.focused(), KeyStroke{0, U' '});
        EXPECT_EQ(box->text(), "7 ");
        EXPECT_EQ(opened, 0);
    }
}
