// The memo's text held in chunks (MemoText), against a plain model of the
// text written here: a string of code points and its lines split from it, as
// a memo held them before. Edits at line starts and ends, across line breaks
// of every kind, multi-byte characters, big pastes that cut many chunks,
// selections over many lines, the caret keys, Undo, and the lines a change
// tells a front end.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ui/Headless.h"
#include "ui/UI.h"

using namespace nb::ui;

namespace {

// ---------------------------------------------------------------- the model

struct Model {
    std::u32string t;
    int selStart = 0, selLength = 0;

    bool isBreak(std::size_t i) const { return t[i] == U'\r' || t[i] == U'\n'; }
    bool crLfAt(int i) const { return i >= 0 && std::size_t(i) + 2 <= t.size() && t.compare(std::size_t(i), 2, U"\r\n") == 0; }
    // Line starts, and the lengths of the lines without their breaks.
    void lines(std::vector<int>& starts, std::vector<int>& lengths) const {
        starts = {0};
        lengths.clear();
        int len = 0;
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (!isBreak(i)) {
                ++len;
                continue;
            }
            lengths.push_back(len);
            if (t[i] == U'\r' && i + 1 < t.size() && t[i + 1] == U'\n') ++i;
            starts.push_back(int(i) + 1);
            len = 0;
        }
        lengths.push_back(len);
    }
    std::vector<std::string> lineTexts() const {
        std::vector<int> starts, lengths;
        lines(starts, lengths);
        std::vector<std::string> out;
        for (std::size_t k = 0; k < starts.size(); ++k) out.push_back(utf8::encode(t.substr(starts[k], lengths[k])));
        return out;
    }
    void replace(int start, int len, const std::u32string& ins) {
        t.replace(std::size_t(start), std::size_t(len), ins);
        selStart = start + int(ins.size());
        selLength = 0;
    }
    void typed(const std::u32string& ins) { replace(selStart, selLength, ins); }
};

// What the memo does with a key, as a plain text box does.
void modelKey(Model& m, int key, bool shift, bool ctrl) {
    const int n = int(m.t.size());
    const int caret = m.selStart + m.selLength;
    auto put = [&](int s, int l) { m.selStart = s, m.selLength = l; };
    if (ctrl && (key == vk::Home || key == vk::End)) {
        if (!shift) put(key == vk::Home ? 0 : n, 0);
        else if (key == vk::Home) put(0, caret);
        else put(m.selStart, n - m.selStart);
        return;
    }
    std::vector<int> starts, lengths;
    m.lines(starts, lengths);
    std::size_t line = 0;
    while (line + 1 < starts.size() && starts[line + 1] <= caret) ++line;
    const int column = caret - starts[line];
    switch (key) {
        case vk::Home: put(starts[line], 0); break;
        case vk::End: put(starts[line] + lengths[line], 0); break;
        case vk::Up:
        case vk::Down: {
            std::size_t to = line;
            if (key == vk::Up && line > 0) --to;
            if (key == vk::Down && line + 1 < starts.size()) ++to;
            put(starts[to] + std::min(column, lengths[to]), 0);
            break;
        }
        // A CR LF pair is one step and one deletion.
        case vk::Left: put(m.crLfAt(m.selStart - 2) ? m.selStart - 2 : std::max(0, m.selStart - 1), 0); break;
        case vk::Right:
            put(m.selLength == 0 && m.crLfAt(caret) ? caret + 2
                                                     : std::min(n, m.selStart + m.selLength + (m.selLength ? 0 : 1)),
                0);
            break;
        case vk::Delete:
            if (m.selLength == 0 && m.selStart < n) m.selLength = m.crLfAt(m.selStart) ? 2 : 1;
            if (m.selLength > 0) m.typed(U"");
            break;
        default: break;
    }
}

void modelChar(Model& m, char32_t ch) {
    if (ch == U'\b') {
        if (m.selLength > 0) m.typed(U"");
        else if (m.crLfAt(m.selStart - 2)) m.replace(m.selStart - 2, 2, U"");
        else if (m.selStart > 0) m.replace(m.selStart - 1, 1, U"");
    } else if (ch == U'\r') {
        m.typed(U"\r\n");
    } else {
        m.typed(std::u32string(1, ch));
    }
}

struct Rig {
    Application app;
    Form form{app, "Main", "Main"};
    Memo* memo;
    Rig() {
        installHeadlessServices(app);
        form.show();
        memo = form.add<Memo>("M");
    }
};

