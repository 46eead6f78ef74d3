#pragma once
// The application's style as the front end draws captions with it: the
// style's own drawing, except for a caption whose line (its font's ascent
// and descent) is taller than the room a control gives it, as in the small
// buttons of the grids. The style would centre that line and cut its text
// at the room's edges, the accents above the capitals and the descenders
// first; such a caption is instead placed by its ink, centred in the room
// and not cut by it, so that all of it shows where the room is as tall as
// its glyphs are.
#include <QProxyStyle>

namespace nb::ui::qt {

class CaptionStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over a fresh copy of the application's style of the moment.
    CaptionStyle();

    void drawItemText(QPainter* painter, const QRect& room, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
};

// Puts a CaptionStyle over the application's style, unless it is one already.
void useCaptionStyle();

}  // namespace nb::ui::qt
