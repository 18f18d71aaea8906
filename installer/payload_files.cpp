// Extracting many items to files at once. The items are found and checked on the calling
// thread, which owns every engine value; worker threads then decode, write, digest and sync
// the files, largest first so that no long item is left to run alone at the end, and hand back
// the index of each finished item through a queue that the calling thread empties, calling
// back as items arrive. Syncing each file on its worker lets the disk work on one file while
// the others are still being decoded.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <libdeflate.h>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "exec/md5.h"
#include "foundation/values/error.h"
#include "installer/payload_archive_internal.h"
#include "installer/payload_target_internal.h"
#include "platform/host/host_modes.h"

namespace
{

// Enough to keep the disk and a few cores busy; more mostly adds contention for both.
constexpr uint32_t kMostWorkers = 6;

struct Job
{
    RyPayloadItemData item;
    bool has_mode;
    uint32_t mode;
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
};

struct Writer
{
    RyPayloadTarget target;
    RyMD5Context md5;
};

bool WriteAndDigest(void *x_writer, const void *bytes, uint32_t count, uint32_t, uint32_t)
{
    auto &writer = *static_cast<Writer *>(x_writer);
    if (!RyPayloadTargetPut(writer.target, bytes, count)) return false;
    RyMD5Append(writer.md5, bytes, count);
    return true;
}

RyPayloadFileOutcome Extract(const Job &job, const char *path, uint32_t mask,
                             libdeflate_decompressor *&x_decompressor, uint8_t r_md5[16])
{
    Writer writer;
    if (*path == '\0' || !RyPayloadTargetOpen(path, writer.target)) return kRyPayloadFileNotCreated;
    RyMD5Init(writer.md5);
    RyPayloadDecodeStatus status =
        RyPayloadDecodeItem(job.item, x_decompressor, WriteAndDigest, &writer);
    // A failed write has already removed the new file.
    if (status != kRyPayloadDecoded)
    {
        if (writer.target.file != nullptr) RyPayloadTargetAbandon(writer.target);
        return kRyPayloadFileFailed;
    }
    if (!RyPayloadTargetFinish(writer.target, job.has_mode ? &job.mode : nullptr, mask))
        return kRyPayloadFileFailed;
    RyMD5Finish(writer.md5, r_md5);
    return kRyPayloadFileWritten;
}

void Work(Batch &batch)
{
    libdeflate_decompressor *decompressor = nullptr;
    for (;;)
    {
        uint32_t at = batch.next.fetch_add(1, std::memory_order_relaxed);
        if (at >= batch.order.size()) break;
        uint32_t index = batch.order[at];
        RyPayloadFileItem &item = batch.items[index];
        item.outcome = Extract(batch.jobs[index], item.path, batch.mask, decompressor, item.md5);
        std::lock_guard<std::mutex> guard(batch.lock);
        batch.finished.push_back(index);
        batch.arrived.notify_one();
    }
    libdeflate_free_decompressor(decompressor);
}

// Finds every item on this thread; the ones that cannot be found or read are done at once.
void Locate(RyPayloadArchive *archive, Batch &batch, uint32_t count)
{
    for (uint32_t index = 0; index < count; index++)
    {
        RyPayloadFileItem &item = batch.items[index];
        Job &job = batch.jobs[index];
        item.size = 0;
        if (!RyPayloadLocateItem(archive, item.name, job.item))
        {
            RyErrorReset();
            item.outcome = kRyPayloadFileFailed;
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
                  uint32_t size_a = batch.jobs[a].item.entry->compressed_size;
                  uint32_t size_b = batch.jobs[b].item.entry->compressed_size;
                  return size_a != size_b ? size_a > size_b : a < b;
              });
}

// Calls back for every item as it finishes, until all have.
void Report(Batch &batch, uint32_t count, RyPayloadFileCallback finished, void *context)
{
    while (batch.reported < count)
    {
        uint32_t index;
        {
            std::unique_lock<std::mutex> guard(batch.lock);
            batch.arrived.wait(guard, [&] { return batch.finished.size() > batch.reported; });
            index = batch.finished[batch.reported++];
        }
        if (finished != nullptr) finished(context, index);
    }
}

} // namespace

bool RyPayloadArchiveExtractToFiles(RyPayloadArchive *archive, RyPayloadFileItem *items,
                                    uint32_t count, RyPayloadFileCallback finished, void *context)
{
    Batch batch;
    batch.items = items;
    batch.mask = HostGetUmask();
    std::vector<std::thread> workers;
    try
    {
        batch.jobs.resize(count);
        batch.order.reserve(count);
        batch.finished.reserve(count);
        workers.reserve(kMostWorkers);
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    Locate(archive, batch, count);
    uint32_t wanted =
        std::min<uint32_t>({kMostWorkers, std::max(1u, std::thread::hardware_concurrency()),
                            uint32_t(batch.order.size())});
    for (uint32_t k = 0; k < wanted; k++)
    {
        try
        {
            workers.emplace_back(Work, std::ref(batch));
        }
        catch (...)
        {
            // Fewer workers than asked for; with none at all this thread does the work.
            break;
        }
    }
    if (workers.empty()) Work(batch);
    Report(batch, count, finished, context);
    for (std::thread &worker : workers)
        worker.join();
    return true;
}
