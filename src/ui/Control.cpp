/*
 * Holds the behaviour behind the controls: a setter drops an equal value, stores a new one, then
 * reports it to the application through changed(). In the text boxes a key goes through applyChar
 * or applyKeyDown to setSelText or replaceRange, which writes with storeEdit, then moves the
 * caret, counts the change, notifies and runs onChange last. Whole texts go through storeText,
 * then textWritten or writeBack. Memo overrides the store calls, so the same editing works on
 * chunks, and it records the undo step and the changed lines there, while the old selection still
 * stands.
 */
#include "ui/Control.h"

#include <algorithm>
#include <utility>

#include "ui/Application.h"
#include "ui/Form.h"
#include "ui/Utf8.h"

namespace nb::ui {

const char* kindName(Kind k) {
    switch (k) {
        case Kind::Form: return "form";
        case Kind::Edit: return "edit";
        case Kind::Memo: return "memo";
        case Kind::RichEdit: return "richedit";
        case Kind::Label: return "label";
        case Kind::Button: return "button";
        case Kind::BitButton: return "bitbutton";
        case Kind::CheckBox: return "checkbox";
        case Kind::RadioButton: return "radio";
        case Kind::GroupBox: return "groupbox";
        case Kind::Image: return "image";
        case Kind::Bevel: return "bevel";
        case Kind::Panel: return "panel";
        case Kind::ToolBar: return "toolbar";
        case Kind::StatusBar: return "statusbar";
        case Kind::MenuItem: return "menuitem";
        case Kind::Timer: return "timer";
    }
    // Reached for a value outside the enum. The switch has no default, so a compiler can warn when
    // a new Kind is left without a name.
    return "control";
}

// ---------------------------------------------------------------- Control

Control::Control(Form* form, Control* parent, std::string name, Kind kind)
    : form_(form), parent_(parent), name_(std::move(name)), kind_(kind) {
    // A control may be its own parent, which marks the top of a tree. It is then not listed among
    // its own children, and the walks up the parents stop there instead of looping.
    if (parent_ && parent_ != this) parent_->children_.push_back(this);
}

// Takes the control out of its parent's list, so the parent must still be alive at this point. The
// children are plain pointers and are not deleted here.
Control::~Control() {
    if (parent_ && parent_ != this) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
}

Application& Control::app() const { return form_->application(); }

// Without a form there is no application to reach, so the state changes silently.
void Control::changed(Prop p) {
    if (form_) app().notify(*this, p);
}

// The pattern of the setters below: the equality test comes first, so a value written back
// unchanged by whoever was notified ends there instead of going round again.
void Control::setText(const std::string& t) {
    if (text_ == t) return;
    text_ = t;
    changed(Prop::Text);
}

void Control::setFont(const Font& f) {
    if (font_ == f) return;
    font_ = f;
    changed(Prop::Font);
}

void Control::setFontColor(Color c) {
    if (font_.color == c) return;
    font_.color = c;
    changed(Prop::Font);
}

void Control::setColor(Color c) {
    if (color_ == c) return;
    color_ = c;
    changed(Prop::Color);
}

void Control::setVisible(bool v) {
    // Stored before the focus is dropped: a handler run by focusControl already finds this control
    // not showing, and setFocus on it refuses.
    if (visible_ == v) return;
    visible_ = v;
    if (!v && form_ && form_ != this) {
        // A hidden box cannot keep the focus.
        Control* a = form_->activeControl();
        // Starts at the focused control and climbs, so hiding a panel also drops the focus from an
        // edit nested inside it, not just from the panel itself.
        for (Control* c = a; c; c = c->parent() == c ? nullptr : c->parent())
            if (c == this) { form_->focusControl(nullptr); break; }
    }
    changed(Prop::Visible);
}

// Reads visible_ at every level up to a null or self parent. A child of a hidden panel keeps
// visible() true while showing() is false.
bool Control::showing() const {
    for (const Control* c = this; c; c = (c->parent_ == c ? nullptr : c->parent_))
        if (!c->visible_) return false;
    return true;
}

void Control::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    changed(Prop::Enabled);
}

void Control::setBounds(int left, int top, int width, int height) {
    Rect r{left, top, width, height};
    if (bounds_ == r) return;
    bounds_ = r;
    changed(Prop::Bounds);
}

// Being a form's active control is not enough: each form can remember one, and the form must be
// active too.
bool Control::focused() const { return form_ && form_->activeControl() == this && form_->isActive(); }

