#pragma once
// How long the program's speech engine takes to say a text, for the pupil's
// stand-in of the speech at a pupil's pace (see Paced.h).
#include <string_view>

#include "speech/Speech.h"

namespace soak {

// The engine itself, on the program's speech data where they have been built
// ($NUMBREL_DATA, the build's speechdata, the X check's x-check-speechdata),
// else on the small speech data the speech tests make with the real builder,
// playing on a device that only adds up how long each utterance sounds. Each
// text is measured once. Where no data can be had, 150 ms and 65 ms a
// character.
double spokenMs(nb::speech::Speech::Call call, std::string_view text);

}  // namespace soak
