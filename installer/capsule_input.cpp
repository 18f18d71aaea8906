// The capsule's input side. Compressed input is taken in whole 4-byte units, and the last 4
// bytes taken are always held back from the decompressor: the capsule ends in at least that
// many zero bytes after its deflate stream, and a remainder of 1 to 3 bytes is never taken, so
// that a capsule cut at the wrong length shows up as unused input.
#include <cstring>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "installer/capsule_reader_internal.h"
#include "platform/host/host_files.h"

namespace
{

constexpr uint32_t kHeldBack = 4;
constexpr uint32_t kRefillBelow = 16;
// The MD5 takes signed 32-bit lengths.
constexpr uint32_t kLargestAppend = 1u << 30;

void FreeBlock(RyCapsuleBlock *block)
{
    if (block->file != nullptr && !block->borrowed) static_cast<void>(HostFileClose(block->file));
    delete block;
}

// Takes up to count bytes from the queue; fewer, rounded down to whole units, when fewer are
// queued.
bool Take(RyCapsuleReader *reader, uint8_t *r_bytes, uint32_t count, uint32_t &r_taken)
{
    r_taken = 0;
    if (count == 0 || reader->queue == nullptr) return true;
    if (reader->queued < count) count = reader->queued & ~3u;
    while (r_taken < count)
    {
        RyCapsuleBlock *block = reader->queue;
        uint32_t piece = count - r_taken;
        if (piece > block->remaining) piece = block->remaining;
        if (block->memory != nullptr)
            std::memcpy(r_bytes + r_taken, block->memory + block->offset, piece);
        else
        {
            size_t read;
            if (!HostFileSeek(block->file, block->offset) ||
                !HostFileRead(block->file, r_bytes + r_taken, piece, read) || read != piece)
                return RyErrorThrowGeneric(RySTR("could not read capsule file"));
        }
        block->offset += piece;
        block->remaining -= piece;
        reader->queued -= piece;
        r_taken += piece;
        if (block->remaining == 0)
        {
            reader->queue = block->next;
            FreeBlock(block);
        }
    }
    return true;
}

bool Inflate(RyCapsuleReader *reader)
{
    int result = inflate(&reader->inflater, Z_NO_FLUSH);
    if (result == Z_STREAM_END)
    {
        reader->inflate_done = true;
        reader->input_done = true;
        return true;
    }
    if (result == Z_OK || result == Z_BUF_ERROR) return true;
    return RyErrorThrowGeneric(RySTR("capsule damaged"));
}

// Moves the unconsumed input to the front of the buffer, by whole units, and takes more.
bool Refill(RyCapsuleReader *reader, bool &r_progress)
{
    z_stream &stream = reader->inflater;
    uint8_t *buffer = reader->compressed;
    if (stream.avail_in < kRefillBelow)
    {
        auto consumed = uint32_t(stream.next_in - buffer) & ~3u;
        std::memmove(buffer, buffer + consumed, reader->compressed_used - consumed);
        reader->compressed_used -= consumed;
        stream.next_in -= consumed;
    }
    uint32_t asked = kRyCapsuleBufferStep - reader->compressed_used;
    uint32_t taken;
    if (!Take(reader, buffer + reader->compressed_used, asked, taken)) return false;
    if (reader->final && taken < asked) reader->input_done = true;
    reader->compressed_used += taken;
    uint8_t *handed_end = reader->compressed_used >= kHeldBack
                              ? buffer + reader->compressed_used - kHeldBack
                              : buffer;
    if (handed_end > stream.next_in) stream.avail_in = uInt(handed_end - stream.next_in);
    r_progress = taken > 0;
    return true;
}

} // namespace

void RyCapsuleQueueBlock(RyCapsuleReader *reader, RyCapsuleBlock *block)
{
    RyCapsuleBlock **end = &reader->queue;
    while (*end != nullptr)
        end = &(*end)->next;
    *end = block;
    reader->queued += block->remaining;
}

void RyCapsuleFreeQueue(RyCapsuleReader *reader)
{
    while (reader->queue != nullptr)
    {
        RyCapsuleBlock *block = reader->queue;
        reader->queue = block->next;
        FreeBlock(block);
    }
    reader->queued = 0;
}

bool RyCapsulePull(RyCapsuleReader *reader, uint8_t *r_bytes, uint32_t count, uint32_t &r_got)
{
    r_got = 0;
    if (count == 0 || reader->inflate_done) return true;
    z_stream &stream = reader->inflater;
    stream.next_out = r_bytes;
    stream.avail_out = count;
    if (stream.next_in == nullptr) stream.next_in = reader->compressed;
    if (!Inflate(reader)) return false;
    while (stream.avail_out > 0 && !reader->inflate_done && !reader->input_done &&
           reader->queued >= 4)
    {
        uInt before_in = stream.avail_in, before_out = stream.avail_out;
        bool took;
        if (!Refill(reader, took) || !Inflate(reader)) return false;
        // A full buffer the decompressor cannot use is damage, not a reason to spin.
        if (!took && stream.avail_in == before_in && stream.avail_out == before_out)
            return RyErrorThrowGeneric(RySTR("capsule damaged"));
    }
    uint32_t got = count - stream.avail_out;
    for (uint32_t at = 0; at < got; at += kLargestAppend)
        RyMD5Append(reader->md5, r_bytes + at,
                    int32_t(got - at < kLargestAppend ? got - at : kLargestAppend));
    r_got = got;
    return true;
}

bool RyCapsuleFillSection(RyCapsuleReader *reader, uint32_t count)
{
    if (reader->section_used >= count) return true;
    if (count > reader->section_capacity)
    {
        uint64_t capacity = (uint64_t(count) + kRyCapsuleBufferStep - 1) / kRyCapsuleBufferStep *
                            kRyCapsuleBufferStep;
        void *grown;
        if (!RyMemoryReallocate(reader->section, size_t(capacity), grown)) return false;
        reader->section = static_cast<uint8_t *>(grown);
        reader->section_capacity = uint32_t(capacity);
    }
    uint32_t got;
    if (!RyCapsulePull(reader, reader->section + reader->section_used, count - reader->section_used,
                       got))
        return false;
    reader->section_used += got;
    return true;
}
