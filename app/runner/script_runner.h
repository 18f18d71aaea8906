// The script-running mode of the engine's second executable: the program entry is the engine's
// own, and only the mode's start-up differs. Instead of the application an installer carries,
// the file named first on the command line is loaded as a faceless stack and sent "startUp";
// the engine then quits on its own once nothing is left to happen, sending "shutDown".
#pragma once

#include <cstdint>

// The last step of engine start-up: 0 when the file was loaded and sent "startUp", 2 when it
// could not be, the reason then in "the result". A file that is neither a binary stack nor a
// script-only stack with its header line is taken as a script alone, named after the file.
uint32_t RyScriptRunnerStartup();
