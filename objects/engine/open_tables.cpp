// The tables of open files, processes and sockets. Rows are kept in growing arrays; a removed
// row's successors shift down so that the order of opening stays.
#include "objects/engine/open_tables.h"

#include <cstring>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "objects/network/socket.h"
#include "objects/system/facade.h"
#include "platform/interface/screen_context.h"

RyOpenFile *RyOpenFiles = nullptr;
uint16_t RyOpenFileCount = 0;
RyOpenProcess *RyOpenProcesses = nullptr;
uint16_t RyOpenProcessCount = 0;
RySocket **RyOpenSockets = nullptr;
uint16_t RyOpenSocketCount = 0;
double RySocketTimeoutInterval = 10;

namespace
{

// Seconds that bound the answer of the sweep, so that even with no socket request waiting it names
// a time to wake at.
constexpr double kLongestWait = 60;

// Rows allocated in each table, as opposed to rows in use; Reserve raises them and
// RyOpenTablesClose puts them back to 0 together with the arrays.
uint32_t s_file_capacity = 0;
uint32_t s_process_capacity = 0;
uint32_t s_socket_capacity = 0;

// Makes room for one more row; false at the 16-bit limit or when memory is short.
template <typename Row> bool Reserve(Row *&x_rows, uint16_t count, uint32_t &x_capacity)
{
    // Tested before the capacity, since the caller's increment would wrap a count of 65,535 to 0
    // and lose the whole table.
    if (count == UINT16_MAX) return false;
    if (count < x_capacity) return true;
    // Doubling gives 8, 16, 32 and so on up to 32,768; the next step, 65,536, is cut to 65,535,
    // the highest count a table can reach.
    uint32_t capacity = x_capacity == 0 ? 8 : x_capacity * 2;
    if (capacity > UINT16_MAX) capacity = UINT16_MAX;
    void *grown;
    // The new block goes to a local first, so a failure leaves the caller's array pointer and
    // capacity as they were.
    if (!RyMemoryReallocate(x_rows, capacity * sizeof(Row), grown)) return false;
    x_rows = static_cast<Row *>(grown);
    x_capacity = capacity;
    return true;
}

// Closes the gap at the index, which must be below the count. With 5 rows and index 1, rows 2 to 4
// move to 1 to 3. Rows move as plain bytes and nothing is released here, so the caller lets go of
// what the row owns first.
template <typename Row> void RemoveRow(Row *rows, uint16_t &x_count, uint32_t index)
{
    memmove(rows + index, rows + index + 1, (x_count - index - 1) * sizeof(Row));
    x_count--;
}

bool IsReadToEnd(RyIOHandle *stream)
{
    // A process opened without an input stream has nothing left to read, so it counts as read to
    // its end.
    return stream == nullptr || RyIOHandleTell(stream) == RyIOHandleGetFileSize(stream);
}

// Lets go of what the row holds but leaves the row in the table. It must be an element of
// RyOpenProcesses, not a copy, because its index is worked out from its address; callers therefore
// drop the row only afterwards.
void CloseProcessRow(RyOpenProcess &row)
{
    RyIOHandleClose(row.input);
    // One stream may serve both directions and must be closed once only.
    if (row.output != row.input) RyIOHandleClose(row.output);
    // The services see the row without the streams just closed.
    row.input = nullptr;
    row.output = nullptr;
    if (row.platform_handle != nullptr)
    {
        // The platform lets its hold go through the row it is given.
        uint32_t index = uint32_t(&row - RyOpenProcesses);
        RySystemServicesGet()->CloseProcess(index);
    }
    RyValueRelease(row.name);
}

// The socket's own deadline can be switched off by no_deadline, but those of its read and write
// requests still count. The comparison is strict: a deadline of 110 has not passed at exactly 110.
bool TimedOut(const RySocket &socket, double now)
{
    if (socket.busy || socket.listening) return false;
    return (!socket.no_deadline && now > socket.deadline) ||
           (socket.write_request != nullptr && now > socket.write_request->deadline) ||
           (socket.read_request != nullptr && now > socket.read_request->deadline);
}

void NotifyTimeout(RySocket &socket)
{
    // With the owner gone there is nobody to tell; the sweep has renewed the deadlines all the
    // same.
    if (!RyObjectHandle::IsValid(socket.owner)) return;
    // Nothing more can be done for a message that cannot be queued.
    RyOwned<RyName> message(RyNAME("socketTimeout"));
    if (message == nullptr || !RyScreenContextGet().PostMessageNow(
                                  socket.owner, message, RyValueOf(RyNameGetString(socket.name))))
        RyErrorReset();
}

} // namespace

bool RyAddOpenFile(const RyOpenFile &row)
{
    if (!Reserve(RyOpenFiles, RyOpenFileCount, s_file_capacity)) return false;
    RyOpenFiles[RyOpenFileCount++] = row;
    return true;
}

bool RyAddOpenProcess(const RyOpenProcess &row)
{
    if (!Reserve(RyOpenProcesses, RyOpenProcessCount, s_process_capacity)) return false;
    RyOpenProcesses[RyOpenProcessCount++] = row;
    return true;
}

bool RyAddOpenSocket(RySocket *socket)
{
    if (!Reserve(RyOpenSockets, RyOpenSocketCount, s_socket_capacity)) return false;
    RyOpenSockets[RyOpenSocketCount++] = socket;
    // Noted only once the row is in the table, so a refused socket causes no change.
    RySocketsNoteChange();
    return true;
}

bool RyFindOpenFile(RyNameRef name, uint32_t &r_index)
{
    return RyIOFindOpenEntryByName(RyOpenFiles, RyOpenFileCount, name, r_index);
}

