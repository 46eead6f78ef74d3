// Printing without a printer under the offscreen platform: the pages go into
// a PDF file, named after the job, where the print dialog says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/UI.h"
#include "ui/qt/QtDialogs.h"
#include "ui/qt/QtFonts.h"
#include "ui/qt/QtFrontEnd.h"
#include "ui/qt/PrintModule.h"
#include "ui/qt/print/PrintDialogs.h"
#include "ui/qt/print/QtPrinter.h"

using namespace nb::ui;
using namespace nb::ui::qt;

// Drives QtPrinter without a dialog: the output file is set before beginDoc, and the result is
// judged from the bytes on disk once endDoc has closed the document.
TEST(QtPrinter, PrintsPagesIntoAPdfFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("feuille.pdf"));
    QtPrinter p;
    p.setOutputFile(path.toStdString());
    std::string written;
    // Collects the path the printer reports, compared after endDoc with the path that was set.
    p.onPdfWritten = [&](const std::string& f) { written = f; };
    p.beginDoc("RivozudEdi - essai");
    EXPECT_EQ(p.pageNumber(), 1);
    p.font.size = 12;
    EXPECT_GT(p.textWidth("Page 1"), 0);
    EXPECT_GT(p.textHeight("Page 1"), 0);
    EXPECT_GT(p.pageHeight(), p.pageWidth());  // A4 upright
    p.textOut(100, 100, "3 + 4 = 7");
    p.moveTo(100, p.pageHeight() - 200);
    p.lineTo(p.pageWidth() - 100, p.pageHeight() - 200);
    p.newPage();
    EXPECT_EQ(p.pageNumber(), 2);
    p.textOut(100, 100, "Page 2");
    p.endDoc();
    EXPECT_FALSE(p.printing());
    EXPECT_EQ(written, path.toStdString());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The character after "/Page" must not be "s", so the page tree's "/Type /Pages" is not
    // counted as a page. The two matches are the page beginDoc opens and the one newPage adds.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    EXPECT_EQ(QString::fromLatin1(pdf).count(page), 2);
}

TEST(QtPrinter, AbortedDocumentLeavesNoFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("annule.pdf"));
    QtPrinter p;
    p.setOutputFile(path.toStdString());
    p.beginDoc("annulé");
    p.textOut(0, 0, "x");
    // Called with text already drawn on an open page, so there is a begun document to discard.
    p.abort();
    EXPECT_FALSE(QFile::exists(path));
}

// A user of their own for the test's length, in a fresh home without a
// documents folder yet.
struct TempHome {
    // Declared first, so the folder exists before the constructor body points the variables at it,
    // and is removed only after the destructor body has put them back. The old values are read by
    // the member initialisers, before the body overwrites them.
    QTemporaryDir dir;
    QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    TempHome() {
        qputenv("HOME", dir.path().toUtf8());
        // On Linux QStandardPaths looks up the documents folder in the configuration folder's
        // user-dirs.dirs; with HOME alone replaced, a real user's setting could still lead outside
        // the temporary home.
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/.config").toUtf8());
    }
    ~TempHome() {
        qputenv("HOME", oldHome);
        // qgetenv gives an empty value for an unset variable too, so empty is restored as unset.
        if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
        else qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QString path() const { return dir.path(); }
};

TEST(QtPrinter, PdfWithoutPrinterIsNamedAfterTheJobInsideOneFolder) {
    TempHome home;
    // The three slashes and the colon each become "_", while the dots stay: "../../etc/x:y" gives
    // ".._.._etc_x_y", a plain file name that cannot climb out of the folder.
    const QString first = QString::fromStdString(pdfPathFor("RivozudEdi - ../../etc/x:y"));
    const QFileInfo info(first);
    EXPECT_EQ(info.fileName(), QStringLiteral("RivozudEdi - .._.._etc_x_y.pdf"));
    QFile made(first);
    // QFile creates no folders, so this opening also shows that pdfPathFor has already made the
    // one it names.
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));  // a file of that name exists: the next one is numbered
    made.close();
    const QFileInfo second(QString::fromStdString(pdfPathFor("RivozudEdi - ../../etc/x:y")));
    EXPECT_EQ(second.fileName(), QStringLiteral("RivozudEdi - .._.._etc_x_y (2).pdf"));
    EXPECT_EQ(second.absolutePath(), info.absolutePath());
    // An empty job name falls back to "document".
    EXPECT_EQ(QFileInfo(QString::fromStdString(pdfPathFor(""))).fileName(), QStringLiteral("document.pdf"));
    // The documents folder, made where there was none.
    EXPECT_EQ(info.absolutePath(), QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // Guards the test itself: the paths must lie in the temporary home, not in the home of whoever
    // runs it.
    EXPECT_TRUE(info.absolutePath().startsWith(home.path()));
}

