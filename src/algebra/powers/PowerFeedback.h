#pragma once
// The power tutor's feedback table and its frame titles.
#include <array>

#include "algebra/common/Feedback.h"

namespace nb::alg::powers {

extern const std::array<FeedbackRow, 29> kFeedbackTable;

// The frame's caption at rest, and the title it keeps after the first message.
inline constexpr const char* kFrameCaption = " Expressions algébriques avec nombres positifs, rationnels relatifs et pouvoirs ";
inline constexpr const char* kRestingTitle = "Expressions algébriques avec des nombres rationnels et pouvoirs ";

inline constexpr const char* kKeyCopy = "No, copiasopra ";
inline constexpr const char* kKeyIncoherent = "Attenzione, definizione non coerente ";
inline constexpr const char* kKeyOpenBrackets = "Apriparentesi ";
inline constexpr const char* kKeyCloseSquare = "Chiudiquadra ";
inline constexpr const char* kKeyCloseCurly = "Chiudi graffa ";
inline constexpr const char* kKeyTooLong = "Attexpreserrlong ";

}  // namespace nb::alg::powers
