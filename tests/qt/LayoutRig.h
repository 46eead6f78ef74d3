// The whole program in real widgets on a 1366×768 screen, and the checks of a
// shown window's layout: each visible caption fits its control, the whole of
// its ink (accents and descenders) drawn inside it, every text is
// large enough to read and stands out from its background (measured on the
// window's rendered pixels), a fixed text shows its lines as written, no two
// visible controls lie on each other unless the layout means it, no text's
// ink meets another control, values kept for the program stay out of sight,
// and the window lies wholly on the screen.
#pragma once

#include <QRect>
#include <QString>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/startup/Startup.h"
#include "speech/RecordingSpeech.h"
#include "ui/UI.h"
#include "ui/qt/QtFrontEnd.h"

class QWidget;

namespace layout {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;

bool matches(const char* pattern, const std::string& name);
std::filesystem::path picturesDir();

// The whole program with the front end, started in a folder that holds the
// main menu's pictures.
struct ProgramRig {
    nb::ui::Application app;
    nb::ui::qt::QtFrontEnd frontEnd{app};
    nb::speech::RecordingSpeech speech;
    std::unique_ptr<nb::app::Program> program;

    ProgramRig();
    ~ProgramRig();
    static void settle();
};

// Why the control's text (or the given one) does not fit its box in its real
// font; empty when it fits.
std::string textFault(const nb::ui::Control& c, QWidget* w, QString text = {});
// The part of a control its caption's ink must lie in: within the outline
// of a button's or a box's frame, inside a label's frame, the whole control else.
QRect captionRoom(QWidget* w);
// Where the caption a widget paints, as it paints it, leaves the widget:
// the part of its ink, accents and descenders included, that lies outside
// the control (within its frame) or outside a clip its painting sets; empty
// when the whole of it shows.
std::string captionCut(QWidget* w);
// The faults of one shown window, one line each; only those of the controls
// inside `within` when it is given.
std::vector<std::string> layoutFaults(ProgramRig& r, nb::ui::Form& f, const nb::ui::Control* within = nullptr);

std::string joined(const std::vector<std::string>& v);
// Types keys into a box as a pupil does, through the layer.
void typeInto(nb::ui::Application& app, nb::ui::Control& box, const std::string& keys);

}  // namespace layout
