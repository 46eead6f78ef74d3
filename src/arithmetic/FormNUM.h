#pragma once
// The column-arithmetic tutor's window: the addition and subtraction grids,
// the calculator with its place-value panel and number reader, the lesson
// driver ("Reponds", "Ecoute") and the lesson buttons and settings.
//
// The multiplication and division grids live in the same window. Their group
// boxes, mode labels and mouse-lock labels are created here; their cells and
// handlers come with a GridExtension plugged in through setMultiplicationGrid
// and setDivisionGrid. Everything those grids share with this window (state,
// speech helpers, the operand-row and result-cell key families, "Efface tous",
// "Reponds", the mouse lock) is public below.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/KeptTest.h"
#include "app/TaskTextCache.h"
#include "arithmetic/Columns.h"
#include "speech/Speech.h"
#include "ui/UI.h"

namespace nb::arith {

using Byte = std::uint8_t;

// The captions of a grid's advance button.
inline constexpr const char* kAutomaticAdvance = "Avancement automatique";
inline constexpr const char* kManualAdvance = "Avancement manuel";

// The message for a number that does not fit its grid or 32 bits.
inline constexpr const char* kTooLarge = "    Le nombre est trop grand";
inline constexpr const char* kTooLargeCaption = "              ATTENTION!";
// A subtraction task whose second number is the larger.
inline constexpr const char* kNegativeDifference =
    "    Le premier nombre est plus petit que le second: on ne peut pas soustraire";

// What the multiplication or division grid adds to the window.
class GridExtension {
public:
    virtual ~GridExtension() = default;
    // An operand field changed while the task is not laid out and this grid's
    // area is set: lay the operand (first: "RichOperat", else "RichDivMol").
    virtual void layOperand(bool first, const std::string& text) {}
    // "Efface tous": empty this grid's cells and working state.
    virtual void clear() {}
    // "Reponds" starts a press while this grid's area is set (the division
    // grid starts every laid-out task at its first step).
    virtual void repondsStarting() {}
    // The result cell whose click starts a laid-out task (the driver focuses
    // it, pauses and runs its click handler); null: nothing is started.
    virtual ui::Control* firstResultCell() { return nullptr; }
};

// Which field the place-value panel splits.
enum class PlaceSource { Reader, Operand1, Operand2 };

// Unit-level state shared by the window's handlers and the grids, in two
// parts. The lesson driver's part is what "Stop/Haut" ends, and a press of
// "Reponds" still under way reads; the working part, the calculator's, the
// reader's and the grids', is put back as made when a section opens.
struct LessonState {
    Byte LessonMode = 0, LessonStarted = 0, ListenMode = 0, StopRequested = 0, RepondsSpoken = 0;
    Byte TaskLaidOut = 0, DriverActive = 0, TimingStarted = 0;
    int TaskPosition = 0, TaskTextLength = 0, TasksGiven = 0;
    std::int64_t ExpectedResult = 0;
    double LessonStartTime = 0;
    std::string TaskTextCopy;
    Byte FormNUMShown = 0;
    int ErrorCount = 0;
    int AnswersRight = 0;  // answers judged right in the lesson, for the report's vote
    app::KeptTest<app::ColumnFigures> Test;  // the report's figures of a test ended
};
struct WorkState {
    // calculator
    Byte CalcAdd = 0, CalcSubtract = 0, CalcMultiply = 0, CalcDivide = 0;
    std::int64_t Operand1Value = 0, Operand2Value = 0, TypedResult = 0;
    Byte CalcResultRight = 0;
    // The whole result last judged, as it stood then; empty once the field
    // holds another text. Return judges again only another answer.
    std::string ResultJudged;
    // number reader and place panel
    std::int64_t ReaderNumber = 0;
    Byte UnWordShown = 0, ZeroTyped = 0;
    std::string LastWords;
    std::array<int, kPlaces> PlaceDigits{};  // [0] billions .. [9] units
    PlaceSource Source = PlaceSource::Reader;
    // speech helpers and transcript
    std::string DigitWordText;
    std::string TranscriptText;
    Byte TranscriptRestart = 0, TranscriptAppend = 0;
    // grids
    Byte GridIdle = 0, ManualAdvance = 0, ManualAdvanceSub = 0, SumCompleted = 0, BackspacePressed = 0;
    std::string SumRowText, DifferenceRowText;
    std::string BorrowedValue;
    int LenderValue = 0;
    // The column (1 = units) whose result digit the addition and the
    // subtraction grid await: the next one after each digit accepted, the
    // units again when the grid is cleared or an operand is typed.
    int AdditionAwaited = 1, SubtractionAwaited = 1;
    // The column whose lending button a borrow awaits (0: none); any other
    // lending button does nothing.
    int LenderAwaited = 0;
};
struct NumState : LessonState, WorkState {};

// One operand row: cells from the units up, the calculator field it mirrors,
// and the digits typed into it, the last typed first.
struct OperandRow {
    std::vector<ui::Edit*> cells;  // [0] = units
    ui::RichEdit* field = nullptr;
    std::string reversed;
    bool sendsEnd = false;  // subtraction rows: re-open the layout and send End first
    // The row's own test of the number it would show (the multiplier: the
    // product must fit); without one, 32 bits are the limit.
    std::function<bool(std::int64_t)> fits;
};

class TFormNUM : public ui::Form {
public:
    explicit TFormNUM(app::AppContext& ctx);
    ~TFormNUM() override;

