// The patch applier. Lengths in the header are signed: a negative one, or blocks that would
// run past the patch, or a new size that the diff and extra blocks together cannot fill, refuse
// the patch before the new file is allocated. The blocks are read where they lie.
#include "installer/payload_patch.h"

#include <cstring>

#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned_block.h"
#include "installer/payload_archive.h"
#include "installer/payload_target_internal.h"

namespace
{

bool Refuse(void)
{
    return RyErrorThrowGeneric(RySTR("payload patch damaged"));
}

bool ReadInteger(RyPatchInput &x_input, int32_t &r_value)
{
    if (x_input.length - x_input.position < 4) return false;
    const uint8_t *at = x_input.bytes + x_input.position;
    r_value = int32_t(uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]);
    x_input.position += 4;
    return true;
}

bool WriteTarget(void *context, const void *bytes, uint32_t count)
{
    return RyPayloadTargetWrite(*static_cast<RyPayloadTarget *>(context), bytes, count);
}

struct Item
{
    void *bytes = nullptr;
    uint32_t size = 0;
    ~Item() { RyMemoryDeallocate(bytes); }
};

} // namespace

bool RyPayloadApplyPatch(RyPatchInput &x_patch, RyPatchInput &x_base, const RyPatchOutput &output)
{
    int32_t control_length, diff_length, extra_length, new_size;
    if (!ReadInteger(x_patch, control_length) || !ReadInteger(x_patch, diff_length) ||
        !ReadInteger(x_patch, extra_length) || !ReadInteger(x_patch, new_size))
        return Refuse();
    if (control_length < 0 || diff_length < 0 || extra_length < 0 || new_size < 0) return Refuse();
    uint64_t control_count = uint64_t(control_length) / 4;
    uint64_t diff = uint64_t(x_patch.position) + control_count * 4;
    uint64_t extra = diff + uint64_t(diff_length);
    if (uint64_t(new_size) > uint64_t(diff_length) + uint64_t(extra_length) ||
        extra + uint64_t(extra_length) > x_patch.length)
        return Refuse();
    RyOwnedBuffer<uint8_t> result;
    if (!RyMemoryAllocateUnits(new_size == 0 ? 1 : size_t(new_size), result.out())) return false;
    const uint8_t *base = x_base.bytes;
    int64_t base_length = x_base.length;
    const uint8_t *diff_block = x_patch.bytes + diff;
    const uint8_t *extra_block = x_patch.bytes + extra;
    int64_t old_position = 0;
    uint64_t new_position = 0, diff_position = 0, extra_position = 0, controls_left = control_count;
    while (new_position < uint64_t(new_size))
    {
        int32_t add, copy, seek;
        if (controls_left < 3) return Refuse();
        controls_left -= 3;
        if (!ReadInteger(x_patch, add) || !ReadInteger(x_patch, copy) ||
            !ReadInteger(x_patch, seek))
            return Refuse();
        if (add < 0 || copy < 0 || new_position + uint64_t(add) > uint64_t(new_size) ||
            diff_position + uint64_t(add) > uint64_t(diff_length))
            return Refuse();
        uint8_t *out = result + new_position;
        std::memcpy(out, diff_block + diff_position, size_t(add));
        for (int64_t k = 0; k < add; k++)
            if (old_position + k >= 0 && old_position + k < base_length)
                out[k] = uint8_t(out[k] + base[old_position + k]);
        new_position += uint64_t(add);
        diff_position += uint64_t(add);
        old_position += add;
        if (new_position + uint64_t(copy) > uint64_t(new_size) ||
            extra_position + uint64_t(copy) > uint64_t(extra_length))
            return Refuse();
        std::memcpy(result + new_position, extra_block + extra_position, size_t(copy));
        new_position += uint64_t(copy);
        extra_position += uint64_t(copy);
        old_position += seek;
    }
    return output.write(output.context, result, uint32_t(new_size));
}

bool RyPayloadArchivePatchToFile(RyPayloadArchive *archive, RyStringRef patch_item,
                                 RyStringRef base_item, const char *path)
{
    Item patch, base;
    if (!RyPayloadArchiveReadItem(archive, patch_item, patch.bytes, patch.size) ||
        !RyPayloadArchiveReadItem(archive, base_item, base.bytes, base.size))
        return false;
    RyPatchInput patch_input = {static_cast<const uint8_t *>(patch.bytes), patch.size, 0};
    RyPatchInput base_input = {static_cast<const uint8_t *>(base.bytes), base.size, 0};
    RyPayloadTarget target;
    if (!RyPayloadTargetBegin(path, target)) return false;
    if (!RyPayloadApplyPatch(patch_input, base_input, {WriteTarget, &target}))
    {
        RyPayloadTargetAbandon(target);
        return false;
    }
    return RyPayloadTargetCommit(target, nullptr);
}
