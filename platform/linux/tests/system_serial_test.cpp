// Devices that are serial ports, tried on a pseudo-terminal pair: the control string sets the
// port to raw bytes at its speed, reads return at once with what has arrived, and a control
// string the port cannot take gives "SetCommState error".
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/system/facade.h"
#include "platform/host/host_serial.h"
#include "platform/linux/system_services_windows.h"
#include "script/result_variable.h"
#include "script/variable.h"

namespace
{

RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithCString(text.c_str(), string.out()));
    return string;
}

// Reads the script's result variable, where a failed open leaves its message. A result that is not
// a string counts as empty text.
std::string ResultText()
{
    RyValueRef value = RyTheResult->GetValueRef();
    if (RyValueGetTypeCode(value) != kRyValueTypeCodeString) return "";
    auto *string = RyValueAs<RyString>(value);
    std::string text;
    for (uint32_t i = 0; i < RyStringGetLength(string); i++)
        text += char(RyStringGetCharAtIndex(string, i));
    return text;
}

// Stands in for a serial line with a pseudo-terminal pair: the test holds the master side as the
// remote device, and the services open the other side by its path.
class SerialPort : public testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(RySystemServicesCreate());
        // O_NOCTTY keeps the terminal from becoming the controlling terminal of the test process.
        m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(m_master, 0);
        // The test's own reads of the other side never wait.
        ASSERT_EQ(fcntl(m_master, F_SETFL, O_NONBLOCK), 0);
        // Both this and unlockpt have to succeed before the other side can be opened.
        ASSERT_EQ(grantpt(m_master), 0);
        ASSERT_EQ(unlockpt(m_master), 0);
        // Copied into a string at once, since ptsname may return a static buffer.
        m_port = ptsname(m_master);
    }
    void TearDown() override
    {
        // The control string outlives the services' open calls, so it is put back to the default
        // for the next test.
        RyWindowsSetSerialControlString(nullptr);
        close(m_master);
    }
    // Opens the port a second time to look at it. Terminal settings belong to the device and not
    // to one descriptor, so this sees what OpenDevice set while the port is open.
    termios PortState()
    {
        int port = open(m_port.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios state = {};
        EXPECT_EQ(tcgetattr(port, &state), 0);
        close(port);
        return state;
    }
    // Reads until the count arrived or a second has passed.
    std::string ReadSome(RyIOHandle *port, size_t count)
    {
        std::string text;
        // 500 rounds with a sleep of 2000 microseconds after each empty read make the limit of
        // about one second.
        for (int spins = 0; spins < 500 && text.size() < count; spins++)
        {
            char buffer[64];
            size_t got = 0;
            (void)RyIOHandleReadUpTo(buffer, sizeof buffer, port, got);
            text.append(buffer, got);
            if (got == 0) usleep(2000);
        }
        return text;
    }

    int m_master = -1;
    std::string m_port;
};