    app::AppContext& ctx() { return ctx_; }
    app::Tutor& tutor();
    speech::ArithmeticSettings& settings();

    NumState state;

    void setMultiplicationGrid(GridExtension* g) { mult_ = g; }
    void setDivisionGrid(GridExtension* g) { div_ = g; }

    // ---- shared routines
    // Speaks a column phrase with user input blocked; the reader forgets its words.
    void SpeakPhrase(const std::string& phrase);
    void SpeakText(const std::string& text);
    // Stores the word of a digit in state.DigitWordText; other values leave it.
    void DigitWord(int digit);
    // One key-down to the focused box, handled after the running handler.
    void SendKeyStroke(int virtualKey);
    // Pending messages, a sleep of `times` speech pauses, pending messages.
    void pause(int times = 1);
    // A refused digit: one more error, shown in "N° fautes:".
    void countError();
    // A wrong digit in a result cell: red, drawn in white so that it stays
    // legible whatever its place's colour, given to the reader, answered
    // "Non " and counted.
    void refuseDigit(ui::Edit& cell, bool toReader = true);
    // Sets a grid's advance (ManualAdvance or ManualAdvanceSub); both
    // buttons show the state they are in.
    void setAdvance(Byte& which, bool manual);
    // Writes a text that counts as a change even when the box is already
    // empty, so the box's change handler always runs; the box ends empty.
    static void writeClearMark(ui::Edit& e);
    // An operand row emptied: its typed digits forgotten, every cell cleared.
    static void emptyOperandRow(OperandRow& row);
    // Restarts the transcript before a column speaks.
    void restartTranscript();
    // "Fin ": the end of the lesson's tasks, with its time for the report.
    void sayFin();
    // What the report reads of the lesson as it stands.
    app::ColumnFigures figures() const;

    // Key handlers of the families shared with the other grids. Every grid
    // answers only the result cell whose digit is awaited (null: none): a
    // digit typed in another result cell is not judged, counted or written,
    // and what that cell held stays; the focus goes back to the awaited cell
    // and its click says its prompt again. While the grid shows a finished
    // operation the digit is written and wiped as before.
    void resultKeyPress(ui::Edit& cell, char32_t& key, ui::Edit* awaited);
    // The result cell the addition or the subtraction grid awaits (null
    // past the billions).
    ui::Edit* awaitedColumn(bool subtraction) const;
    // A right digit: aqua, given to the reader (readerText), and the carry
    // phrase spoken when there is one.
    void acceptDigit(ui::Edit& cell, const std::string& readerText, const std::string& carryPhrase);
    // While the grid shows a finished operation a typed digit is wiped.
    bool wipedWhileIdle(ui::Edit& cell, Byte& manualAdvance);
    // Writes a task-refusal through the lesson's refusal (message box, or the
    // section's refusal phrase when the message is empty) and stops the lesson.
    void refuseTask(const std::string& message);
    // Makes every cell of an operand row read-only and gives its keys to
    // operandRowKeyPress: a digit or Backspace re-lays the row, any other key
    // leaves it as it was.
    void wireOperandRow(OperandRow& row);
    void operandRowKeyPress(OperandRow& row, char32_t& key);
    // Colours of an operand cell of place k (1 = units) after a change.
    void operandCellChange(ui::Edit& cell, int k, bool secondRow, ui::GroupBox* box);
    void redistributeRow(OperandRow& row);

