// Secure sockets against a local TLS server (python3's ssl module with a certificate made by
// openssl for the test), and the certificate-name matching that the peer check uses.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>

#include "exec/network/tls_names.h"
#include "exec/tests/runtime_values.h"
#include "objects/engine/notification_queue.h"
#include "objects/engine/open_tables.h"
#include "objects/network/network_settings.h"
#include "script/tests/exec_script_support.h"
#include "statements/tests/runtime/network_fixture.h"
#include "testing/temporary_folder.h"

namespace
{

TEST(TlsNames, CertificateNamesCoverHostsCaselesslyWithOneWholeLabelWildcard)
{
    const struct
    {
        const char *pattern;
        const char *host;
        bool matches;
    } rows[] = {
        {"example.test", "example.test", true},
        {"Example.TEST", "example.test", true},
        {"localhost", "LOCALHOST", true},
        {"*.example.test", "www.example.test", true},
        {"*.example.test", "WWW.Example.Test", true},
        {"*.example.test", "example.test", false},
        {"*.example.test", ".example.test", false},
        {"*.example.test", "a.b.example.test", false},
        // A star only as the whole left-most label, with two labels or more after it.
        {"w*.example.test", "www.example.test", false},
        {"w*w.example.test", "wxyzw.example.test", false},
        {"*.*.example.test", "a.b.example.test", false},
        {"a.*.test", "a.b.test", false},
        {"*.com", "bank.com", false},
        {"*.localhost", "a.localhost", false},
        {"*", "localhost", false},
        {"**", "", false},
        {"*.example..test", "a.example..test", false},
        {"*.example.test.", "a.example.test.", false},
        {"example.test", "example.test.", false},
        {"ex\xc3\xa9mple.test", "EX\xc3\x89MPLE.test", false},
        // A DNS entry never covers an address literal, even when it reads as one.
        {"127.0.0.1", "127.0.0.1", false},
        {"::1", "::1", false},
        {"*.0.0.1", "127.0.0.1", false},
        {"", "", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(RyTlsMatchHostName(row.pattern, row.host), row.matches)
            << row.pattern << " " << row.host;
}

TEST(TlsNames, AddressEntriesCoverOnlyTheSameAddressLiteral)
{
    using namespace std::string_literals;
    const std::string loopback4 = "\x7f\0\0\x01"s;
    const std::string loopback6 = "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x01"s;
    const struct
    {
        std::string entry;
        const char *host;
        bool matches;
    } rows[] = {
        {loopback4, "127.0.0.1", true},
        {loopback6, "::1", true},
        {loopback6, "0:0:0:0:0:0:0:1", true},
        {loopback4, "127.0.0.2", false},
        {loopback4, "::1", false},
        {loopback6, "127.0.0.1", false},
        {loopback4, "localhost", false},
        {loopback4, "127.1", false},
        {loopback6, "[::1]", false},
        {loopback6, "::1%lo", false},
        {"127.0.0.1"s, "127.0.0.1", false},
    };
    for (const auto &row : rows)
        EXPECT_EQ(RyTlsMatchIpAddress(row.entry, row.host), row.matches) << row.host;
}

TEST(TlsNames, ANameHoldingAZeroByteMatchesNothing)
{
    using namespace std::string_literals;
    const struct
    {
        std::string pattern;
        std::string host;
    } rows[] = {
        {"www.bank.test\0x"s, "www.bank.test"s},
        {"localhost"s, "localhost\0host"s},
        {"*.com\0.evil.org"s, "bank.com"s},
        {"*"s, "a\0b"s},
        {""s, "\0"s},
        {"www.bank.test"s, "www.bank.test\0www.bank.test\0x"s},
        // Not even the same bytes on both sides: the byte is refused, not merely compared.
        {"a\0b.test"s, "a\0b.test"s},
        {"*.b\0c.test"s, "a.b\0c.test"s},
    };
    for (const auto &row : rows)
        EXPECT_FALSE(RyTlsMatchHostName(row.pattern, row.host)) << row.pattern << " " << row.host;
    // A host holding one is no address literal either, though its part before the byte is.
    EXPECT_FALSE(RyTlsHostIsIpLiteral("127.0.0.1\0x"s));
    EXPECT_FALSE(RyTlsMatchIpAddress("\x7f\0\0\x01"s, "127.0.0.1\0x"s));
}

// What a streaming server sends before it breaks the stream: megabytes in records of every
// length up to the most, the last one cut short.
constexpr size_t kStreamBytes = (size_t(2) << 20) + 12288;

// A TLS echo server on the loopback interface: one connection, each line answered with
// "secure:" and the line.
class TlsServer
{
  public:
    // With hang_up the server closes each connection right after its handshake. The
    // certificate's alternative names are "DNS:" and the subject name unless given (an empty
    // text leaves them out). A "~" in a name stands for a zero byte, which no command line
    // carries, and a request takes no common name past 64 characters: such names are written
    // into the certificate after it is made, which is then signed again. It listens on
    // 127.0.0.1, or on ::1 when asked. In the mode "stream-junk" or "stream-cut" it answers the
    // first line with kStreamBytes bytes, then breaks the stream: with bytes that are no TLS
    // record (holding the connection a second), or with the start of a record and a hang-up; in
    // the mode "slow-echo" it waits a second before its handshake, then echoes. It serves the
    // given number of connections one after the other.
    TlsServer(const std::string &folder, const std::string &subject_name, bool hang_up = false,
              const char *alt_names = nullptr, bool ipv6 = false, const char *mode = nullptr,
              int connections = 1)
    {
        m_certificate = folder + "/cert.pem";
        m_server_name_file = folder + "/server-name";
        std::string key = folder + "/key.pem";
        std::string names = alt_names == nullptr ? "DNS:" + subject_name : alt_names;
        bool rewrite = (subject_name + names).find('~') != std::string::npos;
        bool long_subject = subject_name.size() > 64;
        std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" +
                           (long_subject ? "placeholder.invalid" : subject_name) +
                           (names.empty() ? "" : " -addext subjectAltName=" + names) + " -keyout " +
                           key + " -out " + m_certificate + " 2>/dev/null";
        m_ready = std::system(make.c_str()) == 0;
        if (m_ready && (rewrite || long_subject))
        {
            // Each value that equals a name given is replaced, "~" by a zero byte, and every
            // length around it follows. The alternative names sit in an octet string of DER,
            // which is read as such only when it holds a name, since other octet strings hold
            // bytes that need not read as DER.
            std::string der = folder + "/cert.der", patch = folder + "/patch.py";
            std::ofstream(patch)
                << "import sys\n"
                   "def rewrite(d, names):\n"
                   "    out, i = b'', 0\n"
                   "    while i < len(d):\n"
                   "        tag, n = d[i], d[i + 1]\n"
                   "        i += 2\n"
                   "        if n & 0x80:\n"
                   "            k = n & 0x7f\n"
                   "            n, i = int.from_bytes(d[i:i + k], 'big'), i + k\n"
                   "        if i + n > len(d): raise ValueError\n"
                   "        body, i = d[i:i + n], i + n\n"
                   "        if tag & 0x20: body = rewrite(body, names)\n"
                   "        elif body in names: body = names[body]\n"
                   "        elif tag == 4 and any(name in body for name in names):\n"
                   "            body = rewrite(body, names)\n"
                   "        n = len(body)\n"
                   "        k = (n.bit_length() + 7) // 8\n"
                   "        size = bytes([n]) if n < 128 else bytes([0x80 | k]) + n.to_bytes(k, "
                   "'big')\n"
                   "        out += bytes([tag]) + size + body\n"
                   "    return out\n"
                   "names = {}\n"
                   "for name in [sys.argv[2]] + [e.split(':', 1)[-1] for e in "
                   "sys.argv[3].split(',')]:\n"
                   "    if '~' in name: names[name.encode()] = name.replace('~', '\\0').encode()\n"
                   "if len(sys.argv[2]) > 64: names[b'placeholder.invalid'] = "
                   "sys.argv[2].encode()\n"
                   "data = rewrite(open(sys.argv[1], 'rb').read(), names)\n"
                   "open(sys.argv[1], 'wb').write(data)\n";
            std::string run = "openssl x509 -in " + m_certificate + " -outform DER -out " + der +
                              " && python3 " + patch + " " + der + " '" + subject_name + "' '" +
                              names + "' && openssl x509 -inform DER -in " + der + " -signkey " +
                              key + " -days 2 -out " + m_certificate + " 2>/dev/null";
            m_ready = std::system(run.c_str()) == 0;
        }
        std::string port_file = folder + "/port";
        std::string script = folder + "/server.py";
        std::ofstream(script)
            << "import socket, ssl, sys\n"
               "context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
               "context.load_cert_chain(sys.argv[1], sys.argv[2])\n"
               "open(sys.argv[5], 'w').write('none')\n"
               "def tell(connection, name, context):\n"
               "    open(sys.argv[5], 'w').write(name or 'none')\n"
               "context.sni_callback = tell\n"
               "ipv6 = sys.argv[6] == 'ipv6'\n"
               "listener = socket.socket(socket.AF_INET6 if ipv6 else socket.AF_INET)\n"
               "listener.bind(('::1' if ipv6 else '127.0.0.1', 0))\n"
               "listener.listen(1)\n"
               "open(sys.argv[3] + '.tmp', 'w').write(str(listener.getsockname()[1]))\n"
               "import os; os.rename(sys.argv[3] + '.tmp', sys.argv[3])\n"
               "listener.settimeout(10)\n"
               "for _ in range(int(sys.argv[8])):\n"
               "    try:\n"
               "        raw, _ = listener.accept()\n"
               "        if sys.argv[4] == 'slow-echo':\n"
               "            import time; time.sleep(1)\n"
               "        connection = context.wrap_socket(raw, server_side=True)\n"
               "        if sys.argv[4] == 'hang-up':\n"
               "            connection.close()\n"
               "            sys.exit(0)\n"
               "        if sys.argv[4].startswith('stream-'):\n"
               "            connection.recv(64)\n"
               "            count = int(sys.argv[7])\n"
               "            connection.sendall((bytes(range(97, 123)) * (count // 26 + "
               "1))[:count])\n"
               "            raw = socket.socket(fileno=os.dup(connection.fileno()))\n"
               "            if sys.argv[4] == 'stream-junk':\n"
               "                raw.sendall(b'junk' * 64)\n"
               "                import time; time.sleep(1)\n"
               "            else:\n"
               "                raw.sendall(b'\\x17\\x03\\x03\\x40\\x00' + bytes(100))\n"
               "            sys.exit(0)\n"
               "        stream = connection.makefile('rb')\n"
               "        for line in stream:\n"
               "            connection.sendall(b'secure:' + line)\n"
               "    except Exception:\n"
               "        pass\n";
        std::string form = mode != nullptr ? std::string(" ") + mode + " "
                           : hang_up       ? " hang-up "
                                           : " echo ";
        std::string run = "python3 " + script + " " + m_certificate + " " + key + " " + port_file +
                          form + m_server_name_file + (ipv6 ? " ipv6 " : " ipv4 ") +
                          std::to_string(kStreamBytes) + " " + std::to_string(connections) +
                          " & echo $! > " + folder + "/pid";
        m_ready = m_ready && std::system(run.c_str()) == 0;
        for (int i = 0; i < 200 && m_ready && m_port.empty(); i++)
        {
            std::ifstream(port_file) >> m_port;
            if (m_port.empty()) std::system("sleep 0.05");
        }
        std::ifstream(folder + "/pid") >> m_pid;
    }
    ~TlsServer()
    {
        if (!m_pid.empty()) std::system(("kill " + m_pid + " 2>/dev/null").c_str());
    }
    bool Ready() const { return m_ready && !m_port.empty(); }
    const std::string &Port() const { return m_port; }
    const std::string &Certificate() const { return m_certificate; }
    // The server name the client sent, "none" when it sent none.
    std::string ServerName() const
    {
        std::string name;
        std::ifstream(m_server_name_file) >> name;
        return name;
    }

  private:
    bool m_ready = false;
    std::string m_certificate;
    std::string m_server_name_file;
    std::string m_port;
    std::string m_pid;
};

class NetworkTls : public NetworkSockets
{
  protected:
    void TearDown() override
    {
        RySslCertificates.clear();
        NetworkSockets::TearDown();
    }
    // Opens the socket in the given form, sends a line and answers the reply or the result.
    std::string Exchange(const std::string &open, const std::string &name)
    {
        return Run(open + "\nput the result after gOut\nwrite \"hi\" & lf to socket \"" + name +
                   "\"\nput the result after gOut\nread from socket \"" + name +
                   "\" until lf\nput it & the result after gOut");
    }
    RyTemporaryFolder m_folder;
};

TEST_F(NetworkTls, ATrustedPeerAnswersOverTls)
{
    TlsServer server(m_folder.Path().string(), "localhost");
    ASSERT_TRUE(server.Ready());
    RySslCertificates = server.Certificate();
    std::string name = "localhost:" + server.Port();
    EXPECT_EQ(Exchange("open secure socket to \"" + name + "\"", name), "secure:hi\n");
}

TEST_F(NetworkTls, AnUntrustedPeerFailsUnlessVerificationIsOff)
{
    TlsServer server(m_folder.Path().string(), "localhost");
    ASSERT_TRUE(server.Ready());
    std::string name = "localhost:" + server.Port();
    // Not in the system's roots: the handshake fails and the reader hears why.
    std::string out = Exchange("open secure socket to \"" + name + "\"", name);
    EXPECT_NE(out.find("-Error with certificate at depth: 0"), std::string::npos) << out;
    EXPECT_NE(out.find("self-signed certificate"), std::string::npos) << out;
}

TEST_F(NetworkTls, VerificationOffAcceptsAnyCertificate)
{
    TlsServer server(m_folder.Path().string(), "elsewhere.test");
    ASSERT_TRUE(server.Ready());
    std::string name = "127.0.0.1:" + server.Port();
    EXPECT_EQ(Exchange("open secure socket to \"" + name + "\" without verification", name),
              "secure:hi\n");
}

TEST_F(NetworkTls, ATrustedCertificateForAnotherHostFailsThePeerCheck)
{
    TlsServer server(m_folder.Path().string(), "elsewhere.test");
    ASSERT_TRUE(server.Ready());
    RySslCertificates = server.Certificate();
    std::string name = "127.0.0.1:" + server.Port();
    std::string out = Exchange("open secure socket to \"" + name + "\"", name);
    EXPECT_NE(out.find("application verification failure"), std::string::npos) << out;
}

// The secure sockets share what the certificate list was loaded into, so each open is checked
// against the list as it is when it opens: a list changed between two opens decides the second,
// setting the list again reads its files again, and verification and the peer's name are decided
// for each socket whatever the one before it chose.
TEST_F(NetworkTls, EachSecureSocketIsCheckedUnderTheSettingsOfItsOwnOpen)
{
    std::string folder = m_folder.Path().string();
    TlsServer server(folder, "localhost", false, "DNS:localhost", false, nullptr, 8);
    ASSERT_TRUE(server.Ready());
    // Another authority, which the server's certificate does not come from.
    std::string other = folder + "/other.pem", trusted = folder + "/trusted.pem";
    ASSERT_EQ(std::system(("openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
                           " -keyout " +
                           folder + "/other.key -out " + other + " 2>/dev/null")
                              .c_str()),
              0);
    auto copy = [&](const std::string &from)
    { return std::system(("cp " + from + " " + trusted).c_str()) == 0; };
    ASSERT_TRUE(copy(server.Certificate()));
    const char *ok = "secure:hi\n";
    const char *wrong_name = "application verification failure";
    const char *untrusted = "-Error with certificate at depth: 0";
    const struct
    {
        // The list set directly, or (with reset) the file copied into the trusted list, which
        // the script then sets again.
        const std::string *list;
        const std::string *reset;
        const char *host;
        bool verify;
        const char *answer;
    } rows[] = {
        {&trusted, nullptr, "localhost", true, ok},
        {&trusted, nullptr, "127.0.0.1", false, ok},
        {&trusted, nullptr, "127.0.0.1", true, wrong_name},
        {&other, nullptr, "localhost", true, untrusted},
        {&other, nullptr, "127.0.0.1", false, ok},
        {&trusted, nullptr, "localhost", true, ok},
        {&trusted, &other, "localhost", true, untrusted},
        {&trusted, &server.Certificate(), "localhost", true, ok},
    };
    for (const auto &row : rows)
    {
        std::string setting;
        if (row.reset != nullptr)
        {
            ASSERT_TRUE(copy(*row.reset));
            setting = "set the sslcertificates to \"" + *row.list + "\"\n";
        }
        else
            RySslCertificates = *row.list;
        std::string name = std::string(row.host) + ":" + server.Port();
        std::string out = Exchange(setting + "put empty into gOut\nopen secure socket to \"" +
                                       name + "\"" + (row.verify ? "" : " without verification"),
                                   name);
        std::string where = std::string(row.host) + (row.verify ? "" : " unverified") + " under " +
                            *row.list + (row.reset != nullptr ? " set again" : "");
        if (row.answer == ok)
            EXPECT_EQ(out, ok) << where;
        else
            EXPECT_NE(out.find(row.answer), std::string::npos) << where << ": " << out;
        RyOpenTablesClose();
    }
}

TEST_F(NetworkTls, ThePeerCheckUsesTheCertificatesNamesByTheirKind)
{
    const char *refused = "application verification failure";
    const struct
    {
        const char *subject;
        const char *alt_names;
        const char *host;
        const char *failure;
        const char *server_name;
    } rows[] = {
        {"localhost", "DNS:localhost,IP:127.0.0.1,IP:::1", "localhost", nullptr, "localhost"},
        {"localhost", "DNS:localhost,IP:127.0.0.1,IP:::1", "LOCALHOST", nullptr, "LOCALHOST"},
        {"localhost", "DNS:localhost,IP:127.0.0.1,IP:::1", "127.0.0.1", nullptr, "none"},
        {"localhost", "DNS:localhost,IP:127.0.0.1,IP:::1", "[::1]", nullptr, "none"},
        {"localhost", "DNS:localhost,IP:127.0.0.1", "[::1]", refused, "none"},
        {"localhost", "", "localhost", nullptr, "localhost"},
        {"localhost", "DNS:other.test", "localhost", refused, "localhost"},
        {"127.0.0.1", "DNS:127.0.0.1", "127.0.0.1", refused, "none"},
        {"x", "IP:127.0.0.1", "localhost", refused, "localhost"},
        // Address entries are no DNS names: the common name still counts beside them.
        {"localhost", "IP:127.0.0.1", "localhost", nullptr, "localhost"},
        {"x", "DNS:*.com", "localhost", refused, "localhost"},
        {"x", "DNS:a*.localhost", "localhost", refused, "localhost"},
        {"x", "DNS:*.*.localhost", "localhost", refused, "localhost"},
        // A name holding a zero byte is read to its full length, so the byte is seen and the
        // name covers nothing, in the common name as in an alternative name.
        {"localhost~x", "", "localhost", refused, "localhost"},
        {"x", "DNS:localhost~x", "localhost", refused, "localhost"},
        {"x", "DNS:localhost~x,DNS:localhost", "localhost", nullptr, "localhost"},
    };
    int row_number = 0;
    for (const auto &row : rows)
    {
        std::string folder = m_folder.Path().string() + "/" + std::to_string(row_number++);
        ASSERT_EQ(std::system(("mkdir -p " + folder).c_str()), 0);
        bool ipv6 = row.host[0] == '[';
        if (ipv6 && !HasIPv6Loopback())
        {
            std::printf("skipped %s: this machine has no IPv6 loopback address\n", row.host);
            continue;
        }
        TlsServer server(folder, row.subject, false, row.alt_names, ipv6);
        ASSERT_TRUE(server.Ready()) << row.alt_names;
        RySslCertificates = server.Certificate();
        std::string name = std::string(row.host) + ":" + server.Port();
        std::string out =
            Exchange("put empty into gOut\nopen secure socket to \"" + name + "\"", name);
        if (row.failure == nullptr)
            EXPECT_EQ(out, "secure:hi\n") << row.alt_names << " " << row.host;
        else
            EXPECT_NE(out.find(row.failure), std::string::npos)
                << row.alt_names << " " << row.host << ": " << out;
        EXPECT_EQ(server.ServerName(), row.server_name) << row.alt_names << " " << row.host;
        RyOpenTablesClose();
    }
}

TEST_F(NetworkTls, SecuringAnOpenSocketRunsTlsFromTheNextWrite)
{
    TlsServer server(m_folder.Path().string(), "localhost");
    ASSERT_TRUE(server.Ready());
    RySslCertificates = server.Certificate();
    std::string name = "127.0.0.1:" + server.Port();
    EXPECT_EQ(Exchange("open socket to \"" + name + "\"\nsecure socket \"" + name +
                           "\" with verification for host \"localhost\"",
                       name),
              "secure:hi\n");
}

// A common name longer than a buffer would be cut, and its first part could then stand for a
// host it does not name: the whole name is what the host is checked against.
TEST_F(NetworkTls, ACommonNameIsCheckedWhole)
{
    std::string host = "h" + std::string(254, 'a');
    for (int i = 63; i < 255; i += 64)
        host[size_t(i)] = '.';
    const struct
    {
        std::string subject;
        const char *failure;
    } rows[] = {
        {host, nullptr},
        {host + ".evil.test", "application verification failure"},
    };
    int row_number = 0;
    for (const auto &row : rows)
    {
        std::string folder = m_folder.Path().string() + "/" + std::to_string(row_number++);
        ASSERT_EQ(std::system(("mkdir -p " + folder).c_str()), 0);
        TlsServer server(folder, row.subject, false, "");
        ASSERT_TRUE(server.Ready()) << row.subject;
        RySslCertificates = server.Certificate();
        std::string name = "127.0.0.1:" + server.Port();
        std::string out =
            Exchange("put empty into gOut\nopen socket to \"" + name + "\"\nsecure socket \"" +
                         name + "\" with verification for host \"" + host + "\"",
                     name);
        if (row.failure == nullptr)
            EXPECT_EQ(out, "secure:hi\n") << row.subject;
        else
            EXPECT_NE(out.find(row.failure), std::string::npos) << row.subject << ": " << out;
        RyOpenTablesClose();
    }
}

TEST_F(NetworkTls, WritingToAPeerThatHungUpFailsWithoutEndingTheEngine)
{
    TlsServer server(m_folder.Path().string(), "localhost", true);
    ASSERT_TRUE(server.Ready());
    std::string name = "127.0.0.1:" + server.Port();
    // The server hangs up at its own pace, which on a loaded machine can take seconds: the writes
    // go on until one fails, for at most ten seconds.
    std::string out = Run("open secure socket to \"" + name +
                          "\" without verification\nput \"x\" into tBlock\n"
                          "repeat 16\n  put tBlock after tBlock\nend repeat\n"
                          "repeat 500\n  write tBlock to socket \"" +
                          name +
                          "\"\n  if the result is not empty then exit repeat\n  wait 20 "
                          "milliseconds\nend repeat\nput the result after gOut");
    EXPECT_NE(out, "");
}

// A peer that is no TLS peer at all: junk in answer to the handshake, or a hang-up in the middle
// of it. The reader hears the library's text and nothing else is affected.
// Megabytes read at once or in small pieces, then a stream the peer breaks after its records:
// every byte before the break arrives, and the read that reaches the break fails with the
// library's text, the bytes too few for it kept back as any failed read keeps them.
TEST_F(NetworkTls, BytesBeforeABrokenStreamArriveAndTheReadAtTheBreakFails)
{
    std::string bytes(kStreamBytes, '\0');
    for (size_t i = 0; i < bytes.size(); i++)
        bytes[i] = char('a' + i % 26);
    const std::string count = std::to_string(kStreamBytes);
    const struct
    {
        const char *end;
        std::string reads; // leave the bytes read in tAll
        bool every_byte;
    } rows[] = {
        {"junk",
         "read from socket tName for " + count + "\nput it into tAll\nread from socket tName for 1",
         true},
        {"cut",
         "read from socket tName for " + count + "\nput it into tAll\nread from socket tName for 1",
         true},
        {"junk", "read from socket tName for " + count + " + 1\nput it into tAll", false},
        {"cut",
         "repeat\nread from socket tName for 4096\nput it after tAll\nif the result is not empty "
         "then exit repeat\nend repeat",
         true},
    };
    int row_number = 0;
    for (const auto &row : rows)
    {
        SCOPED_TRACE(std::string(row.end) + ": " + row.reads);
        std::string folder = m_folder.Path().string() + "/" + std::to_string(row_number++);
        ASSERT_EQ(std::system(("mkdir -p " + folder).c_str()), 0);
        TlsServer server(folder, "localhost", false, nullptr, false,
                         (std::string("stream-") + row.end).c_str());
        ASSERT_TRUE(server.Ready());
        std::string out = Run("put \"127.0.0.1:" + server.Port() +
                              "\" into tName\nput empty into tAll\nopen secure socket to tName "
                              "without verification\nwrite \"go\" & lf to socket tName\n" +
                              row.reads + "\nput the result & \"|\" & tAll into gOut");
        size_t bar = out.find('|');
        ASSERT_NE(bar, std::string::npos) << out;
        EXPECT_NE(out.substr(0, bar).find("SSL routines"), std::string::npos) << out.substr(0, bar);
        std::string read = out.substr(bar + 1);
        EXPECT_EQ(read.size(), row.every_byte ? bytes.size() : 0);
        EXPECT_TRUE(read == (row.every_byte ? bytes : std::string()));
        RyOpenTablesClose();
    }
}

// A write queued while the handshake waits a second for the peer goes on when the peer's bytes
// come, and the wait sleeps meanwhile: the socket's write readiness, which lasts, is not watched.
TEST_F(NetworkTls, AHandshakeWaitingForThePeerLeavesTheWaitAsleep)
{
    TlsServer server(m_folder.Path().string(), "localhost", false, nullptr, false, "slow-echo");
    ASSERT_TRUE(server.Ready());
    std::string name = "127.0.0.1:" + server.Port();
    std::clock_t start = std::clock();
    EXPECT_EQ(Exchange("open secure socket to \"" + name + "\" without verification", name),
              "secure:hi\n");
    double seconds = double(std::clock() - start) / CLOCKS_PER_SEC;
    EXPECT_LT(seconds, 0.5);
}

TEST_F(NetworkTls, APeerThatSendsJunkOrHangsUpMidHandshakeFailsTheRead)
{
    const char *replies[] = {"HTTP/1.0 400 Bad Request\r\n\r\n", "\x16\x03\x01\x00\x05\x02\x00",
                             ""};
    for (const char *reply : replies)
    {
        TestListener listener;
        std::thread peer = listener.Serve(reply, true);
        std::string name = listener.Name();
        std::string out = Run("put empty into gOut\nopen secure socket to \"" + name +
                              "\" without verification\nread from socket \"" + name +
                              "\" for 1\nput it & \"/\" & the result after gOut");
        peer.join();
        ASSERT_GE(out.size(), 2u) << reply;
        EXPECT_EQ(out[0], '/') << reply << ": " << out;
        EXPECT_NE(out.substr(1), "") << reply;
        EXPECT_NE(out.substr(1), "timeout") << reply;
        RyOpenTablesClose();
    }
    // The engine goes on: a good secure socket still works.
    TlsServer server(m_folder.Path().string(), "localhost");
    ASSERT_TRUE(server.Ready());
    std::string name = "127.0.0.1:" + server.Port();
    EXPECT_EQ(
        Exchange("put empty into gOut\nopen secure socket to \"" + name + "\" without verification",
                 name),
        "secure:hi\n");
}

} // namespace
