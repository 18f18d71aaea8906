/*
 * Numbers are cells holding either a 32-bit integer or a double, and the real flag says which half
 * of the union to read. Most creators go through Create, which allocates one cell a number; a run
 * instead cuts up to 1024 numbers from one block and counts who still needs that block. The
 * readers convert between the two forms, rounding and saturating where a value does not fit. The
 * shared constants hold numbers only between RyNumberInitialize and RyNumberFinalize.
 */
#include "foundation/values/number_internal.h"

#include <cmath>
#include <initializer_list>

#include "foundation/strings/format.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"

RyNumberRef kRyZero = nullptr;
RyNumberRef kRyOne = nullptr;
RyNumberRef kRyMinusOne = nullptr;

namespace
{

bool Create(bool real, int32_t integer, double value, RyNumberRef &r_number)
{
    RyValueRef cell;
    if (!RyValueAllocateNumber(cell)) return false;
    auto *number = static_cast<RyNumberRef>(cell);
    if (real)
    {
        number->flags |= kRyNumberFlagReal;
        number->real = value;
    }
    else
    {
        // The payload's other half stays clear, as a fresh cell's is.
        number->real = 0;
        number->integer = integer;
    }
    r_number = number;
    return true;
}

// Truncation that stays defined outside the 32-bit range: such values saturate.
int32_t TruncateToInteger(double value)
{
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return int32_t(value);
}

} // namespace

bool RyNumberCreateWithInteger(int32_t value, RyNumberRef &r_number)
{
    return Create(false, value, 0, r_number);
}

bool RyNumberCreateWithUnsignedInteger(uint32_t value, RyNumberRef &r_number)
{
    // Above INT32_MAX the value is kept as a real, so 3000000000 becomes 3000000000.0, which a
    // double holds exactly.
    if (value <= uint32_t(INT32_MAX)) return Create(false, int32_t(value), 0, r_number);
    return Create(true, 0, double(value), r_number);
}

bool RyNumberCreateWithReal(double value, RyNumberRef &r_number)
{
    return Create(true, 0, value, r_number);
}

namespace
{

// A number cut from a run, with the block that holds it.
struct RunCell
{
    // Must stay the first member, since RyNumberDestroyInRun takes the number's address for the
    // cell's.
    RyNumber number;
    RyNumberRunBlock *block;
};

// Enough cells that a block's allocation costs little beside them, few enough that a number
// kept after its neighbours have gone holds little memory.
constexpr uint32_t kRunCells = 1024;

} // namespace

// After ten numbers are cut, live is 11. Ending the run leaves 10, and the block is freed when the
// tenth number is destroyed.
struct RyNumberRunBlock
{
    // The cells cut from the block and not yet destroyed, and one for the run while it cuts.
    uint32_t live;
    RunCell cells[kRunCells];
};

namespace
{

void ReleaseBlock(RyNumberRunBlock *block)
{
    block->live -= 1;
    if (block->live == 0) RyMemoryDelete(block);
}

} // namespace

void RyNumberRunEnd(RyNumberRun &x_run)
{
    // Drops the run's own count, which frees the block at once if its numbers have already gone.
    // Clearing the run afterwards makes a second end harmless and lets the run be used again.
    if (x_run.block != nullptr) ReleaseBlock(x_run.block);
    x_run = RyNumberRun{};
}

bool RyNumberRunCreateWithReal(RyNumberRun &x_run, double value, RyNumberRef &r_number)
{
    if (x_run.block == nullptr || x_run.used == kRunCells)
    {
        void *memory;
        // The new block is obtained before the full one is let go, so a failed allocation leaves
        // the run as it was. The 1025th number is the first to come here with a block already
        // held.
        if (!RyMemoryAllocate(sizeof(RyNumberRunBlock), memory)) return false;
        RyNumberRunEnd(x_run);
        x_run.block = static_cast<RyNumberRunBlock *>(memory);
        x_run.block->live = 1;
    }
    RunCell &cell = x_run.block->cells[x_run.used++];
    x_run.block->live += 1;
    cell.block = x_run.block;
    RyNumberRef number = &cell.number;
    number->references = 1;
    number->flags =
        (kRyValueTypeCodeNumber << kRyValueTypeCodeShift) | kRyNumberFlagReal | kRyNumberFlagInRun;
    number->real = value;
    r_number = number;
    return true;
}

