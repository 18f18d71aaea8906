// The X selections: CLIPBOARD, PRIMARY and the like, owned by a window of the engine's that is
// never mapped. Owning serves TARGETS, TIMESTAMP, MULTIPLE and every offered target, large ones
// through INCR; reading asks the owner for TARGETS or one target and waits on the connection for
// the answer (two seconds at most a step), INCR included. Every wait also serves the requests
// other clients make of the engine's own selections, so two engines never wait on each other.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Gives the bytes of an offered target when a client asks; false refuses the request.
using HostX11SelectionProvider =
    std::function<bool(const std::string &target, std::vector<uint8_t> &r_bytes)>;

// Takes the selection with a server time stamp, offering the targets (in order); false without
// a display or when the server gave it to another client.
bool HostX11SelectionOwn(const char *selection, const std::vector<std::string> &targets,
                         HostX11SelectionProvider provider);
// Whether the engine took the selection and no other client has taken it since.
bool HostX11SelectionIsOwned(const char *selection);
// Gives the selection up, if the engine still holds it.
void HostX11SelectionDisown(const char *selection);
// Whether some other client owns the selection now.
bool HostX11SelectionHasForeignOwner(const char *selection);
// The owner's TARGETS, without the ones that are requests rather than data (TARGETS, MULTIPLE,
// TIMESTAMP, SAVE_TARGETS, DELETE, INCR), at most 1,024; false when it does not answer.
bool HostX11SelectionTargets(const char *selection, std::vector<std::string> &r_targets);
// The owner's bytes for a target; false when it refuses, does not answer, or sends data that is
// ill-formed or past the limit.
bool HostX11SelectionFetch(const char *selection, const char *target,
                           std::vector<uint8_t> &r_bytes);
// Asks a clipboard manager, when one runs, to take a copy of the selection's contents; waits a
// second at most. False when no manager answered.
bool HostX11SelectionSave(const char *selection);
// Transfers read by INCR since the connection opened.
uint32_t HostX11SelectionIncrementalReads(void);