void Control::setFocus() {
    if (!form_ || form_ == this) return;
    // A refused request is silent, and it does not activate the form either.
    if (!canFocus() || !showing() || !enabled()) return;
    form_->focusControl(this);
    app().activate(form_);
}

void Control::click() { fire(onClick); }

// ---------------------------------------------------------------- Edit

Edit::Edit(Form* form, Control* parent, std::string name, Kind kind) : Control(form, parent, std::move(name), kind) {
    // With a form set, this can notify the application while the object is still only an Edit: the
    // overrides of a Memo being built on it are not in force yet.
    setColor(clWindow);
    tabStop = true;
}

int Edit::length() const { return utf8::length(text_); }

// Positions are characters but the string holds UTF-8 bytes, so both ends are converted. In "é1"
// the range (1, 1) is the byte at offset 2, as é takes two.
std::string Edit::textRange(int start, int len) const {
    const std::size_t a = utf8::offset(text_, start), b = utf8::offset(text_, start + len);
    return text_.substr(a, b - a);
}

void Edit::storeEdit(int start, int len, std::string_view ins) {
    const std::size_t a = utf8::offset(text_, start), b = utf8::offset(text_, start + len);
    text_.replace(a, b - a, ins);
}

// Compares before copying, so writing the same long text again costs no copy.
void Edit::setText(const std::string& t) {
    if (!textIs(t)) setText(std::string(t));
}

// Leaves `modified` alone: that flag is set by replaceRange, the path of typing, and not by a text
// written whole.
void Edit::setText(std::string&& t) {
    if (textIs(t)) return;
    storeText(std::move(t));
    textWritten();
}

// The handler runs last, when the counter and the selection are already final, so it may read them
// or write the text again.
void Edit::textWritten(int selStart, int selLength) {
    ++textChanges_;
    selStart_ = selStart;
    selLength_ = selLength;
    changed(Prop::Text);
    fire(onChange);
}

void Edit::writeBack(const std::string& t) {
    if (textIs(t)) return;
    // Measured on the old text, so it must come before storeText. With "1x23" and the caret after
    // the x, two characters follow it; "123" written back puts the caret at 3 - 2 = 1. The clamp
    // covers a new text shorter than that distance.
    const int fromEnd = length() - (selStart_ + selLength_);
    storeText(std::string(t));
    ++textChanges_;
    selStart_ = std::max(0, length() - fromEnd);
    selLength_ = 0;
    changed(Prop::Text);
    fire(onChange);
}

void Edit::replaceRange(int start, int len, const std::string& ins, int caret) {
    // Replacing a range with what it already holds moves the caret but is no change: no count, no
    // `modified`, no onChange. Memo's undo step also stays as it was, since storeEdit is not
    // reached.
    if (textRange(start, len) == ins) {
        selStart_ = caret;
        selLength_ = 0;
        changed(Prop::Selection);
        return;
    }
    storeEdit(start, len, ins);
    selStart_ = caret;
    selLength_ = 0;
    ++textChanges_;
    modified = true;
    changed(Prop::Text);
    fire(onChange);
}

void Edit::setReadOnly(bool r) {
    if (readOnly_ == r) return;
    readOnly_ = r;
    changed(Prop::ReadOnly);
}

void Edit::setSelection(int start, int len) {
    int n = length();
    start = std::clamp(start, 0, n);
    // The length is clamped after the start, against what is left. In a text of 5 characters (3,
    // 9) becomes (3, 2) and (8, 1) becomes (5, 0).
    len = std::clamp(len, 0, n - start);
    if (start == selStart_ && len == selLength_) return;
    selStart_ = start;
    selLength_ = len;
    changed(Prop::Selection);
}

void Edit::selectAll() { setSelection(0, length()); }

std::string Edit::selText() const { return textRange(selStart_, selLength_); }

void Edit::setSelText(const std::string& s) {
    std::string ins = s;
    if (maxLength > 0) {
        // The selected characters are about to go, so they count as room. With maxLength 5, four
        // characters and two of them selected, 5 - (4 - 2) = 3 may come in. Longer input is cut at
        // a character boundary, never inside a UTF-8 sequence.
        int room = maxLength - (length() - selLength_);
        if (room <= 0) return;
        if (utf8::length(ins) > room) ins = ins.substr(0, utf8::offset(ins, room));
    }
    replaceRange(selStart_, selLength_, ins, selStart_ + utf8::length(ins));
}

