#pragma once
// The program's state for a check that drives it from outside (a real X
// server, keys from another process): when the environment variable
// NUMBREL_STATE_DUMP names a file, each SIGUSR1 has the event loop write
// there the state of every control of the windows shown, one control a line
// as the scenario driver prints it, with its place on the screen. The path
// is only ever opened for writing. Without the variable nothing is set up.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

namespace nb::ui {
class Application;
}

class QSocketNotifier;

namespace nb::ui::qt {

class QtFrontEnd;

class StateDump : public QObject {
public:
    // busy: whether the program is still at work outside the layer's queue
    // (the speech engine playing).
    StateDump(Application& app, QtFrontEnd& frontEnd, std::string path, std::function<bool()> busy);
    ~StateDump() override;

    // The dump when $NUMBREL_STATE_DUMP is set, else nothing.
    static std::unique_ptr<StateDump> fromEnvironment(Application& app, QtFrontEnd& frontEnd,
                                                      std::function<bool()> busy);

    // The dump's text: a first line with the request's number and whether
    // the program is at rest, the controls, and "end" as its last line.
    std::string text() const;
    void write();

private:
    void requested();

    Application& app_;
    QtFrontEnd& frontEnd_;
    std::string path_;
    std::function<bool()> busy_;
    QSocketNotifier* notifier_ = nullptr;
    int pipe_[2] = {-1, -1};
    unsigned long requests_ = 0;
};

}  // namespace nb::ui::qt
