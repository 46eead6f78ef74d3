#pragma once
// Whether a row a tutor took is a right step from the row before it, by the
// pupil's own reckoning of arithmetic alone, whatever marker or guide led
// there: some of the row's operations worked, each to its own exact value,
// in an order the rules of arithmetic allow, each one whose operands are
// numbers already (the last step too: `2+3*4` steps to `2+12`, never
// straight to `14`). Powers and brackets before
// products, products and quotients before sums; a chain's pairs from the
// left, but for a run after a "*" (in a product) or a "+" (in a sum), which
// may be worked at once (`2*3*4*5` to `6*20`, `2*6:3` to `2*2`), and the
// chain's beginning (`8+(7+6)-9` to `21-9`); a group of a chain's own kind
// in it, its brackets gone (`(2^3:4)*5` to `8:4*5`), its parts then worked
// among themselves; a division turned into the product by the inverse
// (`1/2:3/4` to `1/2*4/3`); a power of a power, its outer exponent first
// (`{(9)^2}^0` to `(1)^2`). A bracket round a lone number and the kind of a
// bracket are the tutors' own rules, judged elsewhere: here a bracket only
// groups. So `(1+(2+3)*1)` steps to `(1+5*1)`, never to `(1+5)` or to
// `(6*1)`, whose value is the same. A group is worked before what stands
// round it takes part of it: whole with its neighbours, or among its own
// parts; `1+{2+3+4}` steps to `1+9` or `10`, never to `6+4`, and
// `{2+3+4}+1` to `9+1` or `5+4+1`, never to `2+8`.
#include "Oracle.h"

namespace soak {

bool rightStep(const Toks& from, const Toks& to);

}  // namespace soak