bool Edit::applyChar(char32_t ch) {
    // The counter tells a change better than comparing texts would: a change handler that writes
    // the old text back still leaves it different.
    const unsigned before = textChanges_;
    // The control characters of Ctrl+A, Ctrl+C, Ctrl+V and Ctrl+X edit as a desktop box does.
    switch (ch) {
        case 0x01: selectAll(); return false;
        case 0x03: copyToClipboard(); return false;
        case 0x16: pasteFromClipboard(); return textChanges_ != before;
        case 0x18: cutToClipboard(); return textChanges_ != before;
        default: break;
    }
    // Comes after the switch, so selecting all and copying work in a read-only box; paste and cut
    // test the flag themselves.
    if (readOnly_) return false;
    if (ch == U'\b') {
        if (selLength_ > 0) setSelText("");
        else if (selStart_ > 0) replaceRange(selStart_ - 1, 1, "", selStart_ - 1);
    } else if (ch >= 0x20 && ch != 0x7F) {
        setSelText(utf8::encode(ch));
    }
    return textChanges_ != before;
}

void Edit::applyKeyDown(int key, bool, bool) {
    int n = length();
    switch (key) {
        case vk::End: setSelection(n, 0); break;
        case vk::Home: setSelection(0, 0); break;
        case vk::Left: setSelection(std::max(0, selStart_ - 1), 0); break;
        // With a selection, Right goes to its end; without one, a character further. From (2, 3)
        // the caret lands on 5, from (2, 0) on 3.
        case vk::Right: setSelection(std::min(n, selStart_ + selLength_ + (selLength_ ? 0 : 1)), 0); break;
        case vk::Delete:
            if (readOnly_) break;
            // Selects the character after the caret, so that one removal serves both cases. At the
            // end of the text nothing gets selected and nothing is removed.
            if (selLength_ == 0 && selStart_ < n) setSelection(selStart_, 1);
            if (selLength_ > 0) setSelText("");
            break;
        default: break;
    }
}

namespace {
// Turns each CR LF, lone CR or lone LF into one CR LF; a pair is consumed together so it does not
// become two breaks. "a\nb\r\nc" gives "a\r\nb\r\nc".
std::string crLfLineEnds(const std::string& t) {
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' || t[i] == '\n') {
            out += "\r\n";
            if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else {
            out += t[i];
        }
    }
    return out;
}
}  // namespace

// In a read-only box this still copies, and only the removal is skipped.
void Edit::cutToClipboard() {
    if (selLength_ == 0) return;
    app().clipboard().setText(selText());
    if (!readOnly_) setSelText("");
}

void Edit::copyToClipboard() {
    if (selLength_ > 0) app().clipboard().setText(selText());
}

void Edit::pasteFromClipboard() {
    if (readOnly_) return;
    std::string t = app().clipboard().text();
    // A one-line box keeps the clipboard's first line only.
    if (kind() == Kind::Edit) t = t.substr(0, t.find_first_of("\r\n"));
    // A multi-line box ends its lines with CR LF, whatever the text came with
    // (LF from a Linux editor, CR alone).
    else t = crLfLineEnds(t);
    setSelText(t);
}

// ---------------------------------------------------------------- Memo

namespace {
// An empty text has no lines, but a trailing break leaves an empty last one: "a\r\n" gives "a" and
// "". joinLines undoes this for CR LF text, though an empty list and a list of one empty line both
// join to the empty text.
std::vector<std::string> splitLines(const std::string& t) {
    std::vector<std::string> out;
    if (t.empty()) return out;
    std::string cur;
    for (std::size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '\r' || c == '\n') {
            out.push_back(cur);
            cur.clear();
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string t;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) t += "\r\n";
        t += lines[i];
    }
    return t;
}
}  // namespace

Memo::Memo(Form* form, Control* parent, std::string name, Kind kind) : Edit(form, parent, std::move(name), kind) {}

// The reference is to a cached string that the next change of the text clears or takes over, so
// copy it if it must outlast an edit. Asking after each key rebuilds the whole text each time.
const std::string& Memo::text() const {
    if (!wholeMade_) {
        whole_ = store_.whole();
        wholeMade_ = true;
    }
    return whole_;
}

bool Memo::textIs(std::string_view t) const {
    if (wholeMade_) return whole_ == t;
    // The byte counts are compared first: a difference settles it without reading the text, and
    // equal totals guarantee that remove_prefix below never takes more than is left.
    if (store_.bytes() != t.size()) return false;
    bool same = true;
    store_.forEachChunkFrom(0, [&](std::string_view v) {
        same = t.substr(0, v.size()) == v;
        t.remove_prefix(v.size());
        return same;
    });
    return same;
}

