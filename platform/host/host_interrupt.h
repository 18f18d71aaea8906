// The interrupt signal (Ctrl+C at a terminal) as the engine's abort key when it runs without
// windows: a handler that only raises a flag, which the abort check takes. A second signal
// that arrives before the first was taken ends the process as the signal's default would.
#pragma once

// Installs the handler of the interrupt signal; false, with the last error set, when the
// system refuses. Installing again changes nothing.
[[nodiscard]] bool HostInterruptInstall(void);
// Whether the signal has arrived since the last call; the flag is lowered.
bool HostInterruptTake(void);
// Whether the signal has arrived, leaving the flag as it is.
bool HostInterruptIsPending(void);
// Whether the signal has arrived at any time since the handler was installed, taken or not:
// a process it stopped ends with the code that tells so.
bool HostInterruptHasArrived(void);
// The read end of a pipe that turns readable when the signal arrives, for a wait that sleeps in
// a poll to watch, so that it wakes at once instead of at its time-out; -1 while the handler is
// not installed. It stays readable until HostInterruptDrainWake, which leaves the flag above
// as it is, for the abort check.
int HostInterruptGetWakeDescriptor(void);
void HostInterruptDrainWake(void);

// From now on a write to a pipe whose reader has gone answers a failure instead of ending the
// process, so that a program whose output is cut off can still finish what it was doing.
void HostIgnoreBrokenPipe(void);