    // Mouse lock of the multiplication and division grids: the timer holds
    // the cursor and the open grid's notice shows until it ends.
    void startMouseLock();
    void endMouseLock();
    void releaseMouseLock();
    void moveMouseLock();
    // A mouse button pressed on the multiplication or division box.
    void gridMouseDown(bool divisionBox, bool rightButtonHeld);

    // ---- handlers (also run from tests and by other windows through the buttons)
    void RispondiTuClick();   // "Reponds"
    void ASCOLTAClick();      // "Ecoute"
    void BtStopLezClick();    // "Stop/Haut"
    void BtCancellaClick();   // "Efface tous"
    void BtAiutoClick();      // "Aide/Error"
    void BtValutazioneClick();
    void CarLezClick();       // "Charge  Leçon"
    void LogosLogClick();     // "UnitéDidactique"
    void RISPONDIClick();     // whole-result check
    // How the whole result came to be judged: a digit typed (judged once as
    // long as the result), a digit taken back (never judged), Return (judged
    // whatever its length), or "Rispondi" (judged as a digit typed). Return
    // and "Rispondi" judge nothing on the answer judged as it stands.
    enum class ResultEntry { Typed, TakenBack, Return, Button };
    void judgeResult(ResultEntry how);
    void resultFieldKey(char32_t& key);
    void LeggiClick();        // number reader

    // Addition and subtraction column families (k = 1 units .. 10 billions).
    void additionClick(int k);
    void additionChange(int k);
    void checkAdditionComplete();
    void subtractionClick(int k);
    void subtractionChange(int k);
    void borrowClick(int j);
    void checkSubtractionComplete();

    // ---- controls used most
    ui::GroupBox *OPERAZIONI, *GrBAddizioni, *GrBSottrazioni, *GrBMoltiplicazioni, *GrBDivisioni;
    ui::Button *BtAddizione, *BtSottrazione, *BtMoltiplicazione, *BtDivisione;
    ui::Edit* AlunnoNum;
    std::array<ui::Edit*, kPlaces> Ad1{}, Ad2{}, Ad3{}, St1{}, St2{}, St3{};  // [k-1]
    std::array<ui::Label*, kPlaces> carry{};      // [k-1], none over the units
    std::array<ui::Label*, kPlaces> borrowLbl{};  // [k-1]
    std::array<ui::Button*, kPlaces> prest{};     // [k-1], none for the units
    OperandRow rowAd1, rowAd2, rowSt1, rowSt2;
    ui::Button *BbAutomAd, *BbAutomSt;
    ui::RichEdit *RichOperat, *RichDivMol, *RichProdot, *RichEdit1, *RichEdit2, *editdiv1;
    ui::Edit *Controllo, *Rimanenza, *EditOper;
    ui::Label *Operat, *Uguale, *PrCifra, *SecCifra, *TerCifra, *Resto;
    ui::Button *RISPONDI, *Leggi;
    std::array<ui::Edit*, kPlaces> placeCells{};  // [0] billions .. [9] units
    ui::Button *BitBtn1, *CompRand, *CarLez, *ASCOLTA, *RispondiTu, *BtCancella, *BtStopLez, *BtAiuto,
        *BtValutazione, *BtImpostaVerif, *LogosLog, *BbMeno, *BbPiu;
    ui::Label *AErrori, *NumErr, *Label46, *LblIndiceCfrTotale, *StaticText1, *IndPrzComp, *pausaNUM;
    ui::Label *LabModalita, *LabModalita2, *LabModalita3, *LabModalita4;
    ui::Label *Label40, *Label41, *Label44, *Label42, *Label43, *Label45;
    ui::CheckBox *ChLeggiNumeri, *ChMostraOper;
    ui::Timer* TimerDivMouse;

private:
    class TutorPart;
    class SettingsPart;

