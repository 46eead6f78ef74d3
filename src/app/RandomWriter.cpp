/*
 * Runs the form on which a teacher has arithmetic tasks drawn, edits them and hands them on. The
 * radio buttons fix the operation and reset the operand lengths, and the key handlers keep each
 * length to one digit in range. BitBtn1Click passes these choices to generateTasks and shows its
 * lines in RichCompito. InizioCompitoClick then takes whatever RichCompito holds, the teacher's
 * changes included, as the task.
 */
#include "app/RandomWriter.h"

#include "app/MainMenu.h"
#include "app/Report.h"
#include "app/TaskEditor.h"

namespace nb::app {

namespace {
// The digit in a one-character count box; the box's default when it holds
// anything else (pasted text).
int digitOf(const ui::Edit* e, int fallback) {
    const std::string& t = e->text();
    // A "0" is refused too, since drawOperand needs a length from 1 to 9.
    if (t.size() == 1 && t[0] >= '1' && t[0] <= '9') return t[0] - '0';
    return fallback;
}
}  // namespace

TFormRand::TFormRand(AppContext& ctx, Shell& shell)
    : ui::Form(ctx.app, "FormRand", "Quillora Numbrel - Write a task"), ctx_(ctx), shell_(shell) {
    auto label = [&](const std::string& name, const std::string& caption, int x, int y) {
        return addCaptioned<ui::Label>(name, nullptr, caption, x, y, 0, 13);
    };
    auto radio = [&](const std::string& name, const std::string& caption, int y) {
        return addCaptioned<ui::RadioButton>(name, nullptr, caption, 30, y, 110, 17);
    };
    auto edit = [&](const std::string& name, const std::string& text, int x, int y, int w) {
        return addCaptioned<ui::Edit>(name, nullptr, text, x, y, w, 21);
    };
    Label9 = label("Label9", "1)", 10, 12);
    RadioButtonAdd = radio("RadioButtonAdd", "Additions", 10);
    RadioButtonSott = radio("RadioButtonSott", "Soustractions", 30);
    RadioButtonMolt = radio("RadioButtonMolt", "Multiplications", 50);
    RadioButtonDiv = radio("RadioButtonDiv", "Divisions", 70);
    RadioButtonAdd->setChecked(true);  // before the handlers are bound: the design state
    Label1 = label("Label1", "Nombreux opérateurs", 160, 10);
    Edit1 = edit("Edit1", "", 160, 28, 90);
    Edit1->setReadOnly(true);
    LabSegno = label("LabSegno", "+", 255, 31);
    Edit2 = edit("Edit2", "", 270, 28, 90);
    Edit2->setReadOnly(true);
    LabUguale = label("LabUguale", "=", 365, 31);
    Label2 = label("Label2", "2) Longueur chiffres", 160, 60);
    Edit5 = edit("Edit5", "4", 290, 57, 20);
    Edit5->maxLength = 1;
    Edit6 = edit("Edit6", "3", 320, 57, 20);
    Edit6->maxLength = 1;
    Label3 = label("Label3", "3) Nombre d'opérations ", 160, 86);
    Label4 = label("Label4", "à effectuer", 160, 102);
    Edit3 = edit("Edit3", "12", 330, 92, 30);
    BitBtn1 = addCaptioned<ui::Button>("BitBtn1", nullptr, "Entrez la tâche", 340, 120, 120, 25);
    Label5 = label("Label5", "Choisissez: 1) le type d'opération; 2) la longueur de ces chiffres;", 10, 148);
    Label6 = label("Label6", "3) le nombre d'opérations à effectuer. Ensuite, appuyez sur ->", 10, 164);
    RichCompito = add<ui::RichEdit>("RichCompito");
    RichCompito->setBounds(10, 182, 449, 120);
    Label7 = label("Label7", "Écrire les changements à la tâche et se termine avec la \"Confirmation\"", 10, 308);
    Label8 = label("Label8", "Puis cliquez sur \"Réponds\" ou \"Modality Test\" pour jouer", 10, 324);
    InizioCompito = addCaptioned<ui::Button>("InizioCompito", nullptr, "Confirmation", 340, 344, 120, 25);
    Bevel2 = add<ui::Bevel>("Bevel2");
    Bevel2->setBounds(0, 0, 469, 306);

    // Bound once every control exists: the handlers go through pointers that have no value until
    // the constructor sets them. ChooseOperation, for one, touches RichCompito, which is created
    // long after the radio buttons.
    onCreate = [this] { FormCreate(); };
    RadioButtonAdd->onClick = [this] { ChooseOperation(Operation::Add); };
    RadioButtonSott->onClick = [this] { ChooseOperation(Operation::Sub); };
    RadioButtonMolt->onClick = [this] { ChooseOperation(Operation::Mul); };
    RadioButtonDiv->onClick = [this] { ChooseOperation(Operation::Div); };
    Edit5->onKeyPress = [this](char32_t& k) { Edit5KeyPress(k); };
    Edit6->onKeyPress = [this](char32_t& k) { Edit6KeyPress(k); };
    Edit3->onChange = [this] { Edit3Change(); };
    Edit3->onClick = [this] { Edit3Click(); };
    BitBtn1->onClick = [this] { BitBtn1Click(); };
    InizioCompito->onClick = [this] { InizioCompitoClick(); };
}

// The size follows Bevel2: 469 + 42 = 511 wide and 306 + 95 = 401 high, which leaves room under
// the bevel for the two labels and the confirmation button.
void TFormRand::FormCreate() { setBounds(left(), top(), Bevel2->width() + 42, Bevel2->height() + 95); }

// Reads the radio buttons themselves, not the Rand flags; with none of the other three checked the
// answer is addition.
Operation TFormRand::operation() const {
    if (RadioButtonSott->checked()) return Operation::Sub;
    if (RadioButtonMolt->checked()) return Operation::Mul;
    if (RadioButtonDiv->checked()) return Operation::Div;
    return Operation::Add;
}

// Drops the operands and tasks of the previous operation and puts the lengths back to 4 and 3. The
// reset matters for the limits in Edit6KeyPress, which are applied only while typing: a second
// length of 9 chosen for additions would otherwise stay in the box when divisions are picked.
void TFormRand::ChooseOperation(Operation op) {
    RandSubDiv = op == Operation::Sub || op == Operation::Div;
    RandDivision = op == Operation::Div;
    RandMultiplication = op == Operation::Mul;
    LabSegno->setCaption(std::string(1, operationSign(op)));
    Edit1->setText("");
    Edit2->setText("");
    RichCompito->clear();
    Edit5->setText("4");
    Edit6->setText("3");
}

void TFormRand::Edit5KeyPress(char32_t& key) {
    // Emptied first because the box takes one character: the new digit replaces the old one
    // instead of being refused.
    Edit5->setText("");
    if (!(key >= U'1' && key <= U'9')) key = U'4';
}

void TFormRand::Edit6KeyPress(char32_t& key) {
    Edit6->setText("");
    if (!(key >= U'1' && key <= U'9')) key = U'3';
    // The second operand is capped at 5 digits for divisions and 6 for multiplications, so typing
    // 8 gives 5 or 6; additions and subtractions accept up to 9.
    if (RandDivision && key > U'5') key = U'5';
    if (RandMultiplication && key > U'6') key = U'6';
}

void TFormRand::Edit3Change() {
    const std::string t = Edit3->text();
    // An empty box leaves LastCount alone, so the last number read outlives the clearing below.
    if (t.empty()) return;
    if (auto v = labelInteger(t)) LastCount = *v;
    // Three characters are too many: typing 123 stores 123 in LastCount, then empties the box.
    if (t.size() > 2) Edit3->setText("");
}

void TFormRand::Edit3Click() {
    // After a count above 50, a click on the box empties it for a new number.
    if (LastCount > 50) Edit3->setText("");
}

void TFormRand::BitBtn1Click() {
    RichCompito->clear();
    // Text that is no whole number is replaced in the box as well, so the teacher sees the count
    // really used.
    if (!labelInteger(Edit3->text())) Edit3->setText("12");
    Edit1->setText("");
    const int count = static_cast<int>(labelInteger(Edit3->text()).value_or(12));
    RandomTaskResult r = generateTasks(ctx_.random, operation(), digitOf(Edit5, 4), digitOf(Edit6, 3), count);
    Edit1->setText(r.lastFirst);
    Edit2->setText(r.lastSecond);
    RichCompito->setLines(r.lines);
}

// Hands the edited text to the arithmetic form and the main form, each only if it exists, and
// closes this form. With mixed operations no single section matches the task, so none is opened.
void TFormRand::InizioCompitoClick() {
    // When the box holds just the refusal message, it is emptied so that the message does not
    // become the task.
    if (RichCompito->text() == kImpossibleDigits) RichCompito->clear();
    const std::string text = RichCompito->text();
    if (ctx_.arithmetic) ctx_.arithmetic->setTaskTextCopy(text);
    if (shell_.MainForm) shell_.MainForm->setTaskLines(RichCompito->lines());
    // The section of the operation written opens afresh for the new task,
    // even when it is the section in hand.
    if (!ctx_.flags.MixedOperations && shell_.Numbrel) shell_.Numbrel->ArithmeticEntry(operation(), true);
    close();
}

}  // namespace nb::app


