// Extraction. An item's sizes come from the central directory and are checked against the
// archive before anything is read or allocated: its local header and data must lie inside, a
// stored item's two sizes must agree, and a deflated one may deliver exactly its stated size,
// never a byte more, so a hostile archive can make no read outside its bytes and no write
// past what the caller was told to expect. An item of up to 2 MiB is decoded in one call of
// libdeflate, about twice as fast as zlib's inflate; larger ones stream through zlib, so that
// memory stays bounded whatever the item's size. libdeflate's CRC-32 serves both. Decoding
// itself throws no error and touches no engine value, so that worker threads can run it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <libdeflate.h>
#include <zlib.h>

#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "installer/payload_archive_internal.h"

namespace
{

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint64_t kLocalSize = 30;
constexpr uint32_t kPieceSize = 65536;
// A stored item lies in the archive as it is and reaches the callback straight from there, in
// one piece up to this size, so that only items past 4 GiB need more than one.
constexpr uint64_t kStoredPieceSize = uint64_t(1) << 30;
// zlib counts its input in 32 bits; a larger stream is fed to it in parts of this size.
constexpr uint64_t kInputPart = uint64_t(1) << 30;

bool Damaged(void)
{
    return RyErrorThrowGeneric(RySTR("payload item damaged"));
}

RyPayloadDecodeStatus CheckCrc(const RyPayloadEntry &entry, uint32_t crc)
{
    return crc == entry.crc ? kRyPayloadDecoded : kRyPayloadDecodeChecksum;
}

RyPayloadDecodeStatus DecodeStored(const RyPayloadItemData &item, RyPayloadExtractCallback callback,
                                   void *context)
{
    const RyPayloadEntry &entry = *item.entry;
    uint64_t total = entry.uncompressed_size;
    uint32_t crc = 0;
    uint64_t at = 0;
    do
    {
        auto count = uint32_t(total - at < kStoredPieceSize ? total - at : kStoredPieceSize);
        crc = libdeflate_crc32(crc, item.bytes + at, count);
        if (!callback(context, item.bytes + at, count, at, total)) return kRyPayloadDecodeStopped;
        at += count;
    } while (at < total);
    return CheckCrc(entry, crc);
}

struct Inflater
{
    z_stream stream = {};
    bool started = false;
    uint8_t *piece = nullptr;
    ~Inflater()
    {
        if (started) inflateEnd(&stream);
        std::free(piece);
    }
};

// An item that fits the whole-item limit is decoded whole and then delivered in pieces:
// libdeflate refuses a stream that would produce more than the room it is given, and the count
// it reports shows one that ends short. Nothing is delivered from a damaged item.
RyPayloadDecodeStatus DecodeWhole(const RyPayloadItemData &item,
                                  libdeflate_decompressor *&x_decompressor,
                                  RyPayloadExtractCallback callback, void *context)
{
    const RyPayloadEntry &entry = *item.entry;
    if (x_decompressor == nullptr)
    {
        x_decompressor = libdeflate_alloc_decompressor();
        if (x_decompressor == nullptr) return kRyPayloadDecodeNoMemory;
    }
    Inflater holder;
    holder.piece = static_cast<uint8_t *>(
        std::malloc(entry.uncompressed_size == 0 ? 1 : entry.uncompressed_size));
    if (holder.piece == nullptr) return kRyPayloadDecodeNoMemory;
    size_t produced = 0;
    if (libdeflate_deflate_decompress(x_decompressor, item.bytes, entry.compressed_size,
                                      holder.piece, entry.uncompressed_size,
                                      &produced) != LIBDEFLATE_SUCCESS ||
        produced != entry.uncompressed_size)
        return kRyPayloadDecodeDamaged;
    for (uint64_t at = 0; at < entry.uncompressed_size; at += kPieceSize)
    {
        auto count = uint32_t(std::min<uint64_t>(entry.uncompressed_size - at, kPieceSize));
        if (!callback(context, holder.piece + at, count, at, entry.uncompressed_size))
            return kRyPayloadDecodeStopped;
    }
    return CheckCrc(entry, libdeflate_crc32(0, holder.piece, produced));
}

RyPayloadDecodeStatus DecodeDeflated(const RyPayloadItemData &item,
                                     libdeflate_decompressor *&x_decompressor,
                                     RyPayloadExtractCallback callback, void *context)
{
    const RyPayloadEntry &entry = *item.entry;
    if (entry.uncompressed_size <= kRyPayloadWholeItemLimit)
        return DecodeWhole(item, x_decompressor, callback, context);
    Inflater inflater;
    inflater.piece = static_cast<uint8_t *>(std::malloc(kPieceSize));
    if (inflater.piece == nullptr) return kRyPayloadDecodeNoMemory;
    if (inflateInit2(&inflater.stream, -MAX_WBITS) != Z_OK) return kRyPayloadDecodeNoMemory;
    inflater.started = true;
    z_stream &stream = inflater.stream;
    stream.next_in = const_cast<Bytef *>(item.bytes);
    uint64_t unfed = entry.compressed_size;
    uint64_t delivered = 0;
    uint32_t crc = 0;
    for (;;)
    {
        if (stream.avail_in == 0)
        {
            stream.avail_in = uInt(std::min(unfed, kInputPart));
            unfed -= stream.avail_in;
        }
        uint64_t room = entry.uncompressed_size - delivered;
        if (room == 0)
        {
            // The stated size is reached: the stream must end here, with no byte more.
            uint8_t probe;
            stream.next_out = &probe;
            stream.avail_out = 1;
            int result = inflate(&stream, Z_SYNC_FLUSH);
            if (result != Z_STREAM_END || stream.avail_out == 0) return kRyPayloadDecodeDamaged;
            return CheckCrc(entry, crc);
        }
        stream.next_out = inflater.piece;
        stream.avail_out = uInt(std::min<uint64_t>(room, kPieceSize));
        uint32_t asked = stream.avail_out;
        int result = inflate(&stream, Z_SYNC_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END) return kRyPayloadDecodeDamaged;
        uint32_t produced = asked - stream.avail_out;
        if (produced > 0)
        {
            if (!callback(context, inflater.piece, produced, delivered, entry.uncompressed_size))
                return kRyPayloadDecodeStopped;
            crc = libdeflate_crc32(crc, inflater.piece, produced);
            delivered += produced;
        }
        if (result == Z_STREAM_END)
        {
            if (delivered != entry.uncompressed_size) return kRyPayloadDecodeDamaged;
            return CheckCrc(entry, crc);
        }
    }
}

struct ReadTarget
{
    uint8_t *bytes;
    uint64_t size;
};

bool CopyPiece(void *context, const void *bytes, uint32_t count, uint64_t offset, uint64_t)
{
    auto *target = static_cast<ReadTarget *>(context);
    // Extraction never delivers past the size the block was allocated at; a piece that would
    // is refused rather than trusted.
    if (offset > target->size || count > target->size - offset) return Damaged();
    if (count > 0) std::memcpy(target->bytes + offset, bytes, count);
    return true;
}

} // namespace

