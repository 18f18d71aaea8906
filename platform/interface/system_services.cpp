// The slot of the one services instance.
#include "platform/interface/system_services.h"

RySystemServices *RySystemServicesInstance = nullptr;
