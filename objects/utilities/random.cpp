// Start-up of the engine's small utilities: the quarter-circle table, and the random generator's
// first seed from the system's random bytes.
#include <cmath>

#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "objects/system/facade.h"
#include "objects/utilities/utilities.h"
#include "script/random_generator.h"

int16_t RyQuarterCircle[91][2];

void RyUtilitiesInitialize()
{
    const double kRadiansPerDegree = 3.14159265358979323846 / 180;
    for (int k = 0; k <= 90; k++)
    {
        RyQuarterCircle[k][0] = int16_t(std::sin(k * kRadiansPerDegree) * 32767);
        RyQuarterCircle[k][1] = int16_t(32767 - int(std::cos(k * kRadiansPerDegree) * 32767));
    }
    uint32_t seed;
    if (!RySRandomFill(&seed, sizeof seed))
    {
        RyErrorReset();
        static int s_anchor;
        seed = uint32_t(RySystemGetCurrentTime()) + RySystemGetProcessId() +
               uint32_t(reinterpret_cast<uintptr_t>(&s_anchor));
    }
    RyRandomSeed = seed;
    RyRandomReseed();
}
