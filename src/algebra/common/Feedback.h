#pragma once
// SayFeedback of the algebra tutors, over each tutor's own feedback table.
//
// Every refusal and notice of a tutor reaches the pupil through it: the message
// key is shown in red as the caption of the tutor's grid box, replaced by the
// French caption of its table row, and its sound key is read aloud with
// keyboard and mouse blocked. The message then stays (FeedbackCaption).
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace nb::alg {

struct FeedbackRow {
    std::string_view key;      // message key handed in by the tutor's handlers
    std::string_view caption;  // French text shown
    std::string_view sound;    // sound key spoken
};

// Two tables joined, the rows of `a` first: tutors that share rows keep them once.
template <std::size_t N, std::size_t M>
constexpr std::array<FeedbackRow, N + M> joinRows(const std::array<FeedbackRow, N>& a,
                                                  const std::array<FeedbackRow, M>& b) {
    std::array<FeedbackRow, N + M> out{};
    for (std::size_t i = 0; i < N; ++i) out[i] = a[i];
    for (std::size_t i = 0; i < M; ++i) out[N + i] = b[i];
    return out;
}

struct FeedbackText {
    std::string caption;
    std::string sound;
    bool found = false;
};

// Looks a key up row by row: first exactly (case and blanks count); then, for a
// key that only lacks or adds a comma or a blank somewhere, the row it plainly
// means. A key without a row is shown and spoken unchanged.
FeedbackText lookupFeedback(std::span<const FeedbackRow> table, std::string_view key);

// What SayFeedback does on a tutor's window.
class FeedbackSurface {
public:
    virtual ~FeedbackSurface() = default;
    virtual void showFeedbackCaption(const std::string& caption, bool red) = 0;
    virtual void processMessages() = 0;
    virtual void blockInput(bool on) = 0;
    virtual void readAloud(const std::string& sound) = 0;
};

// The surface of a tutor's window: the tutor says how its caption shows a
// message (`show`); messages, input and speech go through the window.
template <class Window>
class WindowFeedback : public FeedbackSurface {
public:
    using Show = std::function<void(const std::string& caption, bool red)>;
    WindowFeedback(Window& window, Show show) : window_(window), show_(std::move(show)) {}
    void showFeedbackCaption(const std::string& caption, bool red) override { show_(caption, red); }
    void processMessages() override { window_.processMessages(); }
    void blockInput(bool on) override { window_.blockInput(on); }
    void readAloud(const std::string& sound) override { window_.readAloud(sound); }

private:
    Window& window_;
    Show show_;
};

// An empty key does nothing at all. Input is released even when reading fails.
void SayFeedback(std::span<const FeedbackRow> table, FeedbackSurface& surface, std::string key);

// The caption a tutor's messages show on, the same in every tutor. A message
// stays after it has been spoken, so that a pupil without sound can read it;
// the resting title comes back in teal with the pupil's next key, or when a
// new expression or task is laid. The Backspace the program sends to take a
// refused character back is not the pupil's key.
class FeedbackCaption {
public:
    using Show = std::function<void(const std::string& caption, bool red)>;
    FeedbackCaption(std::string_view restingTitle, Show show) : resting_(restingTitle), show_(std::move(show)) {}

    // Shows and speaks the key's message through the table on the window.
    template <class Window>
    void say(std::span<const FeedbackRow> table, Window& window, const std::string& key) {
        WindowFeedback<Window> surface(window, show_);
        SayFeedback(table, surface, key);
        if (!key.empty()) standing_ = true;
    }
    // A message the tutor speaks by itself, not through its table, shown
    // and left standing as a message said through the table is.
    void show(const std::string& caption) {
        show_(caption, true);
        standing_ = true;
    }
    // The program sends a Backspace (to take a refused character back).
    void programBackspaceSent() { ++programBackspaces_; }
    // A key reaches one of the tutor's cells.
    void keyArrived(char32_t key);
    // The resting title, now, where a message stands.
    void rest();
    // Backspaces the program sent and that never arrived (the cells were
    // emptied meanwhile) are not waited for.
    void forgetProgramKeys() { programBackspaces_ = 0; }
    bool messageStands() const { return standing_; }
    // Where another caption stands (a copy of a tutor at a point of its
    // work); it shows through its own tutor's display still.
    void takeStateOf(const FeedbackCaption& o) {
        resting_ = o.resting_;
        standing_ = o.standing_;
        programBackspaces_ = o.programBackspaces_;
    }

private:
    std::string resting_;
    Show show_;
    bool standing_ = false;
    int programBackspaces_ = 0;
};

}  // namespace nb::alg