// The memo and the model agree: text, selection, and each line.
void expectSame(const Memo& memo, const Model& m, const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(memo.text(), utf8::encode(m.t));
    EXPECT_EQ(memo.length(), int(m.t.size()));
    EXPECT_EQ(memo.selStart(), m.selStart);
    EXPECT_EQ(memo.selLength(), m.selLength);
    const auto lines = m.lineTexts();
    ASSERT_EQ(memo.lineCount(), m.t.empty() ? 0 : int(lines.size()));
    for (int i = 0; i < memo.lineCount(); ++i) ASSERT_EQ(memo.line(i), lines[std::size_t(i)]) << "line " << i;
}

// A text of many lines of every kind of break and width of character.
std::u32string mixedText(std::mt19937& rng, int lines) {
    const std::u32string parts[] = {U"12+34=", U"(2+3)*4=", U"é", U"€", U"\U0001D11E", U" ", U"x", U"\v"};
    const std::u32string breaks[] = {U"\r\n", U"\r\n", U"\r\n", U"\n", U"\r"};
    std::u32string t;
    for (int k = 0; k < lines; ++k) {
        const int n = int(rng() % 12);
        for (int i = 0; i < n; ++i) t += parts[rng() % std::size(parts)];
        if (k + 1 < lines) t += breaks[rng() % std::size(breaks)];
    }
    return t;
}

// ---------------------------------------------------------------- the store

// The chunks' counts and look-ups against the plain text, through edits of
// every size: one character, a line, a paste of several chunks, a deletion
// across many, at the chunks' edges and between a CR and its LF.
TEST(MemoText, EditsAndLookUpsAgreeWithThePlainText) {
    std::mt19937 rng(20261217);
    Model m;
    m.t = mixedText(rng, 1200);
    MemoText store;
    store.assign(utf8::encode(m.t));
    for (int step = 0; step < 500; ++step) {
        const int n = int(m.t.size());
        const int pos = n ? int(rng() % std::uint32_t(n + 1)) : 0;
        int len = 0;
        std::u32string ins;
        switch (rng() % 6) {
            case 0: len = std::min(n - pos, 1); break;
            case 1: ins = U"\r\n"; break;
            case 2: ins = std::u32string(1, U"a\r\n\xE9\x20AC\U0001D11E"[rng() % 6]); break;
            case 3: len = std::min(n - pos, int(rng() % 3000)); break;
            case 4: ins = mixedText(rng, 1 + int(rng() % 400)); break;
            default: len = std::min(n - pos, int(rng() % 40)), ins = mixedText(rng, 2); break;
        }
        m.replace(pos, len, ins);
        store.replace(pos, len, utf8::encode(ins));
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_EQ(store.whole(), utf8::encode(m.t));
        ASSERT_EQ(store.length(), int(m.t.size()));
        std::vector<int> starts, lengths;
        m.lines(starts, lengths);
        ASSERT_EQ(store.breaks(), int(starts.size()) - 1);
        for (int probe = 0; probe < 8; ++probe) {
            const int p = int(rng() % std::uint32_t(m.t.size() + 1));
            std::size_t line = 0;
            while (line + 1 < starts.size() && starts[line + 1] <= p) ++line;
            ASSERT_EQ(store.lineOf(p), int(line)) << "at " << p;
            ASSERT_EQ(store.lineStart(int(line)), starts[line]);
            ASSERT_EQ(store.lineEnd(int(line)), starts[line] + lengths[line]);
            const int l = int(rng() % 50);
            ASSERT_EQ(store.range(p, l), utf8::encode(m.t.substr(std::size_t(p), std::size_t(l))));
        }
    }
}

// ---------------------------------------------------------------- the memo

struct Key {
    int key = 0;
    char32_t ch = 0;
    bool shift = false, ctrl = false;
};
Key k(int key, bool shift = false, bool ctrl = false) { return {key, 0, shift, ctrl}; }
Key c(char32_t ch) { return {0, ch}; }

void type(Rig& r, Model& m, const Key& key) {
    if (key.ch) {
        r.app.typeKey(*r.memo, strokeForChar(key.ch));
        modelChar(m, key.ch);
    } else {
        r.app.typeKey(*r.memo, KeyStroke{key.key, 0, -1, key.shift, key.ctrl});
        modelKey(m, key.key, key.shift, key.ctrl);
    }
}

