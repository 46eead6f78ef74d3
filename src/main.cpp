// The program: the toolkit layer with its Qt front end, the speech engine and
// the fourteen windows, then the event loop until the main window is closed.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/MainMenu.h"
#include "app/startup/Startup.h"
#include "speech/Engine.h"
#include "ui/UI.h"
#include "ui/qt/AudioModule.h"
#include "ui/qt/LoadAhead.h"
#include "ui/qt/QtFrontEnd.h"
#include "ui/qt/StateDump.h"

int main(int argc, char** argv) {
    std::jthread fontConfig = nb::ui::qt::loadFontConfigAhead();
    QApplication qapp(argc, argv);
    std::jthread imageReaders = nb::ui::qt::loadImageReadersAhead();
    std::jthread sessionBus = nb::ui::qt::connectSessionBusAhead();
    QApplication::setApplicationName(QStringLiteral("numbrel"));
    QApplication::setStyle(QStringLiteral("Fusion"));  // the only style that honours every control's colours
    // The desktop's own dialogs (print, page set-up, file) speak French too.
    QTranslator qtFrench;
    if (qtFrench.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtFrench);
    QApplication::setQuitOnLastWindowClosed(false);   // the main window's close ends the program, nothing else

    // The front end looks up the menus' face: were fontconfig still loading
    // on its thread, a lookup here would load the whole configuration again
    // beside it instead of waiting for what is left of it.
    fontConfig.join();
    nb::ui::Application app;
    nb::ui::qt::QtFrontEnd frontEnd(app);
    frontEnd.installServices();

    nb::speech::Engine::Options options;
    options.startLater = true;  // the menu first; input stays blocked until the rest is made
    options.onFatal = [](const std::string& message) {
        QMessageBox::critical(nullptr, QStringLiteral("Numbrel"), QString::fromStdString(message));
        std::exit(EXIT_FAILURE);
    };
    auto audio = nb::ui::qt::makeAudioOutput();
    auto* device = dynamic_cast<nb::ui::qt::DeviceAudioOutput*>(audio.get());
    nb::speech::Engine engine(app, std::move(audio), options);

    std::unique_ptr<nb::app::Program> program;
    try {
        // The main menu is drawn before the busy pointer, the speech data,
        // the other windows and the sound device, all of which wait in the
        // queue, are seen to.
        program = nb::app::startProgramMenuFirst(
            app, engine, [&frontEnd](nb::ui::Form& menu) { frontEnd.awaitFirstFrame(menu, 1000); });
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Numbrel"), QString::fromStdString(e.what()));
        return EXIT_FAILURE;
    }
    app.setMainForm(program->mainWindow());
    if (app.terminated()) return EXIT_SUCCESS;
    // The sound device opens after the other windows are made (a play would open it sooner).
    if (device) app.post([device] { device->open(); });
    // Off unless NUMBREL_STATE_DUMP names a file (the X check).
    auto stateDump = nb::ui::qt::StateDump::fromEnvironment(app, frontEnd, [&engine] { return engine.playing(); });
    const int rc = QApplication::exec();
    stateDump.reset();
    program.reset();  // windows go before the front end that mirrors them
    return rc;
}
