// Extracting many items to files at once. The items are found and checked on the calling
// thread, which owns every engine value. Decoder threads then decode, write and digest each
// item into a new file beside its path, largest first so that no long item is left to run
// alone at the end, start its writeback and hand it to syncer threads, which wait until the
// device has its bytes and rename it into place. The waiting is kept apart from the decoding, and
// many files wait at once, so that the disk is kept busy while the cores go on decoding. Nothing
// here is synced: each rename only follows its bytes to the disk, and the caller makes the
// whole batch durable at once (a sync of a folder commits every rename before it). Finished
// items go back through a queue that the calling thread empties, calling back as items arrive.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <libdeflate.h>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "exec/security/md5.h"
#include "foundation/values/error.h"
#include "installer/payload_archive_internal.h"
#include "installer/payload_target_internal.h"
#include "platform/host/host_errors.h"
#include "platform/host/host_files.h"
#include "platform/host/host_modes.h"

namespace
{

// Enough to keep a few cores decoding; the disk, not the cores, bounds a whole install.
constexpr uint32_t kMostDecoders = 8;
// Threads that wait for the writeback of written files. A wait costs no core, and the more
// files wait together, the more the disk has to do at once.
constexpr uint32_t kMostSyncers = 32;
// Written files waiting for a syncer at most; a decoder that finds this many waits, which keeps
// the open files well below the process's limit.
constexpr size_t kMostWaiting = 64;
// Every item asks for its bytes to go to the disk once they are all written, and a large
// streamed one also every this many bytes on its way, so that the disk is busy while files
// wait for a syncer, the waits have little left to wait for and dirty pages stay few.
constexpr uint32_t kWritebackStep = 4 << 20;
// The most bytes written at once: a stored item comes in pieces of up to 1 GiB, and a stop
// must cut a large item short between writes.
constexpr uint32_t kMostWrite = 1 << 20;
// How often, at most, the calling thread tells of the items partly written.
constexpr auto kPieceInterval = std::chrono::milliseconds(25);

struct Job
{
    RyPayloadItemData item;
    bool has_mode;
    uint32_t mode;
};

// An item whose bytes are all in its new file, waiting for its writeback and the rename.
struct Written
{
    uint32_t index;
    RyPayloadTarget target;
};

struct Batch
{
    RyPayloadFileItem *items;
    std::vector<Job> jobs;
    // Item indices, largest compressed size first.
    std::vector<uint32_t> order;
    uint32_t mask;
    std::atomic<uint32_t> next{0};
    std::mutex lock;
    std::condition_variable arrived;
    // Indices of finished items, room for all of them made beforehand; the calling thread
    // reads them from `reported` on.
    std::vector<uint32_t> finished;
    size_t reported = 0;
    // Files for the syncers, and the decoders still at work; syncers stop when both are none.
    std::vector<Written> written;
    uint32_t decoding = 0;
    std::condition_variable queued;
    std::condition_variable taken;
    // Raised at the first failure when the batch stops there, or from outside; null when the
    // batch goes on past failures.
    std::atomic<bool> *stop = nullptr;
    // One per item, or null when the caller asks only for the outcomes.
    RyPayloadFileDetail *details = nullptr;
    // Each item's entry, or null when the items are found by name.
    const RyPayloadEntry *const *entries = nullptr;
    // Told of the items partly written, with the bytes written of each so far (one counter per
    // item), and of what it was last told; null when the caller asks only for whole items.
    RyPayloadPieceCallback pieces = nullptr;
    std::unique_ptr<std::atomic<uint64_t>[]> written_bytes;
    std::vector<uint64_t> told;
    // The item each decoder is writing, plus one; 0 while it writes none.
    std::atomic<uint32_t> decoding_item[kMostDecoders + 1] = {};
    std::atomic<uint32_t> next_slot{0};
};

struct Writer
{
    RyPayloadTarget target;
    RyMD5Context md5;
    // The system's code of a write that failed.
    uint32_t error = 0;
    // The batch whose stop cuts the item short, and where the bytes written so far go; null
    // when there is none.
    const std::atomic<bool> *stop = nullptr;
    std::atomic<uint64_t> *written = nullptr;
    // The stop cut the item short.
    bool stopped = false;
};

bool WriteAndDigest(void *x_writer, const void *bytes, uint32_t count, uint64_t offset,
                    uint64_t total)
{
    auto &writer = *static_cast<Writer *>(x_writer);
    const auto *at = static_cast<const uint8_t *>(bytes);
    while (count > 0)
    {
        if (writer.stop != nullptr && writer.stop->load(std::memory_order_relaxed))
        {
            writer.stopped = true;
            return false;
        }
        uint32_t step = std::min(count, kMostWrite);
        if (!RyPayloadTargetPut(writer.target, at, step))
        {
            writer.error = HostErrorGetLast();
            return false;
        }
        uint64_t end = offset + step;
        if ((end == total || offset / kWritebackStep != end / kWritebackStep) &&
            !HostFileStartWriteback(writer.target.file))
        {
            writer.error = HostErrorGetLast();
            RyPayloadTargetAbandon(writer.target);
            return false;
        }
        RyMD5Append(writer.md5, at, step);
        at += step;
        count -= step;
        offset = end;
        if (writer.written != nullptr) writer.written->store(end, std::memory_order_relaxed);
    }
    return true;
}

// Decodes the item into a new file, left open in `r_writer` when the answer is written.
RyPayloadFileOutcome Decode(const Job &job, const char *path,
                            libdeflate_decompressor *&x_decompressor, Writer &r_writer,
                            uint8_t r_md5[16], uint32_t &r_error, bool &r_mismatch)
{
    if (*path == '\0' || !RyPayloadTargetOpen(path, r_writer.target))
    {
        r_error = *path == '\0' ? 0 : HostErrorGetLast();
        return kRyPayloadFileNotCreated;
    }
    RyMD5Init(r_writer.md5);
    RyPayloadDecodeStatus status =
        RyPayloadDecodeItem(job.item, x_decompressor, WriteAndDigest, &r_writer);
    // A failed write has already removed the new file.
    if (status != kRyPayloadDecoded)
    {
        if (status == kRyPayloadDecodeStopped) r_error = r_writer.error;
        if (r_writer.target.file != nullptr) RyPayloadTargetAbandon(r_writer.target);
        r_mismatch = status == kRyPayloadDecodeChecksum;
        // An item the stop cut short counts as one not tried: nothing of it is left.
        if (status == kRyPayloadDecodeStopped && r_writer.stopped) return kRyPayloadFileSkipped;
        return kRyPayloadFileFailed;
    }
    RyMD5Finish(r_writer.md5, r_md5);
    return kRyPayloadFileWritten;
}

// Where the item's detail goes; a scratch entry when the caller keeps none.
RyPayloadFileDetail &Detail(Batch &batch, uint32_t index)
{
    thread_local RyPayloadFileDetail scratch;
    if (batch.details == nullptr) return scratch;
    return batch.details[index];
}

// Waits for the new file's writeback and renames it into place.
void Place(Batch &batch, uint32_t index, RyPayloadTarget &x_target)
{
    const Job &job = batch.jobs[index];
    if (!RyPayloadTargetFinish(x_target, job.has_mode ? &job.mode : nullptr, batch.mask))
    {
        Detail(batch, index).system_error = HostErrorGetLast();
        batch.items[index].outcome = kRyPayloadFileFailed;
    }
}

bool Stopped(const Batch &batch)
{
    return batch.stop != nullptr && batch.stop->load(std::memory_order_relaxed);
}

void Finished(Batch &batch, uint32_t index)
{
    RyPayloadFileOutcome outcome = batch.items[index].outcome;
    if (batch.stop != nullptr && outcome != kRyPayloadFileWritten &&
        outcome != kRyPayloadFileSkipped)
        batch.stop->store(true, std::memory_order_relaxed);
    std::lock_guard<std::mutex> guard(batch.lock);
    batch.finished.push_back(index);
    batch.arrived.notify_one();
}

// A writer that the batch's stop cuts short, counting its bytes where the batch asks for them.
void Watch(Batch &batch, uint32_t index, Writer &r_writer)
{
    r_writer.stop = batch.stop;
    if (batch.written_bytes != nullptr) r_writer.written = &batch.written_bytes[index];
}

void Decoder(Batch &batch)
{
    libdeflate_decompressor *decompressor = nullptr;
    std::atomic<uint32_t> &slot = batch.decoding_item[batch.next_slot.fetch_add(1)];
    for (;;)
    {
        uint32_t at = batch.next.fetch_add(1, std::memory_order_relaxed);
        if (at >= batch.order.size()) break;
        uint32_t index = batch.order[at];
        RyPayloadFileItem &item = batch.items[index];
        if (Stopped(batch))
        {
            item.outcome = kRyPayloadFileSkipped;
            Finished(batch, index);
            continue;
        }
        Writer writer;
        Watch(batch, index, writer);
        RyPayloadFileDetail &detail = Detail(batch, index);
        slot.store(index + 1);
        item.outcome = Decode(batch.jobs[index], item.path, decompressor, writer, item.md5,
                              detail.system_error, detail.checksum_mismatch);
        slot.store(0);
        if (item.outcome != kRyPayloadFileWritten)
        {
            Finished(batch, index);
            continue;
        }
        std::unique_lock<std::mutex> guard(batch.lock);
        batch.taken.wait(guard, [&] { return batch.written.size() < kMostWaiting; });
        batch.written.push_back({index, writer.target});
        batch.queued.notify_one();
    }
    libdeflate_free_decompressor(decompressor);
    std::lock_guard<std::mutex> guard(batch.lock);
    if (--batch.decoding == 0) batch.queued.notify_all();
}

void Syncer(Batch &batch)
{
    for (;;)
    {
        Written file;
        {
            std::unique_lock<std::mutex> guard(batch.lock);
            batch.queued.wait(guard, [&] { return !batch.written.empty() || batch.decoding == 0; });
            if (batch.written.empty()) return;
            file = batch.written.back();
            batch.written.pop_back();
            batch.taken.notify_one();
        }
        Place(batch, file.index, file.target);
        Finished(batch, file.index);
    }
}

// One item after the other on this thread, for when no syncer could be started.
void Alone(Batch &batch)
{
    libdeflate_decompressor *decompressor = nullptr;
    for (uint32_t index : batch.order)
    {
        RyPayloadFileItem &item = batch.items[index];
        Writer writer;
        Watch(batch, index, writer);
        if (Stopped(batch))
            item.outcome = kRyPayloadFileSkipped;
        else
            item.outcome =
                Decode(batch.jobs[index], item.path, decompressor, writer, item.md5,
                       Detail(batch, index).system_error, Detail(batch, index).checksum_mismatch);
        if (item.outcome == kRyPayloadFileWritten) Place(batch, index, writer.target);
        Finished(batch, index);
    }
    libdeflate_free_decompressor(decompressor);
}

// Starts up to `wanted` threads running `run`; fewer when the system refuses more.
template <typename Run>
void Start(std::vector<std::thread> &x_threads, uint32_t wanted, const Run &run)
{
    for (uint32_t k = 0; k < wanted; k++)
    {
        try
        {
            x_threads.emplace_back(run);
        }
        catch (...)
        {
            break;
        }
    }
}

void JoinAll(std::vector<std::thread> &x_threads)
{
    for (std::thread &thread : x_threads)
        thread.join();
    x_threads.clear();
}

// Finds every item on this thread; the ones that cannot be found or read are done at once.
void Locate(RyPayloadArchive *archive, Batch &batch, uint32_t count)
{
    for (uint32_t index = 0; index < count; index++)
    {
        RyPayloadFileItem &item = batch.items[index];
        Job &job = batch.jobs[index];
        item.size = 0;
        bool located = batch.entries != nullptr
                           ? RyPayloadLocateEntry(archive, batch.entries[index], job.item)
                           : RyPayloadLocateItem(archive, item.name, job.item);
        if (!located)
        {
            RyErrorReset();
            item.outcome = kRyPayloadFileFailed;
            if (batch.stop != nullptr) batch.stop->store(true, std::memory_order_relaxed);
            batch.finished.push_back(index);
            continue;
        }
        item.size = job.item.entry->uncompressed_size;
        job.has_mode = RyPayloadEntryGetUnixMode(*job.item.entry, job.mode);
        batch.order.push_back(index);
    }
    std::sort(batch.order.begin(), batch.order.end(),
              [&](uint32_t a, uint32_t b)
              {
                  uint64_t size_a = batch.jobs[a].item.entry->compressed_size;
                  uint64_t size_b = batch.jobs[b].item.entry->compressed_size;
                  return size_a != size_b ? size_a > size_b : a < b;
              });
}

// Tells of each item a decoder is writing that has grown since it was last told of.
void TellPieces(Batch &batch, void *context)
{
    for (std::atomic<uint32_t> &slot : batch.decoding_item)
    {
        uint32_t index = slot.load();
        if (index-- == 0) continue;
        uint64_t written = batch.written_bytes[index].load(std::memory_order_relaxed);
        if (written == batch.told[index] || written >= batch.items[index].size) continue;
        batch.told[index] = written;
        batch.pieces(context, index, written);
    }
}

// Calls back for every item as it finishes, until all have, and between them, at most every
// piece interval, for the items partly written.
void Report(Batch &batch, uint32_t count, RyPayloadFileCallback finished, void *context)
{
    auto last_told = std::chrono::steady_clock::now();
    while (batch.reported < count)
    {
        bool arrived = false;
        uint32_t index = 0;
        {
            std::unique_lock<std::mutex> guard(batch.lock);
            auto ready = [&] { return batch.finished.size() > batch.reported; };
            if (batch.pieces == nullptr)
                batch.arrived.wait(guard, ready);
            else
                batch.arrived.wait_for(guard, kPieceInterval, ready);
            if (ready())
            {
                index = batch.finished[batch.reported++];
                arrived = true;
            }
        }
        if (batch.pieces != nullptr &&
            std::chrono::steady_clock::now() - last_told >= kPieceInterval)
        {
            TellPieces(batch, context);
            last_told = std::chrono::steady_clock::now();
        }
        if (arrived && finished != nullptr) finished(context, index);
    }
}

} // namespace

