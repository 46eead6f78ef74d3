// The power tutor's real window on a headless application: the worksheet
// saved as the other tutors save it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "FileCases.h"
#include "algebra/powers/TFormPt.h"
#include "speech/RecordingSpeech.h"
#include "ui/Headless.h"

namespace nb::alg::powers {
namespace {

// Minimal shell: the test sets memo and memoText() hands it back, while the other two calls do
// nothing.
class Shell : public nb::app::ShellServices {
public:
    std::string memoText() const override { return memo; }
    void showTaskEditor() override {}
    void pressEvaluation() override {}
    std::string memo;
};

TEST(PowerWindow, SavesTheWorksheetAsText) {
    nb::ui::Application app;
    nb::speech::RecordingSpeech speech;
    nb::app::AppContext ctx{app, speech};
    Shell shell;
    auto services = nb::ui::installHeadlessServices(app);
    // The context keeps a plain pointer, so shell is declared before form and outlives it.
    ctx.shell = &shell;
    auto form = std::make_unique<TFormPt>(ctx);
    form->show();
    shell.memo = "2^2-1=";
    form->find("PtIndEspr")->setText("0");
    form->get<nb::ui::Button>("FRispondiTuAlg")->click();
    // Fatal, because without this line in the worksheet the save below would prove nothing.
    ASSERT_EQ(form->tutor().worksheet.line(1), "2^2-1=");

    const auto dir = nb::test::freshFolder("numbrel-power-save-");
    ASSERT_FALSE(dir.empty());
    // The name is answered before the click that asks for it, and without an extension: the file
    // read back is feuille.txt.
    services.dialogs->answerFile((dir / "feuille").string());
    form->get<nb::ui::Button>("FBtnSalvaAlg")->click();
    // Binary mode keeps "\r\n" untranslated, so the search below sees the line ends as written.
    std::ifstream in(dir / "feuille.txt", std::ios::binary);
    const std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(content.find("\r\n2^2-1=\r\n"), std::string::npos) << content;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace nb::alg::powers