void Memo::storeText(std::string&& t) {
    // Must run before the store is overwritten. While undo() is at work undoing_ keeps its step
    // from being replaced by its own write.
    if (keepsUndo_ && !undoing_) {
        // The text it replaces, taken over where it was made whole already.
        std::string before = wholeMade_ ? std::move(whole_) : store_.whole();
        undo_ = {true, true, 0, std::move(before), {}, selStart(), selLength()};
    }
    // Held once, in its chunks: the whole string is made again only when
    // text() is asked for it.
    store_.assign(t);
    // clear() alone would keep the memory of a large text, so the capacity is released as well.
    whole_.clear();
    whole_.shrink_to_fit();
    wholeMade_ = false;
    lineChange_ = {true, true, 0, 0, 0};
}

void Memo::storeEdit(int start, int len, std::string_view ins) {
    // The lines of the characters just before and just after the edit: what
    // lies outside them, their breaks included, is the same before and after.
    const int first = start > 0 ? store_.lineOf(start - 1) : 0;
    // Taken before the replacement, in the old numbering. In "ab\r\ncd\r\nef", a Return between c
    // and d touches lines [1, 2); one break more makes them [1, 3). An edit reaching the end of
    // the text runs to the last line.
    const int oldEnd = start + len < store_.length() ? store_.lineOf(start + len) + 1 : store_.breaks() + 1;
    // During an undo `ins` points into undo_.removed, so assigning undo_ then would destroy the
    // text being inserted.
    if (keepsUndo_ && !undoing_)
        undo_ = {true, false, start, store_.range(start, len), std::string(ins), selStart(), selLength()};
    const int breaksBefore = store_.breaks();
    store_.replace(start, len, ins);
    // The lines after the edit are the same lines, moved by the breaks it
    // took or brought.
    noteLines(first, oldEnd, oldEnd + store_.breaks() - breaksBefore);
    whole_.clear();
    wholeMade_ = false;
}

// Folds a change into the one not yet taken. The new change's `first` and `oldEnd` count lines as
// they stand after the earlier change, not as the front end last saw them.
void Memo::noteLines(int first, int oldEnd, int newEnd) {
    LineChange& c = lineChange_;
    if (!c.any) {
        c = {true, false, first, oldEnd, newEnd};
        return;
    }
    // A text written whole already covers any edit that follows it.
    if (c.whole) return;
    // Joined with the change before, in the numbering between the two.
    const int top = std::max(c.newEnd, oldEnd);
    // Each end is carried from the middle numbering by the growth of one change. If [2, 3) became
    // [2, 4) and then [5, 6) becomes [5, 7), top is 6, oldEnd is 6 - 1 = 5 and newEnd is 6 + 1 =
    // 7: old lines [2, 5) are now [2, 7).
    c.oldEnd = top - (c.newEnd - c.oldEnd);
    c.newEnd = top + (newEnd - oldEnd);
    c.first = std::min(c.first, first);
}

// Taking also resets the record, so the next change starts a new range; a second take with no
// change between has `any` false.
Memo::LineChange Memo::takeLineChange() { return std::exchange(lineChange_, LineChange{}); }

void Memo::keepUndo() {
    keepsUndo_ = true;
    undo_ = {};
}

// Applies the kept step backwards, then turns it round so the next call redoes it. Typing c after
// "ab" keeps removed "", inserted "c" and caret 2; undo deletes the c, swaps the two strings, puts
// the caret at 2 and keeps 3 for the way back.
void Memo::undo() {
    if (!undo_.any) return;
    UndoStep& u = undo_;
    const int selStartNow = selStart(), selLengthNow = selLength();
    undoing_ = true;
    if (u.whole) {
        // May move the cached string out while wholeMade_ is still true; storeText on the next
        // line resets both, so text() must not be read in between.
        std::string now = wholeMade_ ? std::move(whole_) : store_.whole();
        storeText(std::exchange(u.removed, std::move(now)));
    } else {
        storeEdit(u.start, utf8::length(u.inserted), u.removed);
        std::swap(u.removed, u.inserted);
    }
    // Cleared before textWritten runs onChange: a text the handler writes is a new change and must
    // be kept as one. It may overwrite undo_, which is why the selection is read out of the step
    // first.
    undoing_ = false;
    const int selStartThen = std::exchange(u.selStart, selStartNow);
    const int selLengthThen = std::exchange(u.selLength, selLengthNow);
    textWritten(selStartThen, selLengthThen);
}

