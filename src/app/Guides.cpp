/*
 * Builds three windows in code: two guides that show a long French text, and an about box. Both
 * guide constructors hand a small layout record to one shared builder, which creates the controls
 * and gives their pointers back through the window's own members. Each window is sized in
 * FormCreate, reached through onCreate, from the bevel that frames its content, so the bevel has
 * to exist and have its bounds by then. Closing goes through the button's click handler, which
 * calls close() on the form.
 */
#include "app/Guides.h"

namespace nb::app {

// Adjacent literals are joined into one string, so a source line without \r\n at its end runs on
// into the next one; that is why wrapped sentences keep a trailing space. The captions, file name
// and folder quoted inside are plain text that nothing here ties to the controls or settings they
// describe, so a rename elsewhere has to be repeated by hand. The extern declaration in the header
// gives this const pointer external linkage; without it the name would be local to this source.
const char* const kArithmeticGuide =
    "GUIDE DES OPÉRATIONS MATHÉMATIQUES EN COLONNE\r\n"
    "\r\n"
    "1. Organiser une leçon de calcul\r\n"
    "Dans le menu principal, choisissez une section: \"Additions\", \"Soustractions\", \"Multiplications\", "
    "\"Divisions\" ou \"Toutes les opérations\". La fenêtre des opérations s'ouvre avec la grille de l'opération "
    "choisie. Écrivez les deux nombres directement, ou chargez une tâche avec \"Charge  Leçon\" (le bouton "
    "\"Écris  Leçon\" compose une tâche au hasard). Appuyez ensuite sur \"Ecoute\" pour entendre toute la tâche "
    "résolue pas à pas, ou sur \"Reponds\" pour la résoudre vous-même.\r\n"
    "\r\n"
    "2. Le mode test et l'évaluation\r\n"
    "L'enseignant appuie sur \"Modalité Test\", écrit le mot de passe, puis appuie sur \"Commencer le test\": "
    "les boutons qui aident l'élève disparaissent et la tâche commence. Pour terminer, l'enseignant ouvre de "
    "nouveau \"Modalité Test\", écrit le mot de passe et appuie sur \"Fin Test\". La case \"évaluation\" active "
    "le bouton \"Évaluation\", qui montre le compte rendu du test dans une fenêtre à part, à tout moment: le "
    "test continue, et la tâche reste dans l'éditeur des tâches.\r\n"
    "\r\n"
    "3. Écrire un fichier de tâches\r\n"
    "Chaque ligne contient deux nombres séparés par un des signes \"+\", \"-\", \"*\", \"/\", suivis du signe "
    "\"=\" et d'un retour à la ligne. N'écrivez pas d'espaces dans la ligne ni à sa fin. Une seule opération par "
    "ligne, avec ou sans son résultat. Exemple:\r\n"
    "   482+367=\r\n"
    "   918/53=\r\n"
    "\r\n"
    "4. Où ranger les fichiers de tâches\r\n"
    "Gardez un dossier par opération (additions, soustractions, multiplications, divisions) et un dossier pour "
    "les opérations mélangées; une tâche d'opérations mélangées ne se travaille que dans la section \"Toutes les "
    "opérations\".\r\n"
    "\r\n"
    "5. Le but du programme\r\n"
    "Le programme apprend à poser et à calculer les opérations en colonne, chiffre par chiffre, en écoutant la "
    "voix qui explique chaque pas.\r\n"
    "\r\n"
    "6. Les boutons de la fenêtre des opérations\r\n"
    "\"Avec la voix\" / \"Sans la voix\" allume ou éteint la voix. \"Efface tous\" vide les grilles. "
    "\"Aide/Error\" montre le résultat attendu et passe à l'opération suivante; chaque aide compte comme une "
    "faute. \"Évaluation\" montre le compte rendu: nom de l'élève, date, heures de début et de fin, fautes, "
    "nombre d'opérations, pourcentage des réponses justes (chaque chiffre écrit compte) et jugement. Le "
    "compte rendu se sauve et s'imprime depuis sa fenêtre.\r\n"
    "\r\n"
    "7. Les opérations mélangées\r\n"
    "La section \"Toutes les opérations\" sert aux calculs qui ne sont pas posés en colonne: la calculatrice "
    "vérifie le résultat écrit par l'élève.\r\n"
    "\r\n"
    "8. Le calcul en colonne guidé par la voix\r\n"
    "Chaque opération est conduite pas à pas: les cases de la colonne à calculer changent de couleur, la voix "
    "dit ce qu'il faut faire, l'élève écrit le chiffre. Un chiffre faux devient rouge et la voix dit \"NON\". "
    "Les retenues et les emprunts sont calculés par le programme.\r\n"
    "\r\n"
    "9. Souris et clavier bloqués\r\n"
    "Pendant que la voix parle, la souris et le clavier sont bloqués. Pendant une multiplication ou une "
    "division, le pointeur reste fixe; le bouton droit de la souris sur la grille le libère et interrompt le "
    "travail.\r\n"
    "\r\n"
    "10. Organiser et fermer un test\r\n"
    "Chargez d'abord la tâche, puis ouvrez \"Modalité Test\". Le mot de passe par défaut est \"pluvok\", en "
    "majuscules ou en minuscules. L'enseignant le change en écrivant le nouveau mot de passe sur la première "
    "ligne du fichier \"InsertVerif.txt\" du dossier de configuration du programme (~/.config/numbrel).\r\n";

// Repeats the test mode instructions of the arithmetic guide in shorter form, so a change to that
// procedure has to be made in both texts.
const char* const kAlgebraGuide =
    "GUIDE DES EXPRESSIONS ALGÉBRIQUES\r\n"
    "\r\n"
    "1. Les touches de fonction\r\n"
    "Les parenthèses, les crochets, les accolades et les opérateurs s'écrivent avec trois doigts de la main "
    "gauche; le signe \"=\" avec la barre d'espace; les nombres et la touche Retour arrière avec la main droite. "
    "Les lettres des touches se changent dans le panneau des touches de chaque fenêtre.\r\n"
    "\r\n"
    "2. Les cinq sections du menu principal\r\n"
    "\"Express. num. positifs ext.\", \"Express. num. positifs\", \"Exp. nm. rationnels relatifs\", "
    "\"Exp.nm.rat. rel. puissance\" et \"Exp. fractions n. rat. rel. puis.\".\r\n"
    "\r\n"
    "3. Les expressions travaillées\r\n"
    "Des nombres positifs (puis relatifs, avec puissances, avec fractions), de deux à quatorze opérateurs, des "
    "accolades, des crochets et des parenthèses, des nombres de trois chiffres au plus.\r\n"
    "\r\n"
    "4. Organiser une leçon\r\n"
    "Écrivez une expression directement, ou chargez une tâche avec \"Charge  Leçon\". Appuyez sur \"Reponds\": "
    "l'opération à faire est marquée en couleur; écrivez chaque pas sans la souris. La touche Retour arrière "
    "efface le dernier chiffre écrit.\r\n"
    "\r\n"
    "5. Le mode test\r\n"
    "L'enseignant appuie sur \"Modalité Test\", écrit le mot de passe et appuie sur \"Commencer le test\"; pour "
    "terminer, il écrit de nouveau le mot de passe et appuie sur \"Fin Test\". Le mot de passe par défaut est "
    "\"pluvok\", en majuscules ou en minuscules; il se change sur la première ligne du fichier "
    "\"InsertVerif.txt\" du dossier de configuration du programme (~/.config/numbrel). \"Évaluation\" montre "
    "le compte rendu dans une fenêtre à part; le test continue.\r\n";

namespace {

// A guide window: its read-only text above an "Exit" button that closes it,
// all inside a bevel the window is sized around.
struct GuideLayout {
    // The constructors fill this record by position, and its first three members share one type:
    // swapping two of them would still compile, and would put a control's name where the text
    // belongs.
    const char* memo;
    const char* exit;
    const char* text;
    int bevelWidth;  // the text is 16 narrower
    // The button is 75 wide, so exitLeft + 75 has to stay within bevelWidth: 630 + 75 = 705 of 721
    // for arithmetic, 680 + 75 = 755 of 769 for algebra.
    int exitLeft;
};

// The last three parameters are references to the window's pointer members, which hold no usable
// value until this has run; constructors must call it before they touch those members. The layout
// may be a temporary, since nothing kept after the call refers to it.
void buildGuide(ui::Form& f, const GuideLayout& l, ui::Memo*& memo, ui::Button*& exit, ui::Bevel*& bevel) {
    memo = f.add<ui::Memo>(l.memo);
    memo->setReadOnly(true);
    memo->setText(l.text);
    // Starting at 8 and 16 narrower than the bevel, the text keeps a margin of 8 on both sides:
    // with a bevel of 721 it is 705 wide and ends at 713. It ends at 308 in height, 4 above the
    // button.
    memo->setBounds(8, 8, l.bevelWidth - 16, 300);
    exit = f.addCaptioned<ui::Button>(l.exit, nullptr, "Exit", l.exitLeft, 312, 75, 25);
    bevel = f.add<ui::Bevel>("Bevel1");
    // The height is the button's lower edge, 312 + 25 = 337; moving the button down means raising
    // this too, and FormCreate then follows by itself.
    bevel->setBounds(0, 0, l.bevelWidth, 337);
    // Captures the form itself, not the layout or the pointer parameters, so the handler stays
    // valid for as long as the form does.
    exit->onClick = [&f] { f.close(); };
}

}  // namespace

TGuidaOpMat::TGuidaOpMat(AppContext& ctx) : ui::Form(ctx.app, "GuidaOpMat", "Quillora Numbrel - Help Mathematical Operations") {
    buildGuide(*this, {"MemoOpMat", "BitBchiudiOpMat", kArithmeticGuide, 721, 630}, MemoOpMat, BitBchiudiOpMat, Bevel1);
    // Has to follow buildGuide, which sets MemoOpMat. The algebra guide sets no font and keeps the
    // memo's own.
    MemoOpMat->setFont(ui::Font{"Verdana", 11, ui::clWindowText, {}});
    onCreate = [this] { FormCreate(); };
}

// Keeps the window's position and changes only its size: 721 + 35 = 756 wide and 337 + 52 = 389
// high.
void TGuidaOpMat::FormCreate() { setBounds(left(), top(), Bevel1->width() + 35, Bevel1->height() + 52); }

TGuidaAlg::TGuidaAlg(AppContext& ctx) : ui::Form(ctx.app, "GuidaAlg", "Quillora Numbrel - Guide: expressions algébriques") {
    buildGuide(*this, {"Memo1", "Button1", kAlgebraGuide, 769, 680}, Memo1, Button1, Bevel1);
    onCreate = [this] { FormCreate(); };
}

// Gives 769 + 32 = 801 by 389; the width allowance is 3 less than in the arithmetic guide.
void TGuidaAlg::FormCreate() { setBounds(left(), top(), Bevel1->width() + 32, Bevel1->height() + 52); }

TAboutBox::TAboutBox(AppContext& ctx) : ui::Form(ctx.app, "AboutBox", "À propos de Numbrel") {
    ProgramIcon = add<ui::Image>("ProgramIcon");
    ProgramIcon->setBounds(16, 16, 64, 64);
    // Labels share a left edge, width and height, and differ only in their vertical position. They
    // end at 16 + 330 = 346, inside the bevel's 361.
    auto label = [&](const std::string& name, const std::string& caption, int y) {
        return addCaptioned<ui::Label>(name, nullptr, caption, 16, y, 330, 13);
    };
    ProductName = label("ProductName", "Numbrel", 100);
    Version = label("Version", "Version 0.1", 120);
    Copyright = label("Copyright", "Logiciel libre écrit par l'équipe Numbrel", 140);
    Comments = label("Comments",
                     "Tuteur vocal en français pour les opérations en colonne et les expressions algébriques.", 170);
    Comments->wordWrap = true;
    BitBtn1 = addCaptioned<ui::Button>("BitBtn1", nullptr, "OK", 150, 440, 75, 25);
    Bevel4 = add<ui::Bevel>("Bevel4");
    Bevel4->setBounds(0, 0, 361, 481);
    onCreate = [this] { FormCreate(); };
    BitBtn1->onClick = [this] { close(); };
}

// Gives 361 + 32 = 393 by 481 + 52 = 533, so a control added below the OK button needs a taller
// Bevel4 first.
void TAboutBox::FormCreate() { setBounds(left(), top(), Bevel4->width() + 32, Bevel4->height() + 52); }

}  // namespace nb::app
