#include "Support.h"

#include <random>

#include "ui/Headless.h"

namespace nb::app::test {

void addArithmeticControls(StandInTutor& t) {
    for (const char* b : {"BtAddizione", "BtSottrazione", "BtMoltiplicazione", "BtDivisione", "CarLez", "ASCOLTA",
                          "RispondiTu", "RISPONDI", "BtStopLez", "BtImpostaVerif", "BtAiuto", "BtValutazione",
                          "LogosLog", "BtCancella", "CompRand", "BbAutomAd", "BbAutomSt"})
        t.button(b);
    for (const char* g : {"GrBAddizioni", "GrBSottrazioni", "GrBMoltiplicazioni", "GrBDivisioni"}) t.box(g);
    // columnFigures looks these three labels up by name and hands their text on as it stands, so
    // they start at "0" rather than the default "x".
    t.label("NumErr", "0");
    t.label("IndPrzComp", "0");
    t.label("LblIndiceCfrTotale", "0");
    for (const char* l : {"LabModalita", "LabModalita2", "LabModalita3", "LabModalita4"}) t.label(l, "Modalité leçon");
    t.edit("AlunnoNum", "Élève:");
    for (const char* e : {"RichOperat", "RichDivMol"}) t.edit(e, "");
}

void addAlgebraControls(StandInTutor& t, TutorKind k) {
    // The signed, power and fraction tutors share the "F" names without a clash, since each has
    // its own form: "EdNomeAlg" becomes "FEdNomeAlg" on all three.
    const std::string p = k == TutorKind::Integer ? "" : "F";
    for (const char* b : {"RispondiTuAlg", "BtnSalvaAlg", "CaricaLezAlg", "BtnGuidaAlg", "BtnStampaAlg",
                          "BitCancellaAlg", "UDidAlg", "BtValutazioneAl", "BtImpostaVerAl"})
        t.button(p + b);
    // These keep the default text "x", which an evaluation test expects to find in the report.
    for (const char* l : {"NmErrPar", "NmErrCop", "NmErrSgn", "NmErrClc", "EsprSvolte", "NmErrTot"}) t.label(p + l);
    t.label(p + "AlgModalita", "Modes de leçon");
    t.label(k == TutorKind::Integer ? "LabInfo7" : "LabInfo8", "");
    // The prefix does not cover this label: power and fraction both use "PtIndEspr", and only the
    // signed tutor has "FIndEspr".
    t.label(k == TutorKind::Integer ? "IndEspr" : k == TutorKind::Signed ? "FIndEspr" : "PtIndEspr", "5");
    t.edit(p + "EdNomeAlg", "Élève:");
    if (k == TutorKind::Signed) {
        t.box("GrBxNumPos");
        t.box("GrBxNumPosNeg")->hide();
    }
}

Shell_::Shell_() {
    // The application, context and shell already exist here, being members declared ahead of the
    // windows. The services go in before the first window is created.
    const ui::HeadlessServices services = ui::installHeadlessServices(app);
    dialogs = services.dialogs;
    printer = services.printer;
    clock = services.clock;
    ctx.shell = &shell;

    menu = std::make_unique<TNumbrel>(ctx, shell);
    shell.Numbrel = menu.get();
    arith = std::make_unique<StandInTutor>(ctx, TutorKind::Arithmetic, "FormNUM");
    addArithmeticControls(*arith);
    ctx.arithmetic = arith.get();
    editor = std::make_unique<TMainForm>(ctx, shell);
    shell.MainForm = editor.get();
    // Called by hand, once the shell knows the editor and the context knows the arithmetic tutor.
    editor->FormCreate();
    integer = std::make_unique<StandInTutor>(ctx, TutorKind::Integer, "Form7");
    addAlgebraControls(*integer, TutorKind::Integer);
    ctx.integer = integer.get();
    testSetup = std::make_unique<TImpostaVerifica>(ctx, shell);
    shell.ImpostaVerifica = testSetup.get();
    signedT = std::make_unique<StandInTutor>(ctx, TutorKind::Signed, "Form8");
    addAlgebraControls(*signedT, TutorKind::Signed);
    ctx.signedTutor = signedT.get();
    guideAlg = std::make_unique<TGuidaAlg>(ctx);
    shell.GuidaAlg = guideAlg.get();
    guideOp = std::make_unique<TGuidaOpMat>(ctx);
    shell.GuidaOpMat = guideOp.get();
    rand = std::make_unique<TFormRand>(ctx, shell);
    shell.FormRand = rand.get();
    about = std::make_unique<TAboutBox>(ctx);
    shell.AboutBox = about.get();
    power = std::make_unique<StandInTutor>(ctx, TutorKind::Power, "FormPt");
    addAlgebraControls(*power, TutorKind::Power);
    ctx.power = power.get();
    fraction = std::make_unique<StandInTutor>(ctx, TutorKind::Fraction, "FormPotFr");
    addAlgebraControls(*fraction, TutorKind::Fraction);
    ctx.fraction = fraction.get();
    report = std::make_unique<TReportForm>(ctx);
    shell.ReportForm = report.get();
}

// Runs before the members are destroyed. The context is declared ahead of the tutors and so
// outlives them; cleared pointers keep it from naming tutors that are gone.
Shell_::~Shell_() { ctx.arithmetic = ctx.integer = ctx.signedTutor = ctx.power = ctx.fraction = nullptr; }

StandInTutor* Shell_::tutor(TutorKind k) {
    switch (k) {
        case TutorKind::Arithmetic: return arith.get();
        case TutorKind::Integer: return integer.get();
        case TutorKind::Signed: return signedT.get();
        case TutorKind::Power: return power.get();
        case TutorKind::Fraction: return fraction.get();
    }
    // Reached only for a value outside the kinds listed above.
    return nullptr;
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("numbrel-app-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code, remove_all reports a file system failure there instead of throwing out
    // of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

std::string TempDir::file(const std::string& name, const std::string& bytes) const {
    auto p = path_ / name;
    // Binary mode keeps line breaks and code page bytes exactly as the test gave them. The stream
    // is a temporary, closed at the end of this statement, so the file is written out before its
    // path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

}  // namespace nb::app::test
