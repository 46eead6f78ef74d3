// The state dump a check outside the program reads: a signal only asks, the
// event loop writes the shown windows' controls with their places.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <QWidget>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "ui/StateText.h"
#include "ui/UI.h"
#include "ui/qt/QtFrontEnd.h"
#include "ui/qt/StateDump.h"

using namespace nb::ui;
using namespace nb::ui::qt;
namespace fs = std::filesystem;

namespace {

// A file that is missing or still empty reads as an empty string, so awaitDump can poll before the
// first dump exists.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The dump of the given request, once the event loop has written it whole.
std::string awaitDump(const fs::path& p, int request) {
    // The closing space keeps request 1 from matching the head of request 10.
    const std::string head = "state: request=" + std::to_string(request) + ' ';
    // Gives up after 400 rounds of 5 ms sleeps, at least two seconds in all.
    for (int i = 0; i < 400; ++i) {
        QCoreApplication::processEvents();
        const std::string text = readAll(p);
        // The size test comes first because compare throws when its start lies past the end of the
        // text.
        if (text.rfind(head, 0) == 0 && text.size() >= 4 && text.compare(text.size() - 4, 4, "end\n") == 0) return text;
        QThread::msleep(5);
    }
    return "<no dump " + std::to_string(request) + ">";
}

std::string firstLine(const std::string& s) { return s.substr(0, s.find('\n')); }

}  // namespace

TEST(StateDump, ASignalHasTheEventLoopWriteTheShownWindowsControlsAndWhetherAtRest) {
    Application app;
    QtFrontEnd frontEnd(app);
    Form shown(app, "F", "Fenêtre");
    shown.setBounds(10, 10, 300, 200);
    auto* box = shown.add<Edit>("E");
    box->setBounds(8, 12, 100, 21);
    box->setText("a\"b\n");
    Form hidden(app, "H", "Cachée");
    hidden.add<Edit>("G");
    shown.show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();

    const fs::path path = fs::temp_directory_path() / ("numbrel-state-" + std::to_string(::getpid()));
    fs::remove(path);
    // Captured by reference below, so setting it later changes what the second dump reports.
    bool speaking = false;
    StateDump dump(app, frontEnd, path.string(), [&] { return speaking; });

    ::raise(SIGUSR1);
    // raise returns only after the handler has run, and no events have been processed since, so a
    // file here could come only from the handler.
    EXPECT_FALSE(fs::exists(path)) << "written from the signal handler";
    std::string text = awaitDump(path, 1);
    EXPECT_EQ(firstLine(text), "state: request=1 at-rest=1 speaking=0 input=free");
    const QPoint origin = frontEnd.clientArea(shown)->mapToGlobal(QPoint(0, 0));
    // The box sits at 8,12 in the client area: with that area's origin at 10,40 on the screen, the
    // line ends in screen=18,52,100,21.
    const std::string boxLine = controlState("F.E", *box) + " screen=" + std::to_string(origin.x() + 8) + ',' +
                                std::to_string(origin.y() + 12) + ",100,21\n";
    EXPECT_NE(text.find(boxLine), std::string::npos) << text;
    EXPECT_NE(text.find("\nF: text=\"Fenêtre\""), std::string::npos) << text;
    // The leading newline ties the match to a line's start, covering the hidden form and its box
    // alike.
    EXPECT_EQ(text.find("\nH"), std::string::npos) << "a hidden window listed:\n" << text;

    // Speaking, input blocked: not at rest.
    speaking = true;
    app.blockInput(true);
    ::raise(SIGUSR1);
    // The first dump may still be in the file, and the request number tells the two apart.
    text = awaitDump(path, 2);
    EXPECT_EQ(firstLine(text), "state: request=2 at-rest=0 speaking=1 input=blocked");
    app.blockInput(false);
    fs::remove(path);
}

TEST(StateDump, NothingIsSetUpWithoutTheVariable) {
    Application app;
    QtFrontEnd frontEnd(app);
    ::unsetenv("NUMBREL_STATE_DUMP");
    EXPECT_EQ(StateDump::fromEnvironment(app, frontEnd, {}), nullptr);
}
