#pragma once
// The headless controls. A control holds its own state (text, font, colours,
// visibility, enablement, geometry) and raises events; a front end only
// mirrors it. All tutor logic runs on these classes without any display.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Keys.h"
#include "ui/MemoText.h"

namespace nb::ui {

class Application;
class Form;

enum class Kind {
    Form, Edit, Memo, RichEdit, Label, Button, BitButton, CheckBox, RadioButton,
    GroupBox, Image, Bevel, Panel, ToolBar, StatusBar, MenuItem, Timer
};
const char* kindName(Kind k);

// What changed, so a front end updates only that.
enum class Prop { Text, Font, Color, Visible, Enabled, ReadOnly, Bounds, Checked, Selection, Picture, Other };

enum class MouseButton { Left, Right, Middle };

// A mouse button pressed on a control: the button, the buttons and keys held
// with it (the pressed one among them), and where, in the control's own
// coordinates.
struct MouseDown {
    MouseButton button = MouseButton::Left;
    bool leftHeld = false, rightHeld = false, middleHeld = false;
    bool shift = false, ctrl = false;
    int x = 0, y = 0;
};

// A point in a form's window, in the window's own coordinates.
struct WindowPoint {
    int x = 0, y = 0;
};

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class Control {
public:
    Control(Form* form, Control* parent, std::string name, Kind kind);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    const std::string& name() const { return name_; }
    Kind kind() const { return kind_; }
    Form* form() const { return form_; }
    Control* parent() const { return parent_; }
    const std::vector<Control*>& children() const { return children_; }
    Application& app() const;

    // Text of an edit, caption of anything else.
    virtual const std::string& text() const { return text_; }
    virtual void setText(const std::string& t);
    const std::string& caption() const { return text(); }
    void setCaption(const std::string& t) { setText(t); }

    const Font& font() const { return font_; }
    void setFont(const Font& f);
    Color fontColor() const { return font_.color; }
    void setFontColor(Color c);
    Color color() const { return color_; }
    void setColor(Color c);

    bool visible() const { return visible_; }
    void setVisible(bool v);
    void show() { setVisible(true); }
    void hide() { setVisible(false); }
    // Visible itself and every container up to its form.
    bool showing() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);

    const Rect& bounds() const { return bounds_; }
    void setBounds(int left, int top, int width, int height);
    int left() const { return bounds_.left; }
    int top() const { return bounds_.top; }
    int width() const { return bounds_.width; }
    int height() const { return bounds_.height; }

    int tabOrder = 0;
    bool tabStop = false;
    int tag = 0;
    std::string hint;
    // Its job is to interrupt what the program is doing ("Stop/Haut"): a
    // click on it is taken in the pauses of a handler that runs until the
    // user stops it, a sentence read with input blocked included, ahead of
    // the input waiting there (Application::UserWait).
    bool interrupts = false;

    // Focus: only a showing, enabled control that can take focus gets it.
    virtual bool canFocus() const { return false; }
    // Whether a click puts the focus on it. A tool bar's buttons leave it in
    // the box the user was typing in, as any program's do: the next key goes
    // on in the text, never presses the button again.
    virtual bool takesFocusOnClick() const { return canFocus(); }
    bool focused() const;
    void setFocus();

    // A click, from the user or from code. Buttons run their handler even
    // while disabled when pressed from code; see userClick for the user's.
    virtual void click();

    std::function<void()> onClick;
    std::function<void()> onDblClick;
    std::function<void()> onEnter;
    std::function<void()> onExit;
    std::function<void()> onChange;
    std::function<void(char32_t&)> onKeyPress;
    std::function<void(KeyEvent&)> onKeyDown;
    std::function<void(KeyEvent&)> onKeyUp;
    std::function<void(const MouseDown&)> onMouseDown;

protected:
    void changed(Prop p);
    void fire(const std::function<void()>& f) { if (f) f(); }
    std::string text_;

private:
    friend class Form;
    Form* form_;
    Control* parent_;
    std::string name_;
    Kind kind_;
    std::vector<Control*> children_;
    Font font_;
    Color color_ = clBtnFace;
    bool visible_ = true;
    bool enabled_ = true;
    Rect bounds_;
};

// One-line edit, and the base of the multi-line boxes. Positions and lengths
// of the selection count characters (code points), not bytes.
class Edit : public Control {
public:
    Edit(Form* form, Control* parent, std::string name, Kind kind = Kind::Edit);
    bool canFocus() const override { return true; }

