/*
 * Runs modal dialogs over the active window and turns their outcome into the layer's own types.
 * Apart from the print dialogs, which are handed to the print module, a dialog is built on the
 * stack, run with exec and read before it is destroyed. Texts go in through toQ and come out
 * through fromQ. A cancelled file, search or input dialog gives nullopt, while a message box
 * answers with one of the results it offered.
 */
#include "ui/qt/QtDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "ui/qt/QtFonts.h"
#include "ui/qt/PrintModule.h"

namespace nb::ui::qt {

namespace {
// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* parentWindow() { return QApplication::activeWindow(); }

// Joins folder and name, so "/home/a" and "x.txt" give "/home/a/x.txt"; QDir::filePath leaves a
// name that is already absolute as it is.
QString startPath(const FileDialogOptions& o) {
    QString dir = toQ(o.initialDir);
    QString name = toQ(o.fileName);
    if (dir.isEmpty()) return name;
    return name.isEmpty() ? dir : QDir(dir).filePath(name);
}

std::optional<std::string> fileDialog(const FileDialogOptions& o, bool save) {
    QFileDialog d(parentWindow(), toQ(o.title), startPath(o), toQ(qtFilter(o.filter)));
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile accepts a name that does not exist yet, which saving needs; ExistingFile refuses
    // one.
    d.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Completes a name typed without an extension: "notes" with "txt" becomes "notes.txt".
    if (!o.defaultExt.empty()) d.setDefaultSuffix(toQ(o.defaultExt));
    d.setLabelText(QFileDialog::Accept, save ? QStringLiteral("Enregistrer") : QStringLiteral("Ouvrir"));
    d.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty()) return std::nullopt;
    return fromQ(d.selectedFiles().front());
}
}  // namespace

std::string qtFilter(const std::string& desktopFilter) {
    QStringList parts = toQ(desktopFilter).split(QLatin1Char('|'));
    QStringList out;
    // Strips only the last bracketed group, since the class excludes brackets: "Texte (brut)
    // (*.txt)" keeps "Texte (brut)". Without this the patterns would appear twice once they are
    // appended below.
    static const QRegularExpression trailingPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    // Parts go in pairs, description then patterns; a last description without patterns is
    // dropped, and text without any bar yields an empty filter.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i];
        desc.remove(trailingPatterns);
        QStringList pats = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : pats) {
            p = p.trimmed();
            // As a wildcard "*.*" asks for a dot in the name, while "*" also matches names without
            // one.
            if (p == QStringLiteral("*.*")) p = QStringLiteral("*");
        }
        // The two-argument arg fills both places in one pass, so a "%2" inside a description is
        // not taken for a placeholder.
        out << QStringLiteral("%1 (%2)").arg(desc.trimmed(), pats.join(QLatin1Char(' ')));
    }
    return fromQ(out.join(QStringLiteral(";;")));
}

MsgResult QtDialogs::messageBox(const std::string& text, const std::string& caption, MsgButtons b, MsgIcon i) {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (i) {
        case MsgIcon::None: break;
        case MsgIcon::Information: icon = QMessageBox::Information; break;
        case MsgIcon::Warning: icon = QMessageBox::Warning; break;
        case MsgIcon::Error: icon = QMessageBox::Critical; break;
        case MsgIcon::Question: icon = QMessageBox::Question; break;
    }
    QMessageBox box(icon, toQ(caption), toQ(text), QMessageBox::NoButton, parentWindow());
    struct Choice {
        const char* label;
        QMessageBox::ButtonRole role;
        MsgResult result;
    };
    // Order matters: the first choice becomes the default button and the last the escape button.
    // With YesNo, Enter answers Yes and Escape answers No; with a lone OK, both answer Ok.
    std::vector<Choice> choices;
    switch (b) {
        case MsgButtons::Ok: choices = {{"OK", QMessageBox::AcceptRole, MsgResult::Ok}}; break;
        case MsgButtons::OkCancel:
            choices = {{"OK", QMessageBox::AcceptRole, MsgResult::Ok},
                       {"Annuler", QMessageBox::RejectRole, MsgResult::Cancel}};
            break;
        case MsgButtons::YesNo:
            choices = {{"Oui", QMessageBox::YesRole, MsgResult::Yes}, {"Non", QMessageBox::NoRole, MsgResult::No}};
            break;
        case MsgButtons::YesNoCancel:
            choices = {{"Oui", QMessageBox::YesRole, MsgResult::Yes},
                       {"Non", QMessageBox::NoRole, MsgResult::No},
                       {"Annuler", QMessageBox::RejectRole, MsgResult::Cancel}};
            break;
    }
    // Kept parallel to choices, so that the index of the clicked button finds its result.
    std::vector<QAbstractButton*> buttons;
    for (const Choice& c : choices) buttons.push_back(box.addButton(QString::fromUtf8(c.label), c.role));
    box.setDefaultButton(static_cast<QPushButton*>(buttons.front()));
    box.setEscapeButton(buttons.back());
    box.exec();
    for (std::size_t k = 0; k < buttons.size(); ++k)
        if (box.clickedButton() == buttons[k]) return choices[k].result;
    return choices.back().result;  // closed by the window manager: the escape answer
}

std::optional<std::string> QtDialogs::openFile(const FileDialogOptions& o) { return fileDialog(o, false); }
std::optional<std::string> QtDialogs::saveFile(const FileDialogOptions& o) { return fileDialog(o, true); }

