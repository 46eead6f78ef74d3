#include "algebra/powers/PowerFeedback.h"

namespace nb::alg::powers {

// Tested in this order. The last four rows answer keys the step checks give
// that would otherwise be spoken as Italian text.
const std::array<FeedbackRow, 29> kFeedbackTable{{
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
    {"Chiuditonda ", "Fermer ronde ", "Fermerronde "},
    {"Chiudiquadra ", "Fermer crochet ", "Fermercroc "},
    {"Chiudi graffa ", "Fermer accolade ", "Fermeracc "},
    {"Apriparentesi ", "Ouvre parenthèses ", "Ouvreparenth "},
    {"Parentesi errate ", "parenthèses erreur ", "parentherreur "},
    {"Non ", "Non ", "Non "},
    {"Attenzione, definizione non coerente ", "définition n'est pas cohérente ", "Non "},
    {"No, senza parentesi ", "Non, sans parenthèses ", "Nonsansparenth "},
    {"No, chiuditonda ", "Non, ferme ronde ", "Nonfermeronde "},
    {"Apri graffa e quadra ", "Ouvre accolade et crochet ", "Ouvreacccroc "},
    {"parentesi errate ", "parenthèses erreur ", "parentherreur "},
}};

}  // namespace nb::alg::powers
