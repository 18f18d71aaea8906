// The elevated launch service: a second instance of the executable, started elevated with
// "-elevated-slave" and eight characters that name its parent's channel, which starts processes
// on the parent's behalf. The process runs nothing else.
#pragma once

// Runs the service for the command line after the program name; answers the exit code, which
// is always 0.
int RyElevatedSlaveMain(const char *command_line);