bool RyPayloadArchiveExtractToFiles(RyPayloadArchive *archive, RyPayloadFileItem *items,
                                    uint32_t count, RyPayloadFileCallback finished, void *context)
{
    return RyPayloadArchiveExtractToFilesOnThreads(archive, items, count, finished, context,
                                                   kMostSyncers);
}

namespace
{

bool Run(RyPayloadArchive *archive, RyPayloadFileItem *items, const RyPayloadEntry *const *entries,
         RyPayloadFileDetail *r_details, uint32_t count, RyPayloadFileCallback finished,
         RyPayloadPieceCallback pieces, void *context, uint32_t most_threads,
         std::atomic<bool> *x_stop)
{
    Batch batch;
    batch.entries = entries;
    batch.stop = x_stop;
    batch.pieces = pieces;
    batch.details = r_details;
    for (uint32_t index = 0; r_details != nullptr && index < count; index++)
        r_details[index] = {0, false};
    batch.items = items;
    batch.mask = HostGetUmask();
    std::vector<std::thread> syncers, decoders;
    try
    {
        batch.jobs.resize(count);
        batch.order.reserve(count);
        batch.finished.reserve(count);
        batch.written.reserve(kMostWaiting);
        syncers.reserve(kMostSyncers);
        decoders.reserve(kMostDecoders);
        if (pieces != nullptr)
        {
            batch.written_bytes.reset(new std::atomic<uint64_t>[count]());
            batch.told.assign(count, 0);
        }
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    Locate(archive, batch, count);
    auto found = uint32_t(batch.order.size());
    uint32_t decoders_wanted = std::min<uint32_t>(
        {kMostDecoders, std::max(1u, std::thread::hardware_concurrency()), found, most_threads});
    // The decoders count as at work until they are started, so that no syncer stops early;
    // the ones that could not be started are then taken off, while the others may already
    // have finished.
    batch.decoding = decoders_wanted;
    Start(syncers, std::min({kMostSyncers, most_threads, found}), [&] { Syncer(batch); });
    if (!syncers.empty()) Start(decoders, decoders_wanted, [&] { Decoder(batch); });
    bool decode_here = !syncers.empty() && decoders.empty();
    {
        std::lock_guard<std::mutex> guard(batch.lock);
        batch.decoding -= decoders_wanted - uint32_t(decoders.size());
        if (decode_here) batch.decoding = 1;
        batch.queued.notify_all();
    }
    // Without threads of its own, this thread does the work before it reports.
    if (syncers.empty()) Alone(batch);
    if (decode_here) Decoder(batch);
    Report(batch, count, finished, context);
    JoinAll(decoders);
    JoinAll(syncers);
    return true;
}

} // namespace

bool RyPayloadArchiveExtractToFilesOnThreads(RyPayloadArchive *archive, RyPayloadFileItem *items,
                                             uint32_t count, RyPayloadFileCallback finished,
                                             void *context, uint32_t most_threads)
{
    return Run(archive, items, nullptr, nullptr, count, finished, nullptr, context, most_threads,
               nullptr);
}

bool RyPayloadArchiveExtractToFilesUntilFailure(RyPayloadArchive *archive, RyPayloadFileItem *items,
                                                const RyPayloadEntry *const *entries,
                                                RyPayloadFileDetail *r_details, uint32_t count,
                                                RyPayloadFileCallback finished,
                                                RyPayloadPieceCallback pieces, void *context,
                                                std::atomic<bool> &x_stop)
{
    return Run(archive, items, entries, r_details, count, finished, pieces, context, kMostSyncers,
               &x_stop);
}
