// The fraction tutor's hidden scratch window (TFrazFunz). It keeps its place
// in the start-up order and its fixed captions; the expected values it stood
// for live in a typed record, the fraction tutor's Board::scratch
// (algebra/fractions/Rows.h), which the step evaluation writes and the row-B
// handlers read. Nothing ever shows the window.
#include "app/startup/Startup.h"

namespace nb::app {

namespace {

class TFrazFunz : public ui::Form {
public:
    explicit TFrazFunz(ui::Application& app) : ui::Form(app, "FrazFunz", "FrazFunz") {
        setBounds(0, 0, 604, 320);
        struct Caption {
            const char* name;
            const char* text;
            int x, y;
        };
        static constexpr Caption kCaptions[] = {
            {"Label1", "Risult. Numeratore", 8, 8},
            {"Label2", "Risult. Denominatore", 8, 48},
            {"Label3", "Semplif: 1  ", 8, 88},
            {"Label4", "2", 8, 128},
            {"Label5", "FUNZIONI PER CALCOLO PREVENTIVO FRAZIONI ", 8, 240},
        };
        for (const Caption& c : kCaptions) addCaptioned<ui::Label>(c.name, nullptr, c.text, c.x, c.y, 300, 13);
        FormCreate();
    }

private:
    void FormCreate() { hide(); }
};

}  // namespace

std::unique_ptr<ui::Form> createFractionScratch(AppContext& ctx) { return std::make_unique<TFrazFunz>(ctx.app); }

}  // namespace nb::app
