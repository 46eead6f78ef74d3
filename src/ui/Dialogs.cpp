/*
 * Plays back dialog answers queued beforehand instead of asking anyone. Each call first adds an
 * entry to shown_, then takes the oldest answer from its queue, so it is recorded even when
 * nothing was queued. Opening and saving share one queue, as do printing and printer setup: their
 * answers must be queued in the order the calls will come.
 */
#include "ui/Dialogs.h"

namespace nb::ui {

namespace {
// Leaves `out` untouched when the queue is empty, so what the caller put there beforehand serves
// as the default.
template <class Q, class V>
bool pop(Q& q, V& out) {
    if (q.empty()) return false;
    out = std::move(q.front());
    q.pop_front();
    return true;
}
}  // namespace

MsgResult ScriptedDialogs::messageBox(const std::string& text, const std::string& caption, MsgButtons b, MsgIcon) {
    shown_.push_back({"message", text, caption});
    MsgResult r;
    if (pop(messages_, r)) return r;
    switch (b) {
        case MsgButtons::Ok:
        case MsgButtons::OkCancel: return MsgResult::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgResult::Yes;
    }
    return MsgResult::Ok;
}

std::optional<std::string> ScriptedDialogs::openFile(const FileDialogOptions& o) {
    shown_.push_back({"open", o.title, {}});
    std::optional<std::string> r;
    // A queued nullopt and an empty queue give the same result here.
    pop(files_, r);
    return r;
}

std::optional<std::string> ScriptedDialogs::saveFile(const FileDialogOptions& o) {
    shown_.push_back({"save", o.title, {}});
    std::optional<std::string> r;
    pop(files_, r);
    return r;
}

bool ScriptedDialogs::print(PrintOptions&) {
    shown_.push_back({"print", {}, {}});
    bool r = false;
    pop(prints_, r);
    return r;
}

bool ScriptedDialogs::printerSetup() {
    shown_.push_back({"printer-setup", {}, {}});
    bool r = false;
    pop(prints_, r);
    return r;
}

std::optional<FindRequest> ScriptedDialogs::find(const FindRequest& initial, bool withReplace) {
    shown_.push_back({withReplace ? "replace" : "find", initial.findText, {}});
    std::optional<FindRequest> r;
    // A scripted request is returned whole; nothing of `initial` is merged into it.
    pop(finds_, r);
    return r;
}

std::optional<std::string> ScriptedDialogs::inputText(const std::string& caption, const std::string& prompt, bool) {
    shown_.push_back({"input", prompt, caption});
    std::optional<std::string> r;
    pop(inputs_, r);
    return r;
}

}  // namespace nb::ui
