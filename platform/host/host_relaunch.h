// The channel through which a second start of an application hands its command line to the
// instance already running. Each running instance keeps, in a folder only its user can enter, a
// process-id file that it holds an exclusive lock on for its whole life, and a listening socket
// of the same name. A file that can be locked belongs to an instance that is gone (a crash
// leaves one) and is removed by whoever finds it. Only a peer of the same user is talked to, in
// either direction. A message is one frame: "RYRL", its length (32 bits, little-endian) and that
// many bytes, at most kHostRelaunchLargestMessage; one message and one reply per connection.
// Every function that answers false (or null) leaves the system's code in the last error
// (host_errors.h).
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kHostRelaunchLargestMessage = 256 * 1024;
// A process-id file holds at most this many bytes of record.
constexpr size_t kHostRelaunchLargestRecord = 4096;

// The folder: "._Vantrel_." in $XDG_RUNTIME_DIR, else in the local data folder
// ($XDG_DATA_HOME). It is created with mode 0700; one that exists must be a folder of this user,
// not a link, and is narrowed to 0700. A block freed with std::free.
[[nodiscard]] bool HostRelaunchGetFolder(char *&r_path);

// The running executable's identity, the same for every start of the same file: its device and
// inode numbers, 64 bits each, little-endian.
[[nodiscard]] bool HostRelaunchGetExecutableIdentity(uint8_t r_identity[16]);

// The frame of the payload, in a block freed with std::free.
[[nodiscard]] bool HostRelaunchMessageFormat(const void *payload, size_t size, uint8_t *&r_frame,
                                             size_t &r_frame_size);

enum HostRelaunchMessageState : uint32_t
{
    // More bytes are needed.
    kHostRelaunchMessageIncomplete,
    // The bytes are exactly one frame.
    kHostRelaunchMessageComplete,
    // Not a frame: another start, a length past the largest, or bytes after the frame.
    kHostRelaunchMessageInvalid,
};

// Reads the frame at the start of the bytes received so far; when complete, the payload is at
// r_payload_offset for r_payload_size bytes.
HostRelaunchMessageState HostRelaunchMessageRead(const uint8_t *bytes, size_t size,
                                                 size_t &r_payload_offset, size_t &r_payload_size);

// This process as a running instance: its locked process-id file and its listening socket.
struct HostInstance;
// A connection accepted by an instance.
struct HostInstancePeer;

// Registers the process under the name in the folder (letters, digits, ".", "_" and "-", at
// most 96 of them), with the record as the content of its process-id file. The file appears
// only once it is locked, whole, and its socket listens.
HostInstance *HostInstanceRegister(const char *folder, const char *name, const void *record,
                                   size_t size);
// Closes the socket and removes both files.
void HostInstanceUnregister(HostInstance *instance);

// Calls the visitor with the name and record of every live instance whose name begins with the
// prefix, removing the files of those that are gone. Stops, answering false with the last error
// untouched, when the visitor answers false.
[[nodiscard]] bool HostInstanceList(const char *folder, const char *prefix,
                                    bool (*visit)(void *context, const char *name,
                                                  const uint8_t *record, size_t size),
                                    void *context);
// Sends the message to the named instance and waits at most the milliseconds for its reply, in
// a block freed with std::free (null when empty). An instance of another user is refused
// (access denied).
[[nodiscard]] bool HostInstanceSend(const char *folder, const char *name, const void *message,
                                    size_t size, uint32_t milliseconds, uint8_t *&r_reply,
                                    size_t &r_reply_size);

// The listening socket, for a wait that watches it beside other descriptors; readable while a
// connection is pending.
int HostInstanceGetDescriptor(const HostInstance *instance);
// Waits at most the milliseconds until a connection is pending.
[[nodiscard]] bool HostInstanceWait(HostInstance *instance, uint32_t milliseconds, bool &r_pending);
// Takes a pending connection; r_peer is null when none is pending. A peer of another user is
// closed at once and answers false with access denied.
[[nodiscard]] bool HostInstanceAccept(HostInstance *instance, HostInstancePeer *&r_peer);
// Receives the peer's message within the milliseconds, in a block freed with std::free (null
// when empty). A malformed one is invalid input.
[[nodiscard]] bool HostInstancePeerReceive(HostInstancePeer *peer, uint32_t milliseconds,
                                           uint8_t *&r_message, size_t &r_size);
[[nodiscard]] bool HostInstancePeerReply(HostInstancePeer *peer, const void *reply, size_t size,
                                         uint32_t milliseconds);
void HostInstancePeerClose(HostInstancePeer *peer);