    // Writing a text runs the change handler only when the text differs.
    void setText(const std::string& t) override;
    // The same, the text taken over rather than copied (a whole task file).
    void setText(std::string&& t);
    // A text the program writes back over what is being typed (a refused
    // character taken away, a number put right): as setText, but the caret
    // keeps its distance from the end of the text, so the next key goes where
    // the pupil was typing instead of in front of the number.
    void writeBack(const std::string& t);
    bool readOnly() const { return readOnly_; }
    void setReadOnly(bool r);
    int maxLength = 0;  // 0: no limit
    char32_t passwordChar = 0;
    // false: the text stands on the form with no frame round it, as a small
    // mark written beside other cells.
    bool frame = true;
    bool modified = false;

    int selStart() const { return selStart_; }
    int selLength() const { return selLength_; }
    void setSelection(int start, int length);
    std::string selText() const;
    void setSelText(const std::string& s);  // replaces the selection, as typing would
    void selectAll();
    virtual int length() const;  // characters

    // What the box does itself with a key that its handlers let through.
    // Returns true when the text changed (the change handler has run then).
    virtual bool applyChar(char32_t ch);
    virtual void applyKeyDown(int key, bool shift = false, bool ctrl = false);

    void cutToClipboard();
    void copyToClipboard();
    void pasteFromClipboard();

    // Counts the changes of the text: what a key changed is told by it, and
    // whether a text read before is still the box's, without a copy of it.
    unsigned textChanges() const { return textChanges_; }

protected:
    // The text as the editing reaches it: a one-line box's is its string, a
    // memo's the chunks of its lines (MemoText). Positions in characters;
    // the store calls run no handler.
    virtual std::string textRange(int start, int length) const;
    virtual bool textIs(std::string_view t) const { return text_ == t; }
    // Both run before the caret moves: the selection is still the one the
    // change was made on.
    virtual void storeText(std::string&& t) { text_ = std::move(t); }
    virtual void storeEdit(int start, int length, std::string_view ins);
    // The characters [start, start + length) replaced as typing does, the
    // caret put at `caret`; fires change when the text differs.
    void replaceRange(int start, int length, const std::string& ins, int caret);
    // A text written whole: the selection put there (the caret at the start
    // unless told), the change told and run.
    void textWritten(int selStart = 0, int selLength = 0);

private:
    bool readOnly_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
    unsigned textChanges_ = 0;
};

// Multi-line box: its text is its lines joined by CR LF. It is held as the
// chunks of a MemoText, so that a key in a text of megabytes costs what it
// does in a short one; the whole string is made only when text() asks.
class Memo : public Edit {
public:
    Memo(Form* form, Control* parent, std::string name, Kind kind = Kind::Memo);
    const std::string& text() const override;
    int length() const override { return store_.length(); }
    bool empty() const { return store_.empty(); }
    int lineCount() const;
    std::string line(int i) const;
    std::vector<std::string> lines() const;
    void setLines(const std::vector<std::string>& lines);
    void setLine(int i, const std::string& s);
    void addLine(const std::string& s);
    void insertLine(int i, const std::string& s);
    void deleteLine(int i);
    void clear() { setText(""); }
    bool wordWrap = true;
    bool applyChar(char32_t ch) override;
    // Home, End, Up and Down work on lines; with Ctrl, Home and End go to the
    // start and end of the text, Shift with them selecting up to there.
    void applyKeyDown(int key, bool shift = false, bool ctrl = false) override;

    // The line the character at `pos` belongs to, and where a line starts
    // and where its break starts, in characters (MemoText).
    int lineOf(int pos) const { return store_.lineOf(pos); }
    int lineStart(int line) const { return store_.lineStart(line); }
    int lineEnd(int line) const { return store_.lineEnd(line); }
    const MemoText& store() const { return store_; }

    // The lines a change replaced, for a front end that shows the text line
    // by line: lines [first, oldEnd) of the text as it was became lines
    // [first, newEnd). Lines are counted as breaks + 1 (an empty text has
    // one, empty). The changes since the last take are joined into one; a
    // text written whole is told as such.
    struct LineChange {
        bool any = false;
        bool whole = false;
        int first = 0, oldEnd = 0, newEnd = 0;
    };
    LineChange takeLineChange();

    // The one-step undo of a desktop memo. From now on the memo keeps its
    // last change of the text (a key, a paste or a cut, a text written
    // whole) for undo() to take back; nothing is kept of what came before.
    // A key that changes nothing is no change: the one before it stays.
    // The edit is kept as what it took and brought, not as a copy of the
    // text; a text written whole keeps the text it replaced.
    void keepUndo();
    // The last change taken back: the text and the selection as they were
    // just before it, the change handler run. Taking back is itself the
    // change kept, so that undo again brings the change back, with the
    // selection as it stood when it was taken back. Nothing kept: nothing
    // happens.
    void undo();

protected:
    std::string textRange(int start, int length) const override { return store_.range(start, length); }
    bool textIs(std::string_view t) const override;
    void storeText(std::string&& t) override;
    void storeEdit(int start, int length, std::string_view ins) override;

private:
    void noteLines(int first, int oldEnd, int newEnd);
    bool crLfAt(int pos) const;  // a CR LF pair starts at character pos