// The pointer is tested before real() is reached through it, as the constructor lets it be null;
// the module is then given a null printer.
bool QtDialogs::print(PrintOptions& o) {
    return module_.get().printDialog(printer_ ? &printer_->real() : nullptr, o, parentWindow());
}

bool QtDialogs::printerSetup() {
    return module_.get().pageSetupDialog(printer_ ? &printer_->real() : nullptr, parentWindow());
}

// Serves both searching and replacing: withReplace decides which rows and buttons exist, and the
// pointers left null tell the later steps what was not built.
std::optional<FindRequest> QtDialogs::find(const FindRequest& initial, bool withReplace) {
    QDialog d(parentWindow());
    d.setWindowTitle(withReplace ? QStringLiteral("Remplacer") : QStringLiteral("Rechercher"));
    auto* grid = new QGridLayout(&d);
    auto* findEdit = new QLineEdit(toQ(initial.findText));
    auto* replaceEdit = new QLineEdit(toQ(initial.replaceText));
    grid->addWidget(new QLabel(QStringLiteral("Rechercher :")), 0, 0);
    grid->addWidget(findEdit, 0, 1);
    if (withReplace) {
        grid->addWidget(new QLabel(QStringLiteral("Remplacer par :")), 1, 0);
        grid->addWidget(replaceEdit, 1, 1);
    }
    auto* wholeWord = new QCheckBox(QStringLiteral("Mot entier seulement"));
    auto* matchCase = new QCheckBox(QStringLiteral("Respecter la casse"));
    wholeWord->setChecked(initial.wholeWord);
    matchCase->setChecked(initial.matchCase);
    grid->addWidget(wholeWord, 2, 0, 1, 2);
    grid->addWidget(matchCase, 3, 0, 1, 2);
    // Stays null in replace mode, which has no direction choice; the request then searches
    // downward.
    QRadioButton* down = nullptr;
    if (!withReplace) {
        auto* dir = new QGroupBox(QStringLiteral("Direction"));
        auto* up = new QRadioButton(QStringLiteral("Haut"));
        down = new QRadioButton(QStringLiteral("Bas"));
        (initial.down ? down : up)->setChecked(true);
        auto* h = new QHBoxLayout(dir);
        h->addWidget(up);
        h->addWidget(down);
        grid->addWidget(dir, 4, 0, 1, 2);
    }
    // The layer's request has no "find only" answer in replace mode, so the
    // replace dialog offers replacing one or all occurrences.
    auto* buttons = new QVBoxLayout;
    QPushButton* next = nullptr;
    QPushButton* replaceAll = nullptr;
    QPushButton* replaceOne = nullptr;
    if (withReplace) {
        replaceOne = new QPushButton(QStringLiteral("Remplacer"));
        replaceAll = new QPushButton(QStringLiteral("Remplacer tout"));
        replaceOne->setDefault(true);
        buttons->addWidget(replaceOne);
        buttons->addWidget(replaceAll);
    } else {
        next = new QPushButton(QStringLiteral("Suivant"));
        next->setDefault(true);
        buttons->addWidget(next);
    }
    auto* cancel = new QPushButton(QStringLiteral("Annuler"));
    buttons->addWidget(cancel);
    buttons->addStretch();
    // Column 2 beside rows 0 to 4, the direction group's row included; the stretch keeps the
    // buttons at the top.
    grid->addLayout(buttons, 0, 2, 5, 1);

    // Codes start at 1 because QDialog::Rejected is 0; a button coded 0 would be read as a cancel.
    enum { Next = 1, One = 2, All = 3 };
    if (next) QObject::connect(next, &QPushButton::clicked, &d, [&] { d.done(Next); });
    if (replaceOne) QObject::connect(replaceOne, &QPushButton::clicked, &d, [&] { d.done(One); });
    if (replaceAll) QObject::connect(replaceAll, &QPushButton::clicked, &d, [&] { d.done(All); });
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    int r = d.exec();
    // An empty search text counts as a cancel, so a returned request has something to look for.
    if (r == QDialog::Rejected || findEdit->text().isEmpty()) return std::nullopt;
    FindRequest f;
    f.findText = fromQ(findEdit->text());
    // A plain search returns an empty replacement, even if the initial request carried one.
    f.replaceText = withReplace && r != Next ? fromQ(replaceEdit->text()) : std::string();
    f.matchCase = matchCase->isChecked();
    f.wholeWord = wholeWord->isChecked();
    // "Remplacer" ends with One and leaves this false; only "Remplacer tout" sets it.
    f.replaceAll = r == All;
    f.down = down ? down->isChecked() : true;
    return f;
}

// Confirming an empty field returns an empty string, distinct from the nullopt of a cancel, so
// callers must test the optional and not just the text. secret masks the typing on screen only;
// the text comes back as typed.
std::optional<std::string> QtDialogs::inputText(const std::string& caption, const std::string& prompt, bool secret) {
    QInputDialog d(parentWindow());
    d.setWindowTitle(toQ(caption));
    d.setLabelText(toQ(prompt));
    d.setTextEchoMode(secret ? QLineEdit::Password : QLineEdit::Normal);
    d.setOkButtonText(QStringLiteral("OK"));
    d.setCancelButtonText(QStringLiteral("Annuler"));
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return fromQ(d.textValue());
}

}  // namespace nb::ui::qt
