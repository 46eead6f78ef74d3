#include "algebra/fractions/Feedback.h"

namespace nb::alg::fractions {

// Searched in this order; no sound key is the message key of a later row. The
// last two rows answer keys the row-B handlers give as the power tutor does.
const std::array<FeedbackRow, 32> kFeedbackTable{{
    {"No, senzatonda ", "Non, sans ronde ", "Nonsansron "},
    {"No, senzaquadra ", "Non, sans crochet ", "Nonsanscroc "},
    {"No, senza graffa ", "Non, sans accolade ", "Nonsansacc "},
    {"No, senzatonda, apri graffa ", "Non, sans ronde, ouvre accolade ", "Nonsansrondouvracc "},
    {"No, senzatonda, apriquadra ", "Non, sans ronde, ouvre crochet ", "Nonsansrondouvrcroc "},
    {"No, senza graffa, apriquadra ", "Non, sans accolade, ouvre crochet ", "Nonsansaccouvrcroc "},
    {"No, senza graffa, apritonda ", "Non, sans accolade, ouvre ronde ", "Nonsansaccouvrronde "},
    {"No, senzaquadra, apritonda ", "Non, sans crochet, ouvre ronde ", "Nonsanscrocouvrronde "},
    {"No, senzaquadra, apri graffa ", "Non, sans crochet, ouvre accolade ", "Nonsanscrocouvracc "},
    {"No, senzaquadra etonda ", "Non, sans crochet et ronde ", "Nonsanscrocetronde "},
    {"No, senza graffa equadra ", "Non, sans accolade at crochet ", "Nonsansaccatcroc "},
    {"No, senza graffa etonda ", "Non, sans accolade at ronde ", "Nonsansaccatronde "},
    {"No, copiasopra ", "Non, copies le dessus ", "Noncopiesdessus "},
    {"Apritonda ", "Ouvre ronde ", "Ouvreronde "},
    {"Apriquadra ", "Ouvre crochet ", "Ouvrecrochet "},
    {"Apri graffa ", "Ouvre accolade ", "Ouvreaccolade "},
    {"Apriquadra etonda ", "Ouvre crochet et ronde ", "Ouvrecrocronde "},
    {"Apri graffa etonda ", "Ouvre accolade et ronde ", "Ouvreaccronde "},
    {"Apri graffa e quadra ", "Ouvre accolade et crochet ", "Ouvreacccroc "},
    {"Chiuditonda ", "Fermer ronde ", "Fermerronde "},
    {"Chiudiquadra ", "Fermer crochet ", "Fermercroc "},
    {"Chiudi graffa ", "Fermer accolade ", "Fermeracc "},
    {"Apriparentesi ", "Ouvre parenthèses ", "Ouvreparenth "},
    {"Parentesi errate ", "parenthèses erreur ", "parentherreur "},
    {"Attenzione, definizione non coerente ", "Attention, la définition ne est pas cohérente ", "Attdefpascoher "},
    {"No, inverti operandi ", "Non, inverser opérandes ", "Noninveroperandes "},
    {"No, cambia segno ", "Non, change de signe ", "Nonchangesigne "},
    {"Attention, expression algébrique erronée ou trop long ", "Attention, expression algébrique erronée ou trop long ",
     "Attexpreserrlong "},
    {"No ", "Non ", "Non "},
    {"No, carica una lezione con frazioni", "Non, charger une tâche avec des fractions numériques ",
     "Nochargeravecfractions "},
    {"No, senza parentesi ", "Non, sans parenthèses ", "Nonsansparenth "},
    {"No, chiuditonda ", "Non, ferme ronde ", "Nonfermeronde "},
}};

}  // namespace nb::alg::fractions
