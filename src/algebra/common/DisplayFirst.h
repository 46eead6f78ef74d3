#pragma once
// A tutor's display (the texts and states its logic writes for the window),
// held in a base listed before the tutor's flow: the flow keeps pointers to
// the display's counters and labels, and a base is made before the bases and
// members after it, so those pointers name a display already made.
namespace nb::alg {

template <class D>
struct DisplayFirst {
    D display;
};

}  // namespace nb::alg