void RyNumberDestroyInRun(RyNumberRef number)
{
    ReleaseBlock(reinterpret_cast<RunCell *>(number)->block);
}

namespace
{

bool IsUnshared(RyNumberRef number)
{
    // A single reference is not enough for a uniqued number, which may not be changed in place
    // either.
    return number->references == 1 && (number->flags & kRyValueFlagUniqued) == 0;
}

} // namespace

bool RyNumberReplaceRealIfUnshared(RyNumberRef number, double value)
{
    if (!IsUnshared(number)) return false;
    number->flags |= kRyNumberFlagReal;
    number->real = value;
    return true;
}

bool RyNumberReplaceIntegerIfUnshared(RyNumberRef number, int32_t value)
{
    if (!IsUnshared(number)) return false;
    // Only the real flag is cleared. A number cut from a run keeps its in-run flag, without which
    // its block would not get its count back.
    number->flags &= ~kRyNumberFlagReal;
    number->real = 0;
    number->integer = value;
    return true;
}

bool RyNumberIsReal(RyNumberRef number)
{
    return (number->flags & kRyNumberFlagReal) != 0;
}

bool RyNumberIsInteger(RyNumberRef number)
{
    return !RyNumberIsReal(number);
}

int32_t RyNumberFetchAsInteger(RyNumberRef number)
{
    if (RyNumberIsInteger(number)) return number->integer;
    double value = number->real;
    // Halves round away from zero: 2.5 becomes 3.0 and -2.5 becomes -3.0 before the fraction is
    // cut off. NaN ends as 0.
    return TruncateToInteger(value < 0 ? value - 0.5 : value + 0.5);
}

uint32_t RyNumberFetchAsUnsignedInteger(RyNumberRef number)
{
    if (RyNumberIsInteger(number)) return number->integer < 0 ? 0 : uint32_t(number->integer);
    double value = number->real + 0.5;
    // Written as a negated test so that NaN, for which every ordered comparison is false, also
    // gives 0 and never reaches the cast.
    if (!(number->real >= 0)) return 0;
    return value >= 4294967295.0 ? UINT32_MAX : uint32_t(value);
}

double RyNumberFetchAsReal(RyNumberRef number)
{
    return RyNumberIsInteger(number) ? double(number->integer) : number->real;
}

bool RyNumberStrictFetchAsIndex(RyNumberRef number, int32_t &r_index)
{
    if (RyNumberIsInteger(number))
    {
        r_index = number->integer;
        return true;
    }
    double value = number->real;
    // The range test must come before the cast, which is undefined for values outside 32 bits, and
    // it turns NaN away too. Then 3.0 gives 3, while 3.5 truncates to 3, differs from it and is
    // refused with r_index untouched.
    if (!(value >= -2147483648.0 && value <= 2147483647.0)) return false;
    int32_t truncated = int32_t(value);
    if (double(truncated) != value) return false;
    r_index = truncated;
    return true;
}

int32_t RyNumberCompareTo(RyNumberRef left, RyNumberRef right)
{
    if (RyNumberIsInteger(left) && RyNumberIsInteger(right))
        return left->integer < right->integer ? -1 : left->integer > right->integer ? 1 : 0;
    // A mixed pair is compared as doubles, which loses nothing on the integer side because a
    // double holds every 32-bit integer exactly.
    double a = RyNumberFetchAsReal(left);
    double b = RyNumberFetchAsReal(right);
    return a < b ? -1 : a > b ? 1 : 0;
}

uint32_t RyNumberHashValue(RyNumberRef number)
{
    return RyNumberIsInteger(number) ? RyHashInteger(number->integer) : RyHashDouble(number->real);
}

bool RyNumberDescribe(RyNumberRef number, RyStringRef &r_description)
{
    if (RyNumberIsInteger(number)) return RyStringFormat(r_description, "%d", number->integer);
    return RyStringFormat(r_description, "%lf", number->real);
}

bool RyNumberInitialize(void)
{
    return RyNumberCreateWithInteger(0, kRyZero) && RyNumberCreateWithInteger(1, kRyOne) &&
           RyNumberCreateWithInteger(-1, kRyMinusOne);
}

void RyNumberFinalize(void)
{
    for (RyNumberRef *constant : {&kRyMinusOne, &kRyOne, &kRyZero})
    {
        RyValueRelease(*constant);
        *constant = nullptr;
    }
}