    // The task text "Reponds" reads, as the memo held it at the last read:
    // each press reads its own to its end.
    app::TaskTextCache taskRead_;
    std::shared_ptr<const std::string> taskText_ = std::make_shared<const std::string>();

    void build();
    void buildGrid(ui::GroupBox* box, bool subtraction);
    void buildCalculator();
    void buildPlacePanel();
    void buildButtons();
    void wire();

    // window and settings
    void FormCreate();
    void FormHidden();
    void hidePlaceBlocks();
    // The window as made, whatever a section left on it: the mode labels,
    // the test button, the calculator, the reader and its place panel, the
    // advance buttons, every control's colours, and no box in the focus.
    void showAsMade();
    void openAfresh();
    void resume();
    void ChLeggiNumeriClick();
    void ChMostraOperClick();
    void speedButton(int delta);
    void operationButton(int op);  // 0 add, 1 subtract, 2 multiply, 3 divide
    // In a section only the section's own grid is shown.
    void showSectionGrid();
    void EditOperChange();

    // calculator, reader and place panel
    void operandFieldChange(bool first);
    void splitPlaceDigits();
    void showPlaceDigits();
    void placeStack(int place);  // 0 units, 1 tens, 2 hundreds
    void placeBars();
    void calcKeyPress(ui::Edit& e, char32_t& key, int maxChars);
    bool takingBack_ = false;  // a Backspace in the whole result is being applied
    void readerKeyPress(char32_t& key);
    void RichEdit2Change();

    // lesson driver steps
    bool layOutTask(std::size_t& p, const std::string& text, bool listening);
    void refuseOperator(char op, bool listening);
    bool operandFits(const std::string& text, bool first);
    void startFirstColumn();
    void startPress();
    void showNoTasks();
    void releaseSettings();
    bool holdForAnswer(std::size_t next);
    // One press of "Reponds"; true when it ended on a line that cannot be
    // worked and the next press is due at once.
    bool answerPress();

    // grids
    void colourOperands(const std::array<ui::Edit*, kPlaces>& r1, const std::array<ui::Edit*, kPlaces>& r2, int k,
                        ui::Color c);

    bool rowHoldsResult(const std::array<ui::Edit*, kPlaces>& row, int sign, std::string& rowText);

    app::AppContext& ctx_;
    std::unique_ptr<TutorPart> tutor_;
    std::unique_ptr<SettingsPart> settings_;
    GridExtension* mult_ = nullptr;
    GridExtension* div_ = nullptr;
    std::unique_ptr<GridExtension> ownMult_, ownDiv_;
    bool heldWhenHidden_ = false;  // the pointer was held as the window was hidden
    // Every control's colours, and every caption (a label's, a button's, a
    // box's), as the window was made: the lessons, the grids, the calculator
    // and the transcript rewrite them as they go. An edit's text is not
    // among them: writing it runs its handler, and showAsMade empties those.
    struct MadeLook {
        ui::Control* control;
        ui::Color font, back;
        std::optional<std::string> caption;
    };
    std::vector<MadeLook> madeLook_;
};

// The grids the window plugs in (MultiplicationGrid.cpp, DivisionGrid.cpp).
std::unique_ptr<GridExtension> makeMultiplicationGrid(TFormNUM& form);
std::unique_ptr<GridExtension> makeDivisionGrid(TFormNUM& form);

// The grids' cell font: bold Verdana of the given pixel size.
ui::Font boldVerdana(int size, ui::Color colour);
ui::Font readableFont(int size);  // bold teal Arial

// Digit text of a one-digit cell; an empty cell counts as 0.
std::string cellDigit(const ui::Edit& cell);

// Value of a field's or a row's text: decimal digits only, up to what 64
// bits hold. Anything else has no value, and the handler that wanted it does
// nothing further rather than stop the lesson with an error.
std::optional<std::int64_t> fieldValue(const std::string& text);

}  // namespace nb::arith
