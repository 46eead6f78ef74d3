#pragma once
// Message boxes and common dialogs. A front end shows real ones; tests and the
// scenario driver script the answers in advance.
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace nb::ui {

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };
enum class MsgIcon { None, Information, Warning, Error, Question };

struct FileDialogOptions {
    std::string title;
    std::string filter;       // e.g. "Fichiers texte (*.txt)|*.txt|Tous (*.*)|*.*"
    std::string defaultExt;   // without the dot
    std::string fileName;     // proposed name
    std::string initialDir;
};

struct PrintOptions {
    std::string title;  // the document's: names the file offered when it goes to a file
    int copies = 1;
    int fromPage = 0;  // 0: all pages
    int toPage = 0;
};

struct FindRequest {
    std::string findText;
    std::string replaceText;
    bool matchCase = false;
    bool wholeWord = false;
    bool replaceAll = false;
    bool down = true;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual MsgResult messageBox(const std::string& text, const std::string& caption, MsgButtons b, MsgIcon i) = 0;
    virtual std::optional<std::string> openFile(const FileDialogOptions& o) = 0;
    virtual std::optional<std::string> saveFile(const FileDialogOptions& o) = 0;
    virtual bool print(PrintOptions& o) = 0;     // false: cancelled
    virtual bool printerSetup() = 0;             // false: cancelled
    virtual std::optional<FindRequest> find(const FindRequest& initial, bool withReplace) = 0;
    // A one-line answer typed by the user (masked when secret); nullopt when cancelled.
    virtual std::optional<std::string> inputText(const std::string& caption, const std::string& prompt,
                                                 bool secret) = 0;
};

// Answers given in advance, in order. A message box with no scripted answer
// takes its first button; a file, print, find or input dialog with none is
// cancelled. Every dialog shown is recorded.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        std::string kind;     // "message", "open", "save", "print", "printer-setup", "find", "input"
        std::string text;     // message text, dialog title or prompt
        std::string caption;
    };

    void answerMessage(MsgResult r) { messages_.push_back(r); }
    void answerFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    void answerPrint(bool ok) { prints_.push_back(ok); }
    void answerFind(std::optional<FindRequest> f) { finds_.push_back(std::move(f)); }
    void answerInput(std::optional<std::string> s) { inputs_.push_back(std::move(s)); }

    const std::vector<Shown>& shown() const { return shown_; }
    void clearShown() { shown_.clear(); }
    bool pendingAnswers() const {
        return !messages_.empty() || !files_.empty() || !prints_.empty() || !finds_.empty() || !inputs_.empty();
    }

    MsgResult messageBox(const std::string& text, const std::string& caption, MsgButtons b, MsgIcon i) override;
    std::optional<std::string> openFile(const FileDialogOptions& o) override;
    std::optional<std::string> saveFile(const FileDialogOptions& o) override;
    bool print(PrintOptions& o) override;
    bool printerSetup() override;
    std::optional<FindRequest> find(const FindRequest& initial, bool withReplace) override;
    std::optional<std::string> inputText(const std::string& caption, const std::string& prompt, bool secret) override;

private:
    std::deque<MsgResult> messages_;
    std::deque<std::optional<std::string>> files_;
    std::deque<bool> prints_;
    std::deque<std::optional<FindRequest>> finds_;
    std::deque<std::optional<std::string>> inputs_;
    std::vector<Shown> shown_;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual std::string text() = 0;
    virtual void setText(const std::string& t) = 0;
};

class MemoryClipboard : public Clipboard {
public:
    std::string text() override { return text_; }
    void setText(const std::string& t) override { text_ = t; }

private:
    std::string text_;
};

}  // namespace nb::ui
