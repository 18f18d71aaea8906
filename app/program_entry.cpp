// The program entry's captures and its fiber sizing, apart from main() so that tests reach them.
#include "app/program_entry.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/strings/utf16.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/value.h"
#include "objects/engine/startup.h"
#include "objects/object/object.h"
#include "platform/host/host_fiber.h"
#include "platform/interface/wait_state.h"

namespace
{

constexpr uint32_t kMinimumStackSize = 65536;
constexpr uint32_t kStackStep = 1024 * 1024;
// What a handler's stack check keeps free below the recursion limit.
constexpr uint32_t kRecursionHeadroom = 65536;
constexpr char kElevatedSwitch[] = "-elevated-slave";

// The length of the valid sequence at the bytes, or 0.
uint32_t SequenceLength(const uint8_t *bytes, uint32_t left, uint32_t &r_codepoint)
{
    uint8_t lead = bytes[0];
    // Bytes 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms,
    // and 0xF5 upwards would pass U+10FFFF, so none of them can lead.
    uint32_t length = lead < 0x80                   ? 1
                      : lead >= 0xC2 && lead < 0xE0 ? 2
                      : lead >= 0xE0 && lead < 0xF0 ? 3
                      : lead >= 0xF0 && lead < 0xF5 ? 4
                                                    : 0;
    // Checked before the loop below, so that a sequence cut short by the end of the input is never
    // read past it.
    if (length == 0 || length > left) return 0;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for two, three or four bytes. E2
    // 82 AC starts as 2, becomes 0x82, then 0x20AC.
    uint32_t codepoint = length == 1 ? lead : lead & (0x7F >> length);
    for (uint32_t i = 1; i < length; i++)
    {
        if ((bytes[i] & 0xC0) != 0x80) return 0;
        codepoint = codepoint << 6 | (bytes[i] & 0x3F);
    }
    // The smallest code point each length may carry, indexed by length. E0 80 80 decodes to 0,
    // below 0x800, and is refused as overlong.
    static const uint32_t kShortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codepoint < kShortest[length] || codepoint > 0x10FFFF || RyUtf16IsSurrogate(codepoint))
        return 0;
    r_codepoint = codepoint;
    return length;
}

bool NeedsQuotes(const char *argument)
{
    return *argument == 0 || std::strpbrk(argument, " \t") != nullptr;
}

} // namespace

