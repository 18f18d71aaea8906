// The system printer's settings data: the writer makes the seeds the fuzz target starts from,
// and the reader refuses damaged data.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/linux/printer_settings.h"

namespace
{

// Reads one corpus seed whole, in binary mode so that no byte is translated. A file that cannot be
// opened gives an empty string, so the damaged-data loop asserts that each seed has bytes before
// it expects a refusal.
std::string Seed(const char *name)
{
    std::ifstream file(std::string(RY_SOURCE_DIR) +
                           "/platform/linux/fuzz/corpus/printer_settings/" + name,
                       std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

bool Read(const std::string &bytes, RyPrinterSettings &r_settings)
{
    return RyPrinterSettingsRead(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size(),
                                 r_settings);
}

TEST(PrinterSettings, TheWriterMakesTheSeeds)
{
    RyPrinterSettings settings{
        "Office", {{"copies", "2"}, {"sides", "two-sided-long-edge"}, {"collate", "true"}}, {}};
    std::string bytes;
    ASSERT_TRUE(RyPrinterSettingsWrite(settings, bytes));
    EXPECT_EQ(bytes, Seed("queue-and-options"));
    RyPrinterSettings read;
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(read.name, "Office");
    EXPECT_EQ(read.options, settings.options);

    std::string device;
    // The block starts with a zero byte and runs through the control characters up to 39, so it
    // comes back equal only if the writer and the reader go by length and not by a terminator.
    for (int i = 0; i < 40; i++)
        device += char(i);
    ASSERT_TRUE(RyPrinterSettingsWrite({"Laser Printer", {}, device}, bytes));
    EXPECT_EQ(bytes, Seed("kept-device-block"));
    ASSERT_TRUE(Read(bytes, read));
    EXPECT_EQ(read.device, device);
}

TEST(PrinterSettings, DamagedDataIsRefused)
{
    for (const char *name : {"refuse-option-without-name", "refuse-no-name",
                             "refuse-name-with-line-break", "refuse-changed-byte"})
    {
        RyPrinterSettings read;
        std::string bytes = Seed(name);
        ASSERT_FALSE(bytes.empty()) << name;
        EXPECT_FALSE(Read(bytes, read)) << name;
    }
    RyPrinterSettings read;
    EXPECT_FALSE(Read("", read));
    // Only the first 20 bytes are passed on, so data cut short has to be refused just like data
    // changed in place.
    EXPECT_FALSE(Read(Seed("queue-only").substr(0, 20), read));
}

} // namespace
