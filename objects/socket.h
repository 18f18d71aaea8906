// A socket as the engine's tables see it: the record the socket layer keeps per open socket,
// with the fields the time-out sweep and the clean-up of a dying object read. The socket layer
// opens sockets, adds them to the table and does their reading and writing.
#pragma once

#include <cstdint>

#include "foundation/values/name.h"
#include "objects/object_handle.h"

enum RySocketState : uint32_t
{
    kRySocketClosed = 0,
    // Still connecting, or connected and in use.
    kRySocketOpen = 1,
};

// A read or write waiting on the socket, until its deadline.
struct RySocketRequest
{
    double deadline;
};

struct RySocket
{
    RyNameRef name = nullptr;
    bool busy = false;
    bool listening = false;
    // Set for sockets that may stay quiet for ever (accepting, or datagrams).
    bool no_deadline = false;
    uint32_t state = kRySocketOpen;
    uint32_t pending_reads = 0;
    uint32_t pending_writes = 0;
    // Whom its messages go to; held with a reference of its own.
    RyObjectHandle *owner = nullptr;
    // Seconds.
    double deadline = 0;
    RySocketRequest *read_request = nullptr;
    RySocketRequest *write_request = nullptr;

    RySocket() = default;
    RySocket(const RySocket &) = delete;
    RySocket &operator=(const RySocket &) = delete;
    ~RySocket();

    // Closes the socket, tells its owner ("socketClosed" with its name) and takes it out of
    // the table, destroying it.
    void CloseAndNotify();
};

// Destroys the socket at the index of the table and shifts the later ones down.
void RySocketDestroy(uint32_t index);
