// The services double installed before main, for the fuzz targets below the desktop that run
// the engine: they have no test environment, and every message they send arms the services'
// alarm. Each such target links this file beside its own sources.
#include "testing/test_services.h"

namespace
{

[[maybe_unused]] const bool kServicesInstalled = RyTestServicesInstall();

} // namespace
