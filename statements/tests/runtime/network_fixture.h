// What the socket tests share: a listening descriptor of the test's own on the loopback of
// either family, and a fixture that runs a test handler with lookups coming back through the
// notification queue, as in a running engine.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "exec/tests/runtime_values.h"
#include "objects/engine/notification_queue.h"
#include "objects/engine/open_tables.h"
#include "objects/network/socket.h"
#include "script/result_variable.h"
#include "script/tests/exec_script_support.h"

// Whether the machine has an IPv6 loopback address to bind.
inline bool HasIPv6Loopback()
{
    int descriptor = socket(AF_INET6, SOCK_STREAM, 0);
    if (descriptor < 0) return false;
    sockaddr_in6 address{};
    address.sin6_family = AF_INET6;
    address.sin6_addr = in6addr_loopback;
    bool bound = bind(descriptor, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    close(descriptor);
    return bound;
}

// A listening descriptor of the test on a port the system chooses, on 127.0.0.1 or ::1.
class TestListener
{
  public:
    explicit TestListener(bool ipv6 = false) : m_ipv6(ipv6)
    {
        sockaddr_storage storage{};
        socklen_t length;
        if (ipv6)
        {
            auto &address = reinterpret_cast<sockaddr_in6 &>(storage);
            address.sin6_family = AF_INET6;
            address.sin6_addr = in6addr_loopback;
            length = sizeof address;
        }
        else
        {
            auto &address = reinterpret_cast<sockaddr_in &>(storage);
            address.sin_family = AF_INET;
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof address;
        }
        m_descriptor = socket(storage.ss_family, SOCK_STREAM, 0);
        auto *address = reinterpret_cast<sockaddr *>(&storage);
        EXPECT_EQ(bind(m_descriptor, address, length), 0);
        EXPECT_EQ(listen(m_descriptor, 4), 0);
        EXPECT_EQ(getsockname(m_descriptor, address, &length), 0);
        m_port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6 &>(storage).sin6_port
                            : reinterpret_cast<sockaddr_in &>(storage).sin_port);
    }
    ~TestListener() { close(m_descriptor); }
    TestListener(const TestListener &) = delete;
    TestListener &operator=(const TestListener &) = delete;

    std::string Name() const { return (m_ipv6 ? "[::1]:" : "127.0.0.1:") + std::to_string(m_port); }
    uint16_t Port() const { return m_port; }
    // Accepts one connection on a thread, writes the bytes and closes it.
    std::thread Serve(std::string bytes, bool read_first)
    {
        return std::thread(
            [this, bytes, read_first]()
            {
                int connection = accept(m_descriptor, nullptr, nullptr);
                if (connection < 0) return;
                char scratch[64];
                if (read_first) (void)read(connection, scratch, sizeof scratch);
                (void)write(connection, bytes.data(), bytes.size());
                close(connection);
            });
    }
    int Accept() { return accept(m_descriptor, nullptr, nullptr); }

  private:
    bool m_ipv6;
    int m_descriptor = -1;
    uint16_t m_port = 0;
};

// The engine's own server: it keeps the listener's name in gListener and each connection's name
// in gNames, and answers every line with "echo:" and the line.
inline const char kEchoServer[] = R"(
on newConn pSocket, pListener
  global gListener, gNames
  put pListener into gListener
  put pSocket & "," after gNames
  read from socket pSocket until lf with message "gotLine"
end newConn
on gotLine pSocket, pData
  write "echo:" & pData to socket pSocket
  read from socket pSocket until lf with message "gotLine"
end gotLine
)";

class NetworkSockets : public ScriptRunTest
{
  protected:
    void SetUp() override
    {
        ScriptRunTest::SetUp();
        // Lookups come back through the queue, as in a running engine.
        if (RyNotificationQueueGetWakeEvent() == nullptr)
        {
            ASSERT_TRUE(RyNotificationQueueInitialize());
        }
        RySocketTimeoutInterval = 5;
    }
    void TearDown() override
    {
        RyOpenTablesClose();
        RySocketTimeoutInterval = 10;
        ScriptRunTest::TearDown();
    }
    // Runs the body as the handler "test", which knows the global gOut, beside the handlers, and
    // answers gOut.
    std::string Run(const std::string &body, const std::string &handlers = "")
    {
        std::string script = "on test\nglobal gOut\n" + body + "\nend test\n" + handlers;
        if (!Compile(script.c_str()).empty()) return "(parse error)";
        (void)Send("test");
        return Global("gOut");
    }
    static std::string Result()
    {
        RyExecContext context;
        return ElementTextOf(context, RyTheResult->GetValueRef());
    }
};
