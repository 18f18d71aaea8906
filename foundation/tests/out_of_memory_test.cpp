// Running short of memory inside the C++ library: when a standard container cannot grow, the
// exported function that needed it answers false with the out-of-memory error instead of
// letting the exception out. The program's own allocator refuses while a test asks it to.
#include <cstdlib>
#include <new>

#include "foundation/strings/format.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/error.h"
#include "test_support.h"

namespace
{

bool s_refusing = false;

void *Allocate(std::size_t size)
{
    return s_refusing ? nullptr : std::malloc(size == 0 ? 1 : size);
}

// Refuses every allocation through operator new for the life of the scope.
class Refusing
{
  public:
    Refusing() { s_refusing = true; }
    ~Refusing() { s_refusing = false; }
};

// The message of the pending error, which is then dropped.
std::u16string CaughtMessage()
{
    RyErrorRef error = nullptr;
    if (!RyErrorCatch(error)) return u"<none>";
    std::u16string message = TextOf(RyErrorGetMessage(error));
    RyValueRelease(error);
    return message;
}

} // namespace

// Every form of new and delete is replaced together, so that no block made by one allocator is
// freed by another.
void *operator new(std::size_t size)
{
    if (void *block = Allocate(size)) return block;
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    return operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    return Allocate(size);
}

void *operator new[](std::size_t size, const std::nothrow_t &) noexcept
{
    return Allocate(size);
}

void operator delete(void *block) noexcept
{
    std::free(block);
}

void operator delete[](void *block) noexcept
{
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete[](void *block, std::size_t) noexcept
{
    std::free(block);
}

void operator delete(void *block, const std::nothrow_t &) noexcept
{
    std::free(block);
}

void operator delete[](void *block, const std::nothrow_t &) noexcept
{
    std::free(block);
}

TEST(OutOfMemory, ANewLiteralThatCannotBeRecordedIsAnError)
{
    RyStringRef literal;
    {
        Refusing refusing;
        literal = RySTR("a literal no other test asks for");
    }
    EXPECT_EQ(literal, nullptr);
    EXPECT_EQ(CaughtMessage(), u"out of memory");
    EXPECT_NE(RySTR("a literal no other test asks for"), nullptr);
}

TEST(OutOfMemory, ALossyNativeFormThatCannotBeKeptIsAnError)
{
    // The string is shared, so its lossy native form is kept aside rather than installed.
    RyOwned<RyString> string = MakeString(u"\u4E00\u4E01");
    RyOwned<RyString> other_holder(RyValueRetain(string.get()));
    bool made;
    {
        Refusing refusing;
        made = RyStringMakeNative(string);
    }
    EXPECT_FALSE(made);
    EXPECT_EQ(CaughtMessage(), u"out of memory");
    EXPECT_EQ(TextOf(string), u"\u4E00\u4E01");
    EXPECT_TRUE(RyStringMakeNative(string));
}

TEST(OutOfMemory, ADirectiveTooLongToHoldIsAnError)
{
    // Flags beyond what a short string holds in place need a block of their own.
    const char *format = "%00000000000000000000000000000000005d";
    RyOwned<RyString> string;
    bool formatted;
    {
        Refusing refusing;
        formatted = RyStringFormat(string.out(), format, 7);
    }
    EXPECT_FALSE(formatted);
    EXPECT_EQ(CaughtMessage(), u"out of memory");
    ASSERT_TRUE(RyStringFormat(string.out(), format, 7));
    EXPECT_EQ(TextOf(string), u"00007");
}
