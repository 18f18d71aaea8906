// The environment the process started with, as the program entry hands it to the engine.
#pragma once

// The "name=value" entries, null-terminated; valid until the environment is changed.
const char *const *HostEnvironmentGetBlock(void);