std::vector<std::string> Memo::lines() const { return splitLines(text()); }
// An empty memo counts 0 lines here, while LineChange counts it as one empty line.
int Memo::lineCount() const { return store_.empty() ? 0 : store_.breaks() + 1; }

std::string Memo::line(int i) const { return i >= 0 && i < lineCount() ? store_.line(i) : std::string(); }

void Memo::setLines(const std::vector<std::string>& l) { setText(joinLines(l)); }

// Like the other line edits below, this rebuilds the whole text: the caret returns to the start,
// and undo keeps it as a whole-text change. To change many lines, edit one list and call setLines
// once.
void Memo::setLine(int i, const std::string& s) {
    auto l = lines();
    if (i < 0 || i >= int(l.size())) return;
    l[i] = s;
    setLines(l);
}

void Memo::addLine(const std::string& s) {
    auto l = lines();
    l.push_back(s);
    setLines(l);
}

void Memo::insertLine(int i, const std::string& s) {
    auto l = lines();
    // Out-of-range positions are pulled to the first or last place, where setLine and deleteLine
    // ignore them.
    i = std::clamp(i, 0, int(l.size()));
    l.insert(l.begin() + i, s);
    setLines(l);
}

void Memo::deleteLine(int i) {
    auto l = lines();
    if (i < 0 || i >= int(l.size())) return;
    l.erase(l.begin() + i);
    setLines(l);
}

// Callers pass selStart() - 2, which is negative near the start of the text.
bool Memo::crLfAt(int pos) const { return pos >= 0 && store_.range(pos, 2) == "\r\n"; }

bool Memo::applyChar(char32_t ch) {
    if (ch == U'\r') {
        if (readOnly()) return false;
        const unsigned before = textChanges();
        // Goes through setSelText, so Return replaces the selection and respects maxLength; with
        // no room the text stays and the result is false.
        setSelText("\r\n");
        return textChanges() != before;
    }
    // Backspace takes a line break back whole, as it came with Return.
    if (ch == U'\b' && !readOnly() && selLength() == 0 && crLfAt(selStart() - 2)) {
        replaceRange(selStart() - 2, 2, "", selStart() - 2);
        return true;
    }
    return Edit::applyChar(ch);
}

void Memo::applyKeyDown(int key, bool shift, bool ctrl) {
    // With a selection, the movements that use this start from its end.
    const int caret = selStart() + selLength();
    if (ctrl && (key == vk::Home || key == vk::End)) {
        // The start or the end of the text; with Shift the selection runs
        // there from its other end.
        const int to = key == vk::Home ? 0 : length();
        if (!shift) setSelection(to, 0);
        else if (key == vk::Home) setSelection(0, caret);
        else setSelection(selStart(), to - selStart());
        return;
    }
    // A line break is one step for the caret and one for Delete: the caret
    // never stands between its CR and its LF, where a letter typed would
    // split it into two breaks. Delete takes what follows the caret as
    // Backspace takes what precedes it, without selecting it first: an Undo
    // of it gives back the caret the teacher had.
    if (key == vk::Left && crLfAt(selStart() - 2)) {
        setSelection(selStart() - 2, 0);
        return;
    }
    if (key == vk::Right && selLength() == 0 && crLfAt(caret)) {
        setSelection(caret + 2, 0);
        return;
    }
    if (key == vk::Delete && !readOnly() && selLength() == 0) {
        if (caret < length()) replaceRange(caret, crLfAt(caret) ? 2 : 1, "", caret);
        return;
    }
    if (key != vk::Home && key != vk::End && key != vk::Up && key != vk::Down) {
        Edit::applyKeyDown(key, shift, ctrl);
        return;
    }
    // Line starts and lengths in characters; a line break (CR LF) counts two.
    const int line = store_.lineOf(caret);
    const int start = store_.lineStart(line);
    int target = line;
    if (key == vk::Up && line > 0) --target;
    if (key == vk::Down && line < store_.breaks()) ++target;
    const int targetStart = store_.lineStart(target);
    int pos = targetStart + std::min(caret - start, store_.lineEnd(target) - targetStart);
    if (key == vk::Home) pos = start;
    if (key == vk::End) pos = store_.lineEnd(line);
    setSelection(pos, 0);
}

// ---------------------------------------------------------------- others

Label::Label(Form* form, Control* parent, std::string name) : Control(form, parent, std::move(name), Kind::Label) {}

Button::Button(Form* form, Control* parent, std::string name, Kind kind) : Control(form, parent, std::move(name), kind) {
    tabStop = true;
}

