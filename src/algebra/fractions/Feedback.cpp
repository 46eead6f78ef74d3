#include "algebra/fractions/Feedback.h"

#include "algebra/powers/PowerFeedback.h"

namespace nb::alg::fractions {

// Searched in this order: the bracket rows shared with the power tutor, then
// the fraction tutor's own. No sound key is the message key of another row.
// The last two rows answer keys the row-B handlers give as the power tutor does.
const std::array<FeedbackRow, 32> kFeedbackTable = joinRows(
    powers::kItalianBracketRows, std::array<FeedbackRow, 9>{{
        {"Apri graffa e quadra ", "Ouvre accolade et crochet ", "Ouvreacccroc "},
        {"Attenzione, definizione non coerente ", "Attention, la définition ne est pas cohérente ", "Attdefpascoher "},
        {"No, inverti operandi ", "Non, inverser opérandes ", "Noninveroperandes "},
        {"No, cambia segno ", "Non, change de signe ", "Nonchangesigne "},
        {"Attention, expression algébrique erronée ou trop long ",
         "Attention, expression algébrique erronée ou trop long ", "Attexpreserrlong "},
        {"No ", "Non ", "Non "},
        {"No, carica una lezione con frazioni", "Non, charger une tâche avec des fractions numériques ",
         "Nochargeravecfractions "},
        {"No, senza parentesi ", "Non, sans parenthèses ", "Nonsansparenth "},
        {"No, chiuditonda ", "Non, ferme ronde ", "Nonfermeronde "},
    }});

}  // namespace nb::alg::fractions
