// The capsule reader's state, shared by its input side (the queue of compressed blocks and the
// decompressor) and its section side (headers, section streams and the callback).
#pragma once

#include <cstdint>
#include <zlib.h>

#include "exec/security/md5.h"
#include "installer/capsule_reader.h"

struct HostFile;

constexpr uint32_t kRyCapsuleBufferStep = 4096;

struct RyCapsuleBlock
{
    RyCapsuleBlock *next;
    uint32_t remaining;
    const uint8_t *memory;
    HostFile *file;
    bool borrowed;
    uint64_t offset;
};

struct RyCapsuleStream
{
    RyCapsuleReader *reader;
    // In incremental mode the section lies whole in memory; in streaming mode it is read
    // through the reader.
    bool streaming;
    const uint8_t *memory;
    uint32_t length;
    uint32_t position;
    bool pushed_back;
    uint8_t last;
};

struct RyCapsuleReader
{
    RyCapsuleSectionCallback callback;
    void *context;

    RyCapsuleBlock *queue;
    bool final;
    uint32_t queued;
    bool deferred;
    // No more compressed input will come: the final input ran short or the stream ended.
    bool input_done;
    bool inflate_done;

    uint8_t compressed[kRyCapsuleBufferStep];
    uint32_t compressed_used;

    uint8_t *section;
    uint32_t section_used;
    uint32_t section_capacity;
    // Bytes of the section buffer a streaming section has consumed.
    uint32_t section_read;

    z_stream inflater;
    bool inflater_started;
    RyMD5Context md5;
    uint8_t digest[16];
};

// Queues a block; the reader takes it over.
void RyCapsuleQueueBlock(RyCapsuleReader *reader, RyCapsuleBlock *block);
void RyCapsuleFreeQueue(RyCapsuleReader *reader);
// Decompresses up to count bytes into the destination; fewer when the input does not reach.
bool RyCapsulePull(RyCapsuleReader *reader, uint8_t *r_bytes, uint32_t count, uint32_t &r_got);
// Fills the section buffer to count bytes, or as near as the input reaches.
bool RyCapsuleFillSection(RyCapsuleReader *reader, uint32_t count);