TEST(PrintDialogs, PrintingWritesThePdfWhereTheDialogsOutputFileSays) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    TempHome home;
    QTemporaryDir elsewhere;
    // Asked for only once TempHome is in place, since the answer depends on the variables it sets.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    ASSERT_TRUE(documents.startsWith(home.path())) << documents.toStdString();
    struct Case {
        const char* job;
        QString typed;     // what the pupil writes into the dialog's output file; empty: as offered
        QString expected;  // where the document then is
    } cases[] = {
        {"Fiche de Lina", {}, documents + "/Fiche de Lina.pdf"},
        {"Fiche de Lina", {}, documents + "/Fiche de Lina (2).pdf"},  // the first one stays
        {"Fiche de Tom", elsewhere.filePath("tom.pdf"), elsewhere.filePath("tom.pdf")},
    };
    // One printer serves all the rows, and their order matters: the second is offered "(2)" only
    // because the first has left its file on disk.
    QtPrinter printer;
    std::vector<std::string> said;
    printer.onPdfWritten = [&](const std::string& path) { said.push_back(path); };
    for (const Case& c : cases) {
        QString offered;
        // Queued before runPrintDialog, which blocks until the dialog closes; the timer then fires
        // inside the dialog's own event loop. The captured references stay valid because the call
        // returns within the same pass of the loop.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!d) return;
            // The field is found by its object name. If it is missing, "offered" stays empty and
            // the comparison below fails.
            if (auto* field = d->findChild<QLineEdit*>(QStringLiteral("filename"))) {
                offered = field->text();
                if (!c.typed.isEmpty()) field->setText(c.typed);
            }
            d->accept();
        });
        PrintOptions o;
        o.title = c.job;
        ASSERT_TRUE(runPrintDialog(&printer, o, nullptr)) << c.job;
        printer.beginDoc(c.job);
        printer.textOut(0, 0, "3 + 4 = 7");
        printer.endDoc();
        SCOPED_TRACE(c.expected.toStdString());
        // A typed path does not change what was first offered: for Tom the field showed "Fiche de
        // Tom.pdf" in the documents folder, though the file ends up in the other one.
        EXPECT_EQ(offered, c.typed.isEmpty() ? c.expected : documents + "/" + c.job + ".pdf");
        EXPECT_EQ(QString::fromStdString(printer.lastPdfFile()), c.expected);
        ASSERT_FALSE(said.empty());
        EXPECT_EQ(QString::fromStdString(said.back()), c.expected);
        QFile f(c.expected);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.read(4).startsWith("%PDF"));
    }
    // Never in a hidden folder.
    for (const std::string& path : said)
        EXPECT_EQ(QString::fromStdString(path).mid(int(home.path().size())).indexOf(QStringLiteral("/.")), -1) << path;
}

// The program's own printer and print dialog: the print module is loaded
// from the program's folder at the first use, not before, and every call
// reaches the module's printer with the font set on the program's.
TEST(PrintModule, TheProgramPrintsThroughTheModuleLoadedAtTheFirstUse) {
    if (!QPrinterInfo::availablePrinters().isEmpty()) GTEST_SKIP() << "a printer is installed";
    TempHome home;
    PrintModule module(QStringLiteral(NUMBREL_MODULE_DIR));
    std::vector<std::string> said;
    ModulePrinter printer(module, [&](const std::string& path) { said.push_back(path); });
    QtDialogs dialogs(module, &printer);
    // Both questions have an answer before any printing: not printing, page 0.
    EXPECT_FALSE(printer.printing());
    EXPECT_EQ(printer.pageNumber(), 0);
    // Accepts the dialog as offered, so the PDF takes its default name from the title.
    QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) d->accept();
    });
    PrintOptions o;
    o.title = "Fiche de Lina";
    ASSERT_TRUE(dialogs.print(o));
    printer.font.size = 8;
    const int small = printer.textWidth("3 + 4 = 7");
    printer.font.size = 24;
    // Size 24 is three times size 8, so asking for more than double leaves room for rounding; a
    // font that never reached the module's printer would give equal widths.
    EXPECT_GT(printer.textWidth("3 + 4 = 7"), 2 * small);
    printer.beginDoc(o.title);
    EXPECT_TRUE(printer.printing());
    EXPECT_EQ(printer.pageNumber(), 1);
    printer.textOut(0, 0, "3 + 4 = 7");
    printer.endDoc();
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/Fiche de Lina.pdf";
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(QString::fromStdString(said.back()), expected);
    QFile f(expected);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(4).startsWith("%PDF"));
}

TEST(PrintModule, WithoutTheModulePrintingFailsWithAMessage) {
    QTemporaryDir empty;
    // An empty folder stands in for the program's, so there is no module to load.
    PrintModule module(empty.path());
    ModulePrinter printer(module, nullptr);
    EXPECT_FALSE(printer.printing());  // asking loads nothing
    // Outside the try block on purpose: aborting with no document begun must not throw, even
    // without the module.
    printer.abort();
    try {
        printer.beginDoc("Fiche");
        ADD_FAILURE() << "printed without the module";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Impossible d'imprimer"), std::string::npos) << e.what();
    }
    QtDialogs dialogs(module, &printer);
    PrintOptions o;
    // The dialog shares the module that has just failed to load, and must fail by exception as
    // well rather than return as if cancelled.
    EXPECT_THROW(dialogs.print(o), std::runtime_error);
}

// The input alternates labels and patterns, split at "|". In the first row the pattern already in
// the label is not repeated and "*.*" becomes "*"; in the second the label has none, so
// "*.txt;*.tsk" is added in parentheses with a space for the semicolon. Pairs are joined by ";;",
// and an empty filter stays empty.
TEST(QtDialogs, DesktopFiltersBecomeQtFilters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Fichiers texte (*.txt)|*.txt|Tous (*.*)|*.*", "Fichiers texte (*.txt);;Tous (*)"},
        {"Tâches|*.txt;*.tsk", "Tâches (*.txt *.tsk)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(qtFilter(c.in), c.out) << c.in;
}