bool RyEntryDecodeBytes(const char *bytes, uint32_t length, RyStringRef &r_string)
{
    std::u16string units;
    try
    {
        auto *input = reinterpret_cast<const uint8_t *>(bytes);
        for (uint32_t i = 0; i < length;)
        {
            uint32_t codepoint = 0;
            uint32_t taken = SequenceLength(input + i, length - i, codepoint);
            // Only one byte is given up, and reading resumes at the next: E2 82 41 gives U+FFFD
            // twice, then "A".
            if (taken == 0)
            {
                units += char16_t(0xFFFD);
                i++;
                continue;
            }
            i += taken;
            if (RyUtf16NeedsPair(codepoint))
            {
                units += RyUtf16HighSurrogateOf(codepoint);
                units += RyUtf16LowSurrogateOf(codepoint);
            }
            else
                units += char16_t(codepoint);
        }
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    return RyStringCreateWithChars(units.data(), uint32_t(units.size()), r_string);
}

// Arguments -u, my file and an empty one give: -u "my file" "". On success the caller owns the
// text and releases it with std::free; on failure r_tail is left as it was.
bool RyEntryBuildTail(int argc, const char *const *argv, char *&r_tail)
{
    std::string tail;
    try
    {
        for (int i = 1; i < argc; i++)
        {
            if (i > 1) tail += ' ';
            bool quoted = NeedsQuotes(argv[i]);
            if (quoted) tail += '"';
            tail += argv[i];
            if (quoted) tail += '"';
        }
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
    char *copy = static_cast<char *>(std::malloc(tail.size() + 1));
    if (copy == nullptr) return false;
    std::memcpy(copy, tail.c_str(), tail.size() + 1);
    r_tail = copy;
    return true;
}

bool RyEntryIsElevatedSlave(const char *tail)
{
    // sizeof counts the terminating null, so the prefix is 15 characters and the whole tail must
    // be 23. What the last eight are is not looked at.
    size_t prefix = sizeof kElevatedSwitch - 1;
    return std::strlen(tail) == prefix + 8 && std::strncmp(tail, kElevatedSwitch, prefix) == 0;
}

bool RyEntryCaptureArguments(int argc, const char *const *argv, const char *module_path,
                             const char *const *environment, RyEntryArguments &r_arguments)
{
    // Everything is gathered here and handed over only at the end, so a failure leaves the
    // caller's record untouched.
    RyEntryArguments made;
    auto fail = [&made]
    {
        RyEntryReleaseArguments(made);
        return false;
    };
    char *tail = nullptr;
    if (!RyEntryBuildTail(argc, argv, tail)) return RyErrorThrowOutOfMemory();
    // Replacing single bytes before decoding is sound, since in UTF-8 a backslash byte is never
    // part of a longer sequence.
    for (char *slash = tail; (slash = std::strchr(slash, '\\')) != nullptr;)
        *slash = '/';
    bool decoded = RyEntryDecodeBytes(tail, uint32_t(std::strlen(tail)), made.tail);
    std::free(tail);
    if (!decoded) return fail();
    // Even an empty argument vector yields one entry, because the first comes from module_path.
    int32_t count = argc < 1 ? 1 : argc;
    size_t allocated = 0;
    if (!RyMemoryNewArrayWithCount(uint32_t(count), sizeof(RyStringRef),
                                   reinterpret_cast<void *&>(made.argv), allocated))
        return fail();
    made.argc = count;
    for (int32_t i = 0; i < count; i++)
    {
        // The executable's path is taken as it is; only the arguments after it have their
        // backslashes turned.
        std::string text = i == 0 ? module_path : argv[i];
        if (i != 0)
            for (char &c : text)
                if (c == '\\') c = '/';
        if (!RyEntryDecodeBytes(text.data(), uint32_t(text.size()), made.argv[i])) return fail();
    }
    uint32_t entries = 0;
    while (environment != nullptr && environment[entries] != nullptr)
        entries++;
    // The extra entry is the terminator. It is never written here, so the code counts on new
    // arrays starting out null, as does the release of a half-filled one.
    if (!RyMemoryNewArrayWithCount(entries + 1, sizeof(RyStringRef),
                                   reinterpret_cast<void *&>(made.envp), allocated))
        return fail();
    for (uint32_t i = 0; i < entries; i++)
        if (!RyEntryDecodeBytes(environment[i], uint32_t(std::strlen(environment[i])),
                                made.envp[i]))
            return fail();
    // A plain copy of the pointers: the references now belong to the caller, who gives them back
    // through RyEntryReleaseArguments.
    r_arguments = made;
    return true;
}

void RyEntryReleaseArguments(RyEntryArguments &x_arguments)
{
    for (int32_t i = 0; x_arguments.argv != nullptr && i < x_arguments.argc; i++)
        if (x_arguments.argv[i] != nullptr) RyValueRelease(x_arguments.argv[i]);
    // Entries are filled in order, so the first null also ends a list whose capture stopped
    // midway.
    for (uint32_t i = 0; x_arguments.envp != nullptr && x_arguments.envp[i] != nullptr; i++)
        RyValueRelease(x_arguments.envp[i]);
    RyMemoryDeleteArray(x_arguments.argv);
    RyMemoryDeleteArray(x_arguments.envp);
    if (x_arguments.tail != nullptr) RyValueRelease(x_arguments.tail);
    x_arguments = RyEntryArguments();
}

bool RyEntryCreateMainLoopFiber(void (*procedure)(void *), void *argument, HostFiber *&r_fiber)
{
    if (RyRequestedStackSize < kMinimumStackSize) RyRequestedStackSize = kMinimumStackSize;
    HostFiber *fiber;
    while (!HostFiberCreate(RyRequestedStackSize, procedure, argument, fiber))
    {
        if (RyRequestedStackSize < kStackStep) return false;
        // The request itself is lowered, not a copy: a 3 MiB request tries 3, 2, 1 and 0 MiB. Were
        // it kept, it would differ from the effective size and MainLoopFiber would leave after
        // every iteration.
        RyRequestedStackSize -= kStackStep;
    }
    RyEffectiveStackSize = RyRequestedStackSize;
    // A reserve of 0 is the default stack, which is what the limit must fit in then.
    size_t reserve = RyEffectiveStackSize != 0 ? RyEffectiveStackSize : HostFiberGetReserve(fiber);
    // A reserve of 8 MiB leaves room for 8323072 bytes; one of 64 KiB or less gives 0 instead of
    // wrapping round.
    uint32_t room = reserve > kRecursionHeadroom ? uint32_t(reserve - kRecursionHeadroom) : 0;
    // The limit is only ever lowered here; a larger stack later does not raise it again.
    if (RyRecursionLimit > room) RyRecursionLimit = room;
    r_fiber = fiber;
    return true;
}

namespace
{

void MainLoopFiber(void *main_fiber)
{
    // The test comes after each iteration, so an iteration always completes.
    while (RyQuitFlag == 0)
    {
        RyMainLoopIteration();
        if (RyEffectiveStackSize != RyRequestedStackSize) break;
    }
    // Control goes back by a switch, to just after the one in RyEntryRunMainLoop that started this
    // fiber.
    HostFiberSwitchTo(static_cast<HostFiber *>(main_fiber));
}

} // namespace

bool RyEntryRunMainLoop(HostFiber *main_fiber)
{
    // If start-up has already set the quit flag, no fiber is made and the result is still true.
    while (RyQuitFlag == 0)
    {
        HostFiber *fiber;
        if (!RyEntryCreateMainLoopFiber(MainLoopFiber, main_fiber, fiber)) return false;
        HostFiberSwitchTo(fiber);
        // The fiber is deleted only once control has left it, as its stack is in use until then.
        HostFiberDelete(fiber);
    }
    return true;
}