bool RyPayloadLocateItem(RyPayloadArchive *archive, RyStringRef name, RyPayloadItemData &r_item)
{
    const RyPayloadEntry *entry = RyPayloadFindEntry(archive, name);
    if (entry == nullptr) return RyErrorThrowGeneric(RySTR("payload item not found"));
    return RyPayloadLocateEntry(archive, entry, r_item);
}

bool RyPayloadLocateEntry(RyPayloadArchive *archive, const RyPayloadEntry *entry,
                          RyPayloadItemData &r_item)
{
    uint64_t local = entry->local_header_offset;
    if (local + kLocalSize > archive->size) return Damaged();
    const uint8_t *header = archive->bytes + local;
    if (RyPayloadRead32(header) != kLocalSignature) return Damaged();
    uint64_t start =
        local + kLocalSize + RyPayloadRead16(header + 26) + RyPayloadRead16(header + 28);
    if (start > archive->size || entry->compressed_size > archive->size - start) return Damaged();
    switch (entry->method)
    {
    case kRyPayloadMethodStored:
        if (entry->compressed_size != entry->uncompressed_size) return Damaged();
        break;
    case kRyPayloadMethodDeflated:
        break;
    default:
        return RyErrorThrowGeneric(RySTR("payload item compression method unsupported"));
    }
    r_item = {archive, entry, archive->bytes + start};
    return true;
}

RyPayloadDecodeStatus RyPayloadDecodeItem(const RyPayloadItemData &item,
                                          libdeflate_decompressor *&x_decompressor,
                                          RyPayloadExtractCallback callback, void *context)
{
    if (item.entry->method == kRyPayloadMethodStored) return DecodeStored(item, callback, context);
    return DecodeDeflated(item, x_decompressor, callback, context);
}

bool RyPayloadExtractItem(const RyPayloadItemData &item, RyPayloadExtractCallback callback,
                          void *context)
{
    switch (RyPayloadDecodeItem(item, item.archive->small_items, callback, context))
    {
    case kRyPayloadDecoded:
        return true;
    case kRyPayloadDecodeDamaged:
        return Damaged();
    case kRyPayloadDecodeChecksum:
        return RyErrorThrowGeneric(RySTR("payload item checksum mismatch"));
    case kRyPayloadDecodeStopped:
        // A callback that answers false may have said why; otherwise the stop is the reason.
        if (RyErrorIsPending()) return false;
        return RyErrorThrowGeneric(RySTR("payload extraction stopped"));
    case kRyPayloadDecodeNoMemory:
        break;
    }
    return RyErrorThrowOutOfMemory();
}

bool RyPayloadArchiveExtract(RyPayloadArchive *archive, RyStringRef name,
                             RyPayloadExtractCallback callback, void *context)
{
    RyPayloadItemData item;
    if (!RyPayloadLocateItem(archive, name, item)) return false;
    return RyPayloadExtractItem(item, callback, context);
}

bool RyPayloadArchiveReadItem(RyPayloadArchive *archive, RyStringRef name, void *&r_bytes,
                              uint32_t &r_size)
{
    RyPayloadItemData item;
    if (!RyPayloadLocateItem(archive, name, item)) return false;
    if (item.entry->uncompressed_size >= UINT32_MAX)
        return RyErrorThrowGeneric(RySTR("payload item too large to read whole"));
    auto size = uint32_t(item.entry->uncompressed_size);
    void *bytes;
    // A block of at least one byte, so that an empty item still has one to hand over.
    if (!RyMemoryAllocate(size == 0 ? 1 : size, bytes)) return false;
    ReadTarget target = {static_cast<uint8_t *>(bytes), size};
    if (!RyPayloadExtractItem(item, CopyPiece, &target))
    {
        RyMemoryDeallocate(bytes);
        return false;
    }
    r_bytes = bytes;
    r_size = size;
    return true;
}
