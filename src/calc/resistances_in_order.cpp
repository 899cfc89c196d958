#include "calc/designs.h"
#include "calc/numeric.h"

namespace vellaro {

// Equal resistances are not in order; the comparison is in single precision.
bool resistances_in_order(float r1, float r2) {
    return single{r1} < single{r2};
}

} // namespace vellaro