// Keys typed where the text form could go wrong, each row from a caret or a
// selection in "ab CR LF cdéf CR LF g€" (lines start at 0, 4 and 10).
TEST(Memo, KeysAgreeWithThePlainText) {
    struct Row {
        const char* name;
        int selStart, selLength;
        std::vector<Key> keys;
    };
    const std::vector<Row> rows = {
        {"letters at a line start", 4, 0, {c(U'x'), c(U'é'), c(U'\U0001D11E')}},
        {"letters at a line end", 8, 0, {c(U'y'), c(U'€')}},
        {"backspace at a line start joins two lines", 4, 0, {c(U'\b'), c(U'\b'), c(U'z')}},
        {"delete at a line end joins two lines", 2, 0, {k(vk::Delete), k(vk::Delete)}},
        {"return in the middle of a multi-byte line", 6, 0, {c(U'\r'), c(U'\r'), k(vk::Up), c(U'q')}},
        {"a selection over the line breaks typed over", 1, 9, {c(U'w')}},
        {"a selection over the line breaks deleted", 1, 11, {c(U'\b')}},
        {"caret keys across lines of different lengths", 7, 0,
         {k(vk::Up), k(vk::Down), k(vk::Down), k(vk::End), k(vk::Up), k(vk::Home), k(vk::Left), k(vk::Right)}},
        {"ctrl+end then backspace", 5, 0, {k(vk::End, false, true), c(U'\b'), c(U'\b')}},
        {"ctrl+home then typing", 9, 0, {k(vk::Home, false, true), c(U'0')}},
        {"shift+ctrl+end selects to the end", 5, 0, {k(vk::End, true, true), c(U'!')}},
        {"shift+ctrl+home selects from the start", 9, 0, {k(vk::Home, true, true), c(U'\b')}},
    };
    for (const Row& row : rows) {
        Rig r;
        Model m;
        m.t = U"ab\r\ncd\xE9" U"f\r\ng\x20AC";
        r.memo->setText(utf8::encode(m.t));
        r.memo->setSelection(row.selStart, row.selLength);
        m.selStart = row.selStart, m.selLength = row.selLength;
        for (std::size_t i = 0; i < row.keys.size(); ++i) {
            type(r, m, row.keys[i]);
            expectSame(*r.memo, m, std::string(row.name) + ", key " + std::to_string(i));
        }
    }
}

// Ctrl+Home and Ctrl+End reach the start and the end of the whole text, not
// of the caret's line; with Shift they select up to there.
TEST(Memo, CtrlHomeAndCtrlEndReachTheEndsOfTheText) {
    struct Row {
        int key;
        bool shift;
        int selStart, selLength;
    } rows[] = {
        // "ab" CR LF "cdef" CR LF "g": 11 characters, the caret at 6.
        {vk::Home, false, 0, 0},
        {vk::End, false, 11, 0},
        {vk::Home, true, 0, 6},
        {vk::End, true, 6, 5},
    };
    for (const Row& row : rows) {
        Rig r;
        r.memo->setText("ab\r\ncdef\r\ng");
        r.memo->setSelection(6, 0);
        r.app.typeKey(*r.memo, KeyStroke{row.key, 0, -1, row.shift, true});
        EXPECT_EQ(r.memo->selStart(), row.selStart) << row.key << " shift " << row.shift;
        EXPECT_EQ(r.memo->selLength(), row.selLength) << row.key << " shift " << row.shift;
    }
}

