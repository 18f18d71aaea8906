// The process's command line, as the program entry received it.
#pragma once

// Called by the program entry with main's arguments (UTF-8 C strings), which must stay alive
// for the whole run, as main's do.
void HostSetCommandLine(int argc, const char *const *argv);

// The arguments given to HostSetCommandLine; false when none were given.
[[nodiscard]] bool HostGetCommandLine(int &r_argc, const char *const *&r_argv);
