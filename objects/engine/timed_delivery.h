// A timed message runs as a nested run of the wait: the locks an interrupted script left on must
// neither reach the message's handlers nor be lost when the wait returns to that script. The
// locks live in the stack layer, above this one, so it installs the pair that keeps them.
#pragma once

struct RyTimedDeliveryHooks
{
    // Saves the lock state and resets it to the top level; answers what leave puts back.
    void *(*enter)();
    // Restores the state enter saved and frees what it made.
    void (*leave)(void *saved);
};
// Left empty, a timed message runs under whatever locks are set.
extern RyTimedDeliveryHooks RyTimedDeliveryLayer;

// Whether the timed message being delivered may run as a command line when no handler takes
// it: only a script's own message (never the engine's, whose parameters carry what sockets and
// other outside sources gave), and only when no data among its parameters holds a line break,
// so that data cannot add statements to it.
extern bool RyTimedMessageMayRunAsCommand;