// A long walk of keys over a text of many chunks, Undo now and then: the
// memo, the model, and the lines each change tells a front end, applied to
// the lines it had.
TEST(Memo, AWalkOfKeysOverAManyChunkTextAgrees) {
    std::mt19937 rng(77), undoRng(5);
    Rig r;
    Model m;
    m.t = mixedText(rng, 700);
    r.memo->setText(utf8::encode(m.t));
    r.memo->keepUndo();
    std::optional<Model> before;  // the model just before the memo's last change
    (void)r.memo->takeLineChange();
    std::vector<std::string> shown = m.lineTexts();
    const Key keys[] = {c(U'7'),        c(U'é'),          c(U'\r'),         c(U'\b'),     k(vk::Delete),
                        k(vk::Left),    k(vk::Right),     k(vk::Up),        k(vk::Down),  k(vk::Home),
                        k(vk::End),     k(vk::Home, 0, 1), k(vk::End, 0, 1), c(U'='),     c(U'\U0001D11E')};
    for (int step = 0; step < 1500; ++step) {
        if (rng() % 50 == 0) {
            // A selection over many lines, then a key over it.
            const int n = int(m.t.size());
            const int s = int(rng() % std::uint32_t(n + 1));
            const int l = int(rng() % std::uint32_t(n - s + 1)) % 5000;
            r.memo->setSelection(s, l);
            m.selStart = s, m.selLength = l;
        }
        if (undoRng() % 20 == 0) {
            // Taking back is itself the change the next undo takes back.
            r.memo->undo();
            if (before) std::swap(m, *before);
        } else {
            const Model was = m;
            type(r, m, keys[rng() % std::size(keys)]);
            if (m.t != was.t) before = was;
        }
        // Taken after most keys, and after some only with the next ones, the
        // changes between joined into one.
        const bool check = step % 40 == 0;
        if (!check && rng() % 3 == 0) continue;
        const Memo::LineChange ch = r.memo->takeLineChange();
        if (ch.any) {
            ASSERT_FALSE(ch.whole);
            std::vector<std::string> now;
            for (int i = ch.first; i < ch.newEnd; ++i) now.push_back(r.memo->store().line(i));
            shown.erase(shown.begin() + ch.first, shown.begin() + ch.oldEnd);
            shown.insert(shown.begin() + ch.first, now.begin(), now.end());
        }
        if (check) {
            expectSame(*r.memo, m, "step " + std::to_string(step));
            ASSERT_EQ(shown, m.lineTexts()) << "step " << step;
        }
    }
}

// The one-step undo: the last change taken back, the text and the selection
// as they stood just before it, then brought back, the selection as it
// stood when it was taken back. A key that changes nothing is no change.
TEST(Memo, UndoTakesBackTheLastChangeAndBringsItBackAgain) {
    struct Row {
        const char* name;
        std::vector<Key> keys;
        bool writeWhole;  // a text written whole after the keys
    };
    const Key ctrl = k(vk::Control, false, true), shift = k(vk::Shift, true);
    const std::vector<Row> rows = {
        {"a letter", {c(U'x')}, false},
        {"the second of two letters", {c(U'x'), c(U'y')}, false},
        {"a letter of two bytes before another", {c(U'é')}, false},
        {"a letter of four bytes", {c(U'\U0001D11E')}, false},
        {"a return", {c(U'\r')}, false},
        {"a backspace across a line break", {k(vk::Home), c(U'\b'), c(U'\b')}, false},
        {"a delete of a line break", {k(vk::End), k(vk::Delete)}, false},
        {"a letter, then keys that change nothing", {c(U'x'), k(vk::Left), k(vk::Up), ctrl, shift, k(vk::End)}, false},
        {"keys that change nothing alone", {k(vk::Down), ctrl}, false},
        {"a paste of lines", {c(0x16)}, false},
        {"a text written whole after a letter", {c(U'x')}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Rig r;
        r.app.clipboard().setText("1+1=\r\n2+2=\r\n");
        const std::string start = "ab\r\ncdéf\r\ng€";
        r.memo->setText(start);
        r.memo->setSelection(6, 0);
        r.memo->keepUndo();
        Model m;
        m.t = utf8::decode(start);
        m.selStart = 6;
        std::optional<Model> before;  // the model just before its last change
        for (const Key& key : row.keys) {
            const Model was = m;
            if (key.ch == 0x16) {
                r.app.typeKey(*r.memo, KeyStroke{'V', 0x16, -1, false, true});
                m.typed(utf8::decode(r.app.clipboard().text()));
            } else {
                type(r, m, key);
            }
            if (m.t != was.t) before = was;
        }
        if (row.writeWhole) {
            before = m;
            r.memo->setText("tout autre\r\ntexte");
            m.t = U"tout autre\r\ntexte";
            m.selStart = m.selLength = 0;
        }
        expectSame(*r.memo, m, "before undo");
        int changes = 0;
        r.memo->onChange = [&] { ++changes; };
        r.memo->undo();
        EXPECT_EQ(changes, before ? 1 : 0);  // nothing to undo: nothing runs
        expectSame(*r.memo, before.value_or(m), "undone");
        r.memo->undo();
        EXPECT_EQ(changes, before ? 2 : 0);
        expectSame(*r.memo, m, "undone twice");
    }
}

}  // namespace
