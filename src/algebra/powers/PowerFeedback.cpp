#include "algebra/powers/PowerFeedback.h"

namespace nb::alg::powers {

// Tested in this order: the bracket rows it shares with the fraction tutor,
// then its own. The last four rows answer keys the step checks give that
// would otherwise be spoken as Italian text.
const std::array<FeedbackRow, 29> kFeedbackTable = joinRows(
    kItalianBracketRows, std::array<FeedbackRow, 6>{{
        {"Non ", "Non ", "Non "},
        {"Attenzione, definizione non coerente ", "définition n'est pas cohérente ", "Non "},
        {"No, senza parentesi ", "Non, sans parenthèses ", "Nonsansparenth "},
        {"No, chiuditonda ", "Non, ferme ronde ", "Nonfermeronde "},
        {"Apri graffa e quadra ", "Ouvre accolade et crochet ", "Ouvreacccroc "},
        {"parentesi errate ", "parenthèses erreur ", "parentherreur "},
    }});

}  // namespace nb::alg::powers