bool Button::takesFocusOnClick() const { return !parent() || parent()->kind() != Kind::ToolBar; }

void Button::click() {
    Form* f = form();
    Application& a = app();
    // Read before the handler runs, since opening another window changes which form is active.
    // Afterwards the form is marked only if it was active, is still visible and another form has
    // taken over.
    const bool wasActive = f && f->isActive();
    Control::click();
    Form* now = a.activeForm();
    if (wasActive && now && now != f && f->visible()) f->returnToBoxWhenActivated();
}

CheckBox::CheckBox(Form* form, Control* parent, std::string name, Kind kind)
    : Control(form, parent, std::move(name), kind) {
    tabStop = true;
}

// Stores and notifies without running onClick; setChecked uses it to clear the other radio buttons
// silently.
void CheckBox::storeChecked(bool c) {
    checked_ = c;
    changed(Prop::Checked);
}

void CheckBox::setChecked(bool c) {
    if (checked_ == c) return;
    storeChecked(c);
    // The group is the radio buttons directly under the same parent. They are cleared before
    // onClick runs, so the handler finds one button checked. Unchecking a radio button checks no
    // other.
    if (kind() == Kind::RadioButton && c && parent()) {
        for (Control* s : parent()->children())
            if (s != this && s->kind() == Kind::RadioButton) {
                auto* r = static_cast<RadioButton*>(s);
                if (r->checked_) r->storeChecked(false);
            }
    }
    fire(onClick);
}

void CheckBox::click() { setChecked(!checked_); }

RadioButton::RadioButton(Form* form, Control* parent, std::string name)
    : CheckBox(form, parent, std::move(name), Kind::RadioButton) {}

void RadioButton::click() {
    // A click on a button already checked still runs the handler, which setChecked(true) would
    // skip as no change.
    if (checked_) fire(onClick);
    else setChecked(true);
}

GroupBox::GroupBox(Form* form, Control* parent, std::string name) : Control(form, parent, std::move(name), Kind::GroupBox) {}

void GroupBox::showCaptionIn(Label* label) {
    captionLabel_ = label;
    if (label) label->setText(text());
    // Told even though the box's text is the same: what changes is where it is drawn. A null label
    // gives the title back to the box.
    changed(Prop::Text);
}

void GroupBox::setText(const std::string& t) {
    // The label is written first, so it already has the new caption when the box's own change is
    // reported.
    if (captionLabel_) captionLabel_->setText(t);
    Control::setText(t);
}

Panel::Panel(Form* form, Control* parent, std::string name, Kind kind) : Control(form, parent, std::move(name), kind) {}

Bevel::Bevel(Form* form, Control* parent, std::string name) : Control(form, parent, std::move(name), Kind::Bevel) {}

Image::Image(Form* form, Control* parent, std::string name) : Control(form, parent, std::move(name), Kind::Image) {}

// Pictures are not compared, so each call notifies, even for the same picture.
void Image::setPicture(Picture p) {
    picture_ = std::move(p);
    changed(Prop::Picture);
}

ToolBar::ToolBar(Form* form, Control* parent, std::string name) : Panel(form, parent, std::move(name), Kind::ToolBar) {}

StatusBar::StatusBar(Form* form, Control* parent, std::string name)
    : Control(form, parent, std::move(name), Kind::StatusBar) {}

void StatusBar::setPanelText(std::size_t i, const std::string& t) {
    // Writing past the end adds empty panels up to i: with one panel, index 3 makes four. An empty
    // text there notifies nobody, as panelText already read as empty.
    if (panels.size() <= i) panels.resize(i + 1);
    if (panels[i] == t) return;
    panels[i] = t;
    changed(Prop::Text);
}

MenuItem::MenuItem(Form* form, Control* parent, std::string name) : Control(form, parent, std::move(name), Kind::MenuItem) {}

Timer::Timer(Form* form, Control* parent, std::string name) : Control(form, parent, std::move(name), Kind::Timer) {
    setVisible(false);
    app().registerTimer(this);
    nextDue = app().clock().nowMs() + interval_;  // a new timer counts from its creation
}

// Reaches the application through the form, so the form must outlive its timers.
Timer::~Timer() { app().unregisterTimer(this); }

void Timer::setInterval(int ms) {
    if (interval_ == ms) return;
    // Stored before timerChanged, which is handed the timer with its new interval. Zero or less
    // makes running() false.
    interval_ = ms;
    app().timerChanged(*this);
}

}  // namespace nb::ui