    MemoText store_;
    mutable std::string whole_;
    mutable bool wholeMade_ = true;
    LineChange lineChange_;
    // The last change: the characters from `start` that were `removed` and
    // those `inserted` in their place, or (whole) the text it replaced, in
    // `removed`; and the selection it was made on.
    struct UndoStep {
        bool any = false, whole = false;
        int start = 0;
        std::string removed, inserted;
        int selStart = 0, selLength = 0;
    };
    UndoStep undo_;
    bool keepsUndo_ = false, undoing_ = false;
};

// Rich edit: a memo whose lines are indexed the same way; formatting of
// the whole box goes through its font.
class RichEdit : public Memo {
public:
    RichEdit(Form* form, Control* parent, std::string name) : Memo(form, parent, std::move(name), Kind::RichEdit) {}
};

class Label : public Control {
public:
    Label(Form* form, Control* parent, std::string name);
    bool autoSize = true;
    bool transparent = true;
    bool wordWrap = false;
};

class Button : public Control {
public:
    Button(Form* form, Control* parent, std::string name, Kind kind = Kind::Button);
    bool canFocus() const override { return true; }
    bool takesFocusOnClick() const override;
    // Runs the click handler; where it opened another window of the
    // program, its form may give the focus back to its box once active
    // again (Form::returnFocusToBox).
    void click() override;
    std::string glyph;  // picture name of a bitmap button
    bool isDefault = false;
    bool isCancel = false;
};

class CheckBox : public Control {
public:
    CheckBox(Form* form, Control* parent, std::string name, Kind kind = Kind::CheckBox);
    bool canFocus() const override { return true; }
    bool checked() const { return checked_; }
    // Runs the click handler when, and only when, the state changes.
    void setChecked(bool c);
    void click() override;  // a user's click: toggles (a radio button checks)

protected:
    void storeChecked(bool c);
    bool checked_ = false;
};

class RadioButton : public CheckBox {
public:
    RadioButton(Form* form, Control* parent, std::string name);
    void click() override;
};


class GroupBox : public Control {
public:
    GroupBox(Form* form, Control* parent, std::string name);
    // A caption longer, or in a larger face, than the box's title has room
    // for is shown by a label of its own: the box keeps its text and draws
    // no title, the label shows each text the box is given.
    void showCaptionIn(Label* label);
    Label* captionLabel() const { return captionLabel_; }
    void setText(const std::string& t) override;

private:
    Label* captionLabel_ = nullptr;
};

class Panel : public Control {
public:
    Panel(Form* form, Control* parent, std::string name, Kind kind = Kind::Panel);
};

class Bevel : public Control {
public:
    Bevel(Form* form, Control* parent, std::string name);
};

// RGB picture held by an image control.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // width*height*3
    bool empty() const { return width == 0 || height == 0; }
};

// Decodes JPEG bytes to RGB; throws on a damaged picture.
Picture decodeJpeg(const std::vector<unsigned char>& bytes);

class Image : public Control {
public:
    Image(Form* form, Control* parent, std::string name);
    const Picture& picture() const { return picture_; }
    void setPicture(Picture p);
    // Decodes JPEG bytes; throws on a damaged picture.
    void loadJpeg(const std::vector<unsigned char>& bytes);
    bool stretch = false;

private:
    Picture picture_;
};

class ToolBar : public Panel {
public:
    ToolBar(Form* form, Control* parent, std::string name);
};

class StatusBar : public Control {
public:
    StatusBar(Form* form, Control* parent, std::string name);
    std::vector<std::string> panels;
    void setPanelText(std::size_t i, const std::string& t);
    std::string panelText(std::size_t i) const { return i < panels.size() ? panels[i] : std::string(); }
    bool simplePanel = true;  // when true text() is shown
};

// A menu entry; entries under it are its children.
class MenuItem : public Control {
public:
    MenuItem(Form* form, Control* parent, std::string name);
    bool checked = false;
    std::string shortcut;
};

class Timer : public Control {
public:
    Timer(Form* form, Control* parent, std::string name);
    ~Timer() override;
    int interval() const { return interval_; }
    void setInterval(int ms);
    bool running() const { return enabled() && interval_ > 0; }
    std::function<void()> onTimer;
    double nextDue = 0;  // managed by the application's clock

private:
    int interval_ = 1000;
};

}  // namespace nb::ui
