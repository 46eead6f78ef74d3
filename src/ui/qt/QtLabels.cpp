// Labels, panels, pictures and the status bar's panels.
#include "ui/qt/QtFrontEnd.h"

#include <QImage>
#include <QPixmap>
#include <QStatusBar>

#include "ui/qt/QtMirror.h"

namespace nb::ui::qt {

// Copies captions, status bar texts and pictures from the layer's controls into the Qt widgets
// that show them. The widget is cast by the control's kind without a check, so it must already
// exist with that type.
void QtFrontEnd::applyLabelText(Control& c) {
    auto* l = static_cast<QLabel*>(widget(c));
    const QString t = toQ(c.text());
    // An image's widget is a QLabel too, and setText would throw away its pixmap.
    if (c.kind() != Kind::Image && l->text() != t) l->setText(t);
    if (c.kind() == Kind::Label && static_cast<Label&>(c).autoSize) l->resize(autoSized(l));
}

void QtFrontEnd::applyStatusPanels(Control& c) {
    auto& s = static_cast<StatusBar&>(c);
    auto* bar = static_cast<QStatusBar*>(widget(c));
    std::vector<std::string> texts = s.simplePanel ? std::vector<std::string>{s.text()} : s.panels;
    QList<QLabel*> labels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    // Labels are reused from the front: going from five texts to three deletes the last two and
    // rewrites the rest.
    while (labels.size() > qsizetype(texts.size())) {
        delete labels.takeLast();
    }
    while (labels.size() < qsizetype(texts.size())) {
        auto* l = new QLabel(bar);
        l->setTextFormat(Qt::PlainText);
        bar->addWidget(l, 1);
        labels.append(l);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) labels[qsizetype(i)]->setText(toQ(texts[i]));
}

void QtFrontEnd::applyPicture(Control& c) {
    if (c.kind() != Kind::Image) return;
    auto& img = static_cast<Image&>(c);
    auto* l = static_cast<QLabel*>(widget(c));
    const Picture& p = img.picture();
    l->setScaledContents(img.stretch);
    if (p.empty()) {
        l->clear();
        return;
    }
    // Rows are packed without padding, so the stride is given: 5 pixels take 15 bytes, not an
    // aligned 16. The QImage only borrows these bytes.
    QImage q(p.rgb.data(), p.width, p.height, p.width * 3, QImage::Format_RGB888);
    l->setPixmap(QPixmap::fromImage(q.copy()));
}

}  // namespace nb::ui::qt
