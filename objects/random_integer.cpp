// Random integers drawn from the system layer's random reals, which are uniform in [0, 1), so
// scaling one by n and cutting off the fraction gives each of 0 to n - 1 alike.
#include "objects/random_integer.h"

#include <cmath>

#include "foundation/system/system.h"
#include "foundation/values/error.h"

uint32_t RyRandomInteger(uint32_t n)
{
    if (n == 0) return 0;
    double real = RySRandomReal();
    if (std::isnan(real))
    {
        RyErrorReset();
        return 0;
    }
    uint32_t value = uint32_t(real * n);
    return value < n ? value : n - 1;
}
