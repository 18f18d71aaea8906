// The engine's tables of what scripts hold open by name: files, processes and sockets, each in
// the order of opening. The file and process commands and the socket layer add rows; here are
// the lookups, the reaping of ended processes, the time-out sweep of the sockets and the
// clean-up when an object owning sockets goes. Each table counts its rows in 16 bits, so the
// 65,536th row is refused. Main thread only.
#pragma once

#include <cstdint>

#include "foundation/values/name.h"
#include "objects/io/handle.h"

class RyObject;
struct RySocket;

struct RyOpenFile
{
    // Owned by the row.
    RyNameRef name;
    uint32_t mode;
    uint32_t flag;
    // A file opened for update has the same stream in both places.
    RyIOHandle *input;
    RyIOHandle *output;
};

struct RyOpenProcess
{
    RyNameRef name;
    uint32_t mode;
    // What the process writes, and what the engine writes to it.
    RyIOHandle *input;
    RyIOHandle *output;
    // 0 once the process has ended.
    uint32_t process_id;
    int32_t exit_status;
    // The platform's hold on the process.
    void *platform_handle;
    // The text encoding reads and writes use (RyExecFiles::OpenEncoding): native unless the
    // opener names another.
    uint32_t encoding = 1;
};

extern RyOpenFile *RyOpenFiles;
extern uint16_t RyOpenFileCount;
extern RyOpenProcess *RyOpenProcesses;
extern uint16_t RyOpenProcessCount;
extern RySocket **RyOpenSockets;
extern uint16_t RyOpenSocketCount;
// Seconds a socket may wait on a read or write before "socketTimeout"; 10 by default.
extern double RySocketTimeoutInterval;

// Each takes the row over; false (with the out-of-memory error pending, or nothing pending at
// the row limit) and nothing added when the table cannot grow.
[[nodiscard]] bool RyAddOpenFile(const RyOpenFile &row);
[[nodiscard]] bool RyAddOpenProcess(const RyOpenProcess &row);
[[nodiscard]] bool RyAddOpenSocket(RySocket *socket);

// Any of the three kinds of row (anything with a name): the last row whose name equals the name
// exactly, searched from the last row to the first, since the latest opening wins.
template <typename Row>
bool RyIOFindOpenEntryByName(const Row *rows, uint32_t count, RyNameRef name, uint32_t &r_index)
{
    for (uint32_t i = count; i-- > 0;)
        if (RyNameIsEqualTo(rows[i].name, name, kRyStringOptionExact))
        {
            r_index = i;
            return true;
        }
    return false;
}

// The most recently opened row of the name (exact comparison).
bool RyFindOpenFile(RyNameRef name, uint32_t &r_index);
// Closes the most recently opened file of the name: its input stream when it has one, else its
// output stream, and removes the row.
bool RyCloseOpenFile(RyNameRef name);
// Reaps first, then as RyFindOpenFile.
bool RyFindOpenProcess(RyNameRef name, uint32_t &r_index);
// Asks the services for the process states, then removes every row whose process has ended
// and whose output has been read to its end. Answers the rows left.
uint32_t RyReapOpenProcesses();
// Sweeps first; then the first socket whose name equals the name caselessly. The index is the
// count when there is none.
bool RyFindOpenSocket(RyNameRef name, uint32_t &r_index);
// Destroys finished sockets, tells owners of sockets that waited too long, and answers the
// latest time (seconds) a wait may sleep to before the next time-out: at most now + 60.
double RyCheckSocketTimeouts(double now);
// Sweeps, then closes every socket whose owner is the object or is gone.
void RyCloseSocketsForObject(RyObject *object);
// Closes every row of the three tables (start-up and shut-down).
void RyOpenTablesClose();
