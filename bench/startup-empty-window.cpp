// The yardstick for the start-up benchmark: an empty Qt window, shown with
// the same style as the program's, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));
    QWidget w;
    w.resize(477, 448);
    w.setWindowTitle(QStringLiteral("empty"));
    w.show();
    return QApplication::exec();
}
