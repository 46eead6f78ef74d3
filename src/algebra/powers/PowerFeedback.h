/*
 * Pairs the Italian message keys the step and entry checks raise with the French wording for the
 * pupil. A check passes a key to the tutor, whose sayFeedback() hands it to the caption object
 * together with kFeedbackTable. The key constants below let callers name a message without
 * retyping it, so the spelling of a key and of its row must change together, trailing blank
 * included.
 */
#pragma once
// The power tutor's feedback table and its frame titles.
#include <array>

#include "algebra/common/Feedback.h"

namespace nb::alg::powers {

// The rows of the bracket, copy and opener messages, the same in the power and
// the fraction tutor (both speak Italian message keys).
inline constexpr std::array<FeedbackRow, 23> kItalianBracketRows{{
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
}};

// The 23 shared rows come first, then the power tutor's own 6, giving 29. A row added to either
// part changes the size here and in the definition, which must agree.
extern const std::array<FeedbackRow, 29> kFeedbackTable;

// The frame's caption at rest, and the title it keeps after the first message.
inline constexpr const char* kFrameCaption = " Expressions algébriques avec nombres positifs, rationnels relatifs et pouvoirs ";
// PowerTutor gives this to its caption object at construction; that object's callback writes
// display.frameCaption.
inline constexpr const char* kRestingTitle = "Expressions algébriques avec des nombres rationnels et pouvoirs ";

inline constexpr const char* kKeyCopy = "No, copiasopra ";
// refuseIncoherent() sends this without calling countError(), unlike refuse() with an error kind;
// the lesson flow's texts carry it too.
inline constexpr const char* kKeyIncoherent = "Attenzione, definizione non coerente ";
inline constexpr const char* kKeyOpenBrackets = "Apriparentesi ";
inline constexpr const char* kKeyCloseSquare = "Chiudiquadra ";
inline constexpr const char* kKeyCloseCurly = "Chiudi graffa ";
// layOutExpression() uses this both for a line that is too long and for one that ends early, then
// clears the rows.
inline constexpr const char* kKeyTooLong = "Attexpreserrlong ";

}  // namespace nb::alg::powers
