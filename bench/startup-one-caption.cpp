// A second yardstick for the start-up benchmark: the empty window with one
// caption, a word in the desktop's face, and fontconfig loaded ahead on a
// thread as the program does. It shows what drawing any text at all costs
// a Qt program before its first frame (the font database, a face loaded, a
// word shaped), which the empty window never pays.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <fontconfig/fontconfig.h>

#include <thread>

int main(int argc, char** argv) {
    std::jthread fontConfig([] { FcInit(); });
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    fontConfig.join();
    QWidget w;
    w.resize(477, 448);
    w.setWindowTitle(QStringLiteral("one caption"));
    QLabel caption(QStringLiteral("Additions"), &w);
    caption.move(16, 16);
    w.show();
    return QApplication::exec();
}