bool RyCloseOpenFile(RyNameRef name)
{
    uint32_t index;
    if (!RyFindOpenFile(name, index)) return false;
    RyOpenFile &row = RyOpenFiles[index];
    RyIOHandleClose(row.input != nullptr ? row.input : row.output);
    // The name goes before the row is removed, because afterwards the reference denotes the next
    // row shifted into its place.
    RyValueRelease(row.name);
    RemoveRow(RyOpenFiles, RyOpenFileCount, index);
    return true;
}

bool RyFindOpenProcess(RyNameRef name, uint32_t &r_index)
{
    // Reaping shifts rows, so it has to come before the search; an index found earlier may denote
    // another process after this call.
    RyReapOpenProcesses();
    return RyIOFindOpenEntryByName(RyOpenProcesses, RyOpenProcessCount, name, r_index);
}

uint32_t RyReapOpenProcesses()
{
    RySystemServicesGet()->CheckProcesses();
    for (uint32_t i = 0; i < RyOpenProcessCount;)
    {
        RyOpenProcess &row = RyOpenProcesses[i];
        // Both conditions are needed: output that an ended process left behind stays readable
        // under its name until it is used up.
        if (row.process_id == 0 && IsReadToEnd(row.input))
        {
            CloseProcessRow(row);
            // The next row now sits at i, so i stays put.
            RemoveRow(RyOpenProcesses, RyOpenProcessCount, i);
        }
        else
            i++;
    }
    return RyOpenProcessCount;
}

bool RyFindOpenSocket(RyNameRef name, uint32_t &r_index)
{
    // The sweep may destroy sockets and so comes first; the index and the count answered below
    // describe the table after it.
    RyCheckSocketTimeouts(RySystemServicesGet()->GetCurrentTime());
    for (uint32_t i = 0; i < RyOpenSocketCount; i++)
        if (RyNameIsEqualToCaseless(RyOpenSockets[i]->name, name))
        {
            r_index = i;
            return true;
        }
    r_index = RyOpenSocketCount;
    return false;
}

double RyCheckSocketTimeouts(double now)
{
    // Starts at the upper bound and is only ever lowered by request deadlines.
    double next = now + kLongestWait;
    for (uint32_t i = 0; i < RyOpenSocketCount;)
    {
        RySocket &socket = *RyOpenSockets[i];
        // Closed, drained and no lookup still to come back for it.
        if (!socket.busy && socket.pending_writes == 0 && socket.state != kRySocketOpen &&
            socket.buffer.empty() && socket.resolve_state != kRySocketResolving)
        {
            // Relies on RySocketDestroy taking the row out of the table: i is not advanced, and
            // the next socket is looked at in the same place.
            RySocketDestroy(i);
            continue;
        }
        if (TimedOut(socket, now))
        {
            // Renewing every deadline gives the owner one message per interval while the wait
            // lasts, rather than one per sweep.
            double renewed = now + RySocketTimeoutInterval;
            if (!socket.no_deadline) socket.deadline = renewed;
            if (socket.read_request != nullptr) socket.read_request->deadline = renewed;
            if (socket.write_request != nullptr) socket.write_request->deadline = renewed;
            NotifyTimeout(socket);
        }
        // Renewed deadlines take part as well. At now = 100 with an interval of 10, a read that
        // has just timed out is due again at 110, which replaces the starting 160.
        if (socket.write_request != nullptr && socket.write_request->deadline < next)
            next = socket.write_request->deadline;
        if (socket.read_request != nullptr && socket.read_request->deadline < next)
            next = socket.read_request->deadline;
        i++;
    }
    return next;
}

void RyCloseSocketsForObject(RyObject *object)
{
    RyCheckSocketTimeouts(RySystemServicesGet()->GetCurrentTime());
    for (uint32_t i = 0; i < RyOpenSocketCount;)
    {
        RySocket *socket = RyOpenSockets[i];
        // Null when the owner no longer exists; such a socket is closed too, whichever object was
        // asked for.
        RyObject *owner = RyObjectHandle::Get(socket->owner);
        if (owner != object && owner != nullptr)
        {
            i++;
            continue;
        }
        // Closed before the busy test, so a socket that has to stay in the table is already closed
        // when the sweep finds it.
        socket->CloseAndNotify();
        // A blocking call still waits on it; the sweep takes it once that call is done.
        if (socket->busy)
            i++;
        else
            RySocketDestroy(i);
    }
}

void RyOpenTablesClose()
{
    // Rows go from the last to the first, so none has to be shifted.
    while (RyOpenFileCount != 0)
    {
        RyOpenFile &row = RyOpenFiles[RyOpenFileCount - 1];
        RyIOHandleClose(row.input != nullptr ? row.input : row.output);
        // A file opened for update holds one stream in both places, and that one was closed just
        // above.
        if (row.input != nullptr && row.output != row.input) RyIOHandleClose(row.output);
        RyValueRelease(row.name);
        RyOpenFileCount--;
    }
    while (RyOpenProcessCount != 0)
    {
        CloseProcessRow(RyOpenProcesses[RyOpenProcessCount - 1]);
        // Lowered after the close, so the row still counts as part of the table while the services
        // are given its index.
        RyOpenProcessCount--;
    }
    while (RyOpenSocketCount != 0)
        RySocketDestroy(RyOpenSocketCount - 1u);
    RyMemoryDeallocate(RyOpenFiles);
    RyMemoryDeallocate(RyOpenProcesses);
    RyMemoryDeallocate(RyOpenSockets);
    // Null arrays with zero capacities let the next add begin afresh at 8 rows.
    RyOpenFiles = nullptr;
    RyOpenProcesses = nullptr;
    RyOpenSockets = nullptr;
    s_file_capacity = s_process_capacity = s_socket_capacity = 0;
}
