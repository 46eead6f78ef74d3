#pragma once
// The fraction tutor's feedback table, its titles and the message keys its
// handlers use. SayFeedback and the near-match lookup are the algebra tutors'
// common ones (algebra/common/Feedback.h).
#include <array>

#include "algebra/common/Feedback.h"

namespace nb::alg::fractions {

extern const std::array<FeedbackRow, 32> kFeedbackTable;

// The group box's title from the form, and the teal title after the first message.
inline constexpr const char* kFrameCaption = "Expressions algébriques avec fractions, nombres rationnels relatifs et pouvoirs ";
inline constexpr const char* kRestingTitle =
    " Algebraic expressions with fractions, relative rational numbers and powers ";

inline constexpr const char* kKeyNo = "No ";
inline constexpr const char* kKeyCopy = "No, copiasopra ";
inline constexpr const char* kKeyIncoherent = "Attenzione, definizione non coerente ";
inline constexpr const char* kKeyInvert = "No, inverti operandi ";
inline constexpr const char* kKeyChangeSign = "No, cambia segno ";
inline constexpr const char* kKeyTooLong = "Attention, expression algébrique erronée ou trop long ";
inline constexpr const char* kKeyNoFractions = "No, carica una lezione con frazioni";
inline constexpr const char* kKeyCloseSquare = "Chiudiquadra ";
inline constexpr const char* kKeyCloseCurly = "Chiudi graffa ";

}  // namespace nb::alg::fractions
