// The capsule reader over any bytes as its final input. Two ways to one answer: the same bytes
// fed whole, and fed in two incremental pieces before the final one, must succeed or fail
// alike and show the same sections (type, length, digest and an MD5 of the data read).
#include <cstring>
#include <string>
#include <vector>

#include "exec/security/md5.h"
#include "foundation/fuzz/fuzz_support.h"
#include "installer/capsule_reader.h"

namespace
{

// Checks that the way input is split does not change what the capsule reader answers. Each run
// goes through Read, which feeds a new reader and lets the ReadEvery callback record the sections
// in a vector; the entry point then compares the two runs' results and records.
constexpr size_t kLargestInput = 1 << 16;
constexpr size_t kMostSections = 256;

// Both digests are held as strings of 16 raw bytes, so that == compares them whole.
struct Section
{
    uint32_t type;
    uint32_t length;
    std::string digest;
    std::string data_digest;
};

bool ReadEvery(void *context, const uint8_t digest[16], uint32_t type, uint32_t length,
               RyCapsuleStream *stream)
{
    auto *sections = static_cast<std::vector<Section> *>(context);
    // Refusing here makes the whole run fail, which bounds the work for an input full of tiny
    // sections. Both runs meet the same limit.
    if (sections->size() >= kMostSections) return false;
    RyMD5Context md5;
    RyMD5Init(md5);
    uint8_t piece[4096];
    uint32_t left = length;
    while (left > 0)
    {
        uint32_t count = left < sizeof piece ? left : uint32_t(sizeof piece);
        if (!RyCapsuleStreamRead(stream, piece, count)) return false;
        RyMD5Append(md5, piece, int32_t(count));
        left -= count;
    }
    RY_FUZZ_CHECK(RyCapsuleStreamTell(stream) == length);
    uint8_t data_digest[16];
    RyMD5Finish(md5, data_digest);
    sections->push_back({type, length, std::string(reinterpret_cast<const char *>(digest), 16),
                         std::string(reinterpret_cast<char *>(data_digest), 16)});
    return true;
}

// The split must not exceed the size. At 0 the incremental step is left out and all the data goes
// in as final; otherwise the final step runs only if the first succeeded. The reader is destroyed
// on either outcome.
bool Read(const uint8_t *data, size_t size, size_t split, std::vector<Section> &r_sections)
{
    RyCapsuleReader *reader;
    RY_FUZZ_CHECK(RyCapsuleReaderCreate(ReadEvery, &r_sections, reader));
    bool ok = true;
    if (split > 0)
        ok = RyCapsuleReaderAddBytes(reader, data, uint32_t(split), false) &&
             RyCapsuleReaderProcess(reader);
    ok = ok && RyCapsuleReaderAddBytes(reader, data + split, uint32_t(size - split), true) &&
         RyCapsuleReaderProcess(reader);
    RyCapsuleReaderDestroy(reader);
    RyFuzzDropError();
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    RyFuzzStartFoundation();
    if (size > kLargestInput) return 0;
    std::vector<Section> whole, pieces;
    bool whole_ok = Read(data, size, 0, whole);
    // A third of the size, rounded down to a multiple of 4: 100 bytes split at 32. Below 12 bytes
    // the split is 0 and both runs are the same.
    bool pieces_ok = Read(data, size, (size / 3) & ~size_t(3), pieces);
    RY_FUZZ_CHECK(whole_ok == pieces_ok);
    // A failed run may have recorded only some sections, so the lists are compared only after
    // success.
    if (whole_ok)
    {
        RY_FUZZ_CHECK(whole.size() == pieces.size());
        for (size_t i = 0; i < whole.size(); i++)
        {
            RY_FUZZ_CHECK(whole[i].type == pieces[i].type);
            RY_FUZZ_CHECK(whole[i].length == pieces[i].length);
            RY_FUZZ_CHECK(whole[i].digest == pieces[i].digest);
            RY_FUZZ_CHECK(whole[i].data_digest == pieces[i].data_digest);
        }
    }
    return 0;
}