TEST_F(SerialPort, TheDefaultControlStringMakesARawPort)
{
    RyIOHandle *port = RySystemServicesGet()->OpenDevice(Text(m_port), kRySystemOpenUpdate);
    ASSERT_NE(port, nullptr);
    termios state = PortState();
    EXPECT_EQ(cfgetospeed(&state), speed_t(B9600));
    EXPECT_EQ(state.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(state.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    // Without ICANON bytes arrive without waiting for a line end, and without ECHO the port does
    // not send back what it receives.
    EXPECT_EQ(state.c_lflag & (ICANON | ECHO), tcflag_t(0));
    // With VMIN and VTIME both zero, a read returns at once with whatever is there, even nothing.
    EXPECT_EQ(state.c_cc[VMIN], 0);
    EXPECT_EQ(state.c_cc[VTIME], 0);

    // Nothing has arrived: the read comes back at once, empty.
    char buffer[8];
    // Starts at 99 so that the zero below must have been written by the read.
    size_t got = 99;
    EXPECT_NE(RyIOHandleReadUpTo(buffer, sizeof buffer, port, got), kRyIOStatusError);
    EXPECT_EQ(got, 0u);
    // A terminal in its usual mode would turn the carriage return into a line feed and take byte 3
    // as the interrupt character. All five bytes arriving unchanged shows that the port is raw.
    ASSERT_EQ(write(m_master, "a\r\nb\x03", 5), 5);
    EXPECT_EQ(ReadSome(port, 5), std::string("a\r\nb\x03"));
    ASSERT_EQ(RyIOHandleWrite("xyz", 1, 3, port), kRyIOStatusNormal);
    std::string echoed;
    // The master side does not block, so an early read fails instead of waiting and the loop has
    // to try again.
    for (int spins = 0; spins < 500 && echoed.size() < 3; spins++)
    {
        char bytes[8];
        ssize_t count = read(m_master, bytes, sizeof bytes);
        if (count > 0)
            echoed.append(bytes, size_t(count));
        else
            usleep(2000);
    }
    EXPECT_EQ(echoed, "xyz");
    RyIOHandleClose(port);
}

TEST_F(SerialPort, TheControlStringSetsTheSpeed)
{
    // Mixes upper and lower case and adds a flow control word, all of which must be accepted along
    // with the speed.
    RyWindowsSetSerialControlString("BAUD=115200 parity=e data=7 stop=2 octs=on");
    RyIOHandle *port = RySystemServicesGet()->OpenDevice(Text(m_port), kRySystemOpenRead);
    ASSERT_NE(port, nullptr);
    // A pseudo-terminal keeps the speed but always carries eight bits without parity.
    termios state = PortState();
    EXPECT_EQ(cfgetispeed(&state), speed_t(B115200));
    EXPECT_EQ(cfgetospeed(&state), speed_t(B115200));
    RyIOHandleClose(port);
}

TEST_F(SerialPort, AControlStringThePortCannotTakeFails)
{
    // Not one of the standard speeds, so the open gives null and leaves its reason in the result.
    RyWindowsSetSerialControlString("baud=12345");
    EXPECT_EQ(RySystemServicesGet()->OpenDevice(Text(m_port), kRySystemOpenRead), nullptr);
    EXPECT_EQ(ResultText(), "SetCommState error");
}

TEST(SerialControl, Words)
{
    struct Row
    {
        const char *text;
        bool accepted;
        uint32_t baud;
        char parity;
        uint32_t data_bits;
        // Stop bits are counted in halves so that 1.5 fits an integer: "stop=1" gives 2 and
        // "stop=1.5" gives 3.
        uint32_t stop_halves;
    };
    // Words left out keep the defaults of 9600, N, 8 and one stop bit, so even an empty string is
    // accepted. Refused are values outside the known sets, a word without a value, an unknown word
    // and a number too large for 32 bits.
    const Row rows[] = {
        {"baud=9600 parity=N data=8 stop=1", true, 9600, 'N', 8, 2},
        {"  baud=300   parity=o data=5 stop=1.5 ", true, 300, 'O', 5, 3},
        {"xon=on rts=hs", true, 9600, 'N', 8, 2},
        {"", true, 9600, 'N', 8, 2},
        {"baud=9601", false, 0, 0, 0, 0},
        {"parity=X", false, 0, 0, 0, 0},
        {"data=9", false, 0, 0, 0, 0},
        {"stop=3", false, 0, 0, 0, 0},
        {"baud", false, 0, 0, 0, 0},
        {"speed=9600", false, 0, 0, 0, 0},
        {"baud=99999999999", false, 0, 0, 0, 0},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(row.text);
        // Made anew for each row, so no row can pass on values left by the one before.
        HostSerialSettings settings;
        ASSERT_EQ(HostSerialParseControl(row.text, settings), row.accepted);
        // The zeros in the refused rows are only fillers: nothing is expected of the settings
        // after a failure.
        if (!row.accepted) continue;
        EXPECT_EQ(settings.baud, row.baud);
        EXPECT_EQ(settings.parity, row.parity);
        EXPECT_EQ(settings.data_bits, row.data_bits);
        EXPECT_EQ(settings.stop_halves, row.stop_halves);
    }
}

} // namespace
