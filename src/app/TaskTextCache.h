#pragma once
// The task text a tutor reads from the task editor's memo, trimmed and
// upper-cased, kept from one "Reponds" to the next: read again only when the
// memo has changed since, so that a press that lays one line costs that line,
// not a copy of the whole task.
#include <optional>
#include <string>

namespace nb::app {

class TaskTextCache {
public:
    // `changes` is the memo's count of changes (ShellServices::memoChanges);
    // where none can be told, the memo is read at every press. `read` gives
    // the memo's text, `prepare` the task text of it. True when the memo was
    // read again: `text` holds the task text then.
    template <class Read, class Prepare>
    bool refresh(std::string& text, std::optional<unsigned> changes, Read read, Prepare prepare) {
        if (changes && changes == readAt_) return false;
        const std::string memo = read();
        memoEmpty_ = memo.empty();
        text = prepare(memo);
        readAt_ = changes;
        return true;
    }
    // The memo as last read held no character at all.
    bool memoEmpty() const { return memoEmpty_; }
    // The task text kept is no longer the memo's: the next press reads it.
    void forget() { readAt_.reset(); }

private:
    std::optional<unsigned> readAt_;
    bool memoEmpty_ = true;
};

}  // namespace nb::app
