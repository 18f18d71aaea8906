// URLs end to end: the engine carries no HTTP client, so a URL library written in script
// (testing/data/url_library.script) answers "getURL" over the engine's sockets. The peer is
// python3's HTTP server on 127.0.0.1 or ::1, plain or under TLS with a certificate of a test
// authority made here.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "objects/network/network_settings.h"
#include "statements/tests/runtime/network_fixture.h"
#include "testing/temporary_folder.h"

namespace
{

// The script URL library the benchmarks fetch with too.
std::string UrlLibrary()
{
    // A file that does not open gives an empty string here rather than an error, so the scripts
    // would then run without the library's handlers.
    std::ifstream file(RY_SOURCE_DIR "/testing/data/url_library.script");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A certificate authority of the test's own and a server certificate it signed for localhost,
// 127.0.0.1 and ::1; an HTTP server over a folder holding f.bin, listening on a free port.
class HttpServer
{
  public:
    // Reports no failure itself: a step that goes wrong leaves m_ready false or a string empty,
    // and the caller has to ask Ready() before using the server.
    HttpServer(const std::string &folder, bool ipv6, bool secure)
    {
        // The steps are joined by && because later ones read what earlier ones wrote, and the
        // first failure skips the rest. The alternative names are put in the signing request, and
        // -copy_extensions copy carries them into the certificate; without it server.pem would
        // name no address.
        std::string make =
            "cd " + folder +
            " && head -c 300000 /dev/urandom > f.bin"
            " && openssl dgst -sha1 -binary f.bin | base64 > f.sha1"
            " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=Test-Authority"
            " -keyout ca.key -out ca.pem 2>/dev/null"
            " && openssl req -new -newkey rsa:2048 -nodes -subj /CN=localhost"
            " -addext subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1"
            " -keyout server.key -out server.csr 2>/dev/null"
            " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
            " -days 2 -copy_extensions copy -out server.pem 2>/dev/null";
        m_ready = std::system(make.c_str()) == 0;
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before python3 starts. The script binds port 0, which lets the system pick a
        // free port, and renames port.tmp to port so that a reader never finds a half-written
        // number.
        std::ofstream(folder + "/server.py")
            << "import http.server, os, socket, ssl, sys\n"
               "ipv6, secure = sys.argv[1] == 'ipv6', sys.argv[2] == 'secure'\n"
               "class Server(http.server.ThreadingHTTPServer):\n"
               "    address_family = socket.AF_INET6 if ipv6 else socket.AF_INET\n"
               "class Handler(http.server.SimpleHTTPRequestHandler):\n"
               "    protocol_version = 'HTTP/1.1'\n"
               "    def log_message(self, *arguments):\n"
               "        pass\n"
               "os.chdir(sys.argv[3])\n"
               "server = Server(('::1' if ipv6 else '127.0.0.1', 0), Handler)\n"
               "if secure:\n"
               "    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)\n"
               "    context.load_cert_chain('server.pem', 'server.key')\n"
               "    server.socket = context.wrap_socket(server.socket, server_side=True)\n"
               "open('port.tmp', 'w').write(str(server.server_address[1]))\n"
               "os.rename('port.tmp', 'port')\n"
               "server.timeout = 20\n"
               "server.serve_forever()\n";
        // The server runs in the background and the shell returns after echo, so a zero status
        // does not show that python3 came up; only the port file does. The pid file is already
        // written by then.
        std::string run = "python3 " + folder + "/server.py " + (ipv6 ? "ipv6 " : "ipv4 ") +
                          (secure ? "secure " : "plain ") + folder + " & echo $! > " + folder +
                          "/pid";
        m_ready = m_ready && std::system(run.c_str()) == 0;
        // Polls for at most 200 sleeps of 0.05 seconds, about ten seconds, since the server writes
        // its port only after binding. While the file is missing the read leaves m_port empty.
        for (int i = 0; i < 200 && m_ready && m_port.empty(); i++)
        {
            std::ifstream(folder + "/port") >> m_port;
            if (m_port.empty()) (void)std::system("sleep 0.05");
        }
        std::ifstream(folder + "/pid") >> m_pid;
        std::ifstream(folder + "/f.sha1") >> m_digest;
        m_authority = folder + "/ca.pem";
    }
    // Also runs when a failed assertion leaves the test early, so the background process does not
    // outlive its row.
    ~HttpServer()
    {
        if (!m_pid.empty()) (void)std::system(("kill " + m_pid + " 2>/dev/null").c_str());
    }
    // A copy would hold the same process id and kill the server when either object went away.
    HttpServer(const HttpServer &) = delete;
    HttpServer &operator=(const HttpServer &) = delete;

    bool Ready() const { return m_ready && !m_port.empty() && !m_digest.empty(); }
    const std::string &Port() const { return m_port; }
    // The base64 text of f.bin's SHA-1 digest.
    const std::string &Digest() const { return m_digest; }
    const std::string &Authority() const { return m_authority; }

  private:
    bool m_ready = false;
    std::string m_port;
    std::string m_pid;
    std::string m_digest;
    std::string m_authority;
};

class NetworkUrls : public NetworkSockets
{
  protected:
    void TearDown() override
    {
        // The setting is global and would otherwise still name this test's authority in later
        // tests, even after an early return.
        RySslCertificates.clear();
        NetworkSockets::TearDown();
    }
    RyTemporaryFolder m_folder;
};

TEST_F(NetworkUrls, AScriptUrlLibraryFetchesOverEveryTransport)
{
    const struct
    {
        const char *scheme;
        const char *host;
    } rows[] = {
        {"http", "127.0.0.1"},
        {"http", "[::1]"},
        {"https", "localhost"},
        {"https", "[::1]"},
    };
    // Counts only the rows that run. Each gets its own folder, as a port file left by an earlier
    // server would be read as the new one's.
    int row_number = 0;
    for (const auto &row : rows)
    {
        // Brackets mark an IPv6 address in a URL, so localhost is served on 127.0.0.1.
        bool ipv6 = row.host[0] == '[';
        if (ipv6 && !HasIPv6Loopback())
        {
            std::printf("skipped %s: this machine has no IPv6 loopback address\n", row.host);
            continue;
        }
        std::string folder = m_folder.Path().string() + "/" + std::to_string(row_number++);
        ASSERT_EQ(std::system(("mkdir -p " + folder).c_str()), 0);
        bool secure = std::string(row.scheme) == "https";
        HttpServer server(folder, ipv6, secure);
        ASSERT_TRUE(server.Ready()) << row.scheme << " " << row.host;
        RySslCertificates = server.Authority();
        std::string base = std::string(row.scheme) + "://" + row.host + ":" + server.Port();
        // gOut is global and is emptied first because each row appends to it. With digest D, the
        // first fetch adds "D//", its result being empty, and the missing file adds "/http error
        // 404", its data being empty.
        std::string out = Run("global gOut\nput empty into gOut\nput url \"" + base +
                                  "/f.bin\" into tData\n"
                                  "put base64Encode(sha1Digest(tData)) & \"/\" & the result & "
                                  "\"/\" after gOut\nput url \"" +
                                  base +
                                  "/missing\" into tData\nput tData & \"/\" & the result "
                                  "after gOut",
                              UrlLibrary());
        // base64Encode breaks its text into lines of 72: a digest's 28 characters fit one.
        EXPECT_EQ(out, server.Digest() + "//" + "/http error 404") << row.scheme << " " << row.host;
        // Closes the engine's sockets while this row's server still runs, so no connection carries
        // over to the next row.
        RyOpenTablesClose();
    }
}

} // namespace
