// Sockets and URLs on the loopback interface, each row beside its baseline in the same run:
// - 256 MiB sent by python3 and read by a script loop of `read from socket s for 65536`, beside
//   python3's recv_into loop on the same sender; the engine writing 256 MiB beside python3's
//   sendall to the same receiver; and reads of 4 KiB over 16 and 160 MiB, for their growth;
// - fetches of a 1 KiB file (a new connection each) and of a 64 MiB one from an asyncio server,
//   over http and https, by the script URL library (testing/data/url_library.script), beside
//   Python's http.client and curl (one process, "Connection: close");
// - a wait with 100 and with 1,000 idle sockets open, beside a bare poll over the same
//   descriptors; and a wait in which every one of 100 or 1,000 sockets has a byte to read, beside
//   a bare poll that reads each ready descriptor.
// Every peer is a python3 process started here; each process times its own loop, and the rows
// report that time, so start-up costs are in no row.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/values/name.h"
#include "objects/engine/globals.h"
#include "objects/engine/notification_queue.h"
#include "objects/engine/open_tables.h"
#include "objects/network/network_settings.h"
#include "objects/network/socket.h"
#include "objects/object/object.h"
#include "objects/system/wait_channels.h"
#include "script/diagnostic_list.h"
#include "statements/statements_install.h"
#include "testing/bench_main.h"

namespace
{

const char kPeer[] = R"(import asyncio, os, socket, ssl, sys, time
mode = sys.argv[1]
def listener():
    server = socket.socket()
    server.bind(('127.0.0.1', 0))
    server.listen(1100)
    print(server.getsockname()[1], os.getpid(), flush=True)
    return server
if mode == 'send':
    connection, _ = listener().accept()
    block = bytes(65536)
    for _ in range(int(sys.argv[2]) // 65536):
        connection.sendall(block)
    connection.close()
elif mode == 'sink':
    connection, _ = listener().accept()
    buffer = bytearray(65536)
    while connection.recv_into(buffer):
        pass
elif mode == 'recv':
    connection = socket.create_connection(('127.0.0.1', int(sys.argv[2])))
    buffer = bytearray(65536)
    start = time.perf_counter()
    while connection.recv_into(buffer):
        pass
    print(time.perf_counter() - start, flush=True)
elif mode == 'sendall':
    connection = socket.create_connection(('127.0.0.1', int(sys.argv[2])))
    block = bytes(65536)
    start = time.perf_counter()
    for _ in range(int(sys.argv[3]) // 65536):
        connection.sendall(block)
    connection.close()
    print(time.perf_counter() - start, flush=True)
elif mode == 'http':
    files = {'/small': bytes(1024), '/large': bytes(64 << 20)}
    context = None
    if sys.argv[2] == 'https':
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[3], sys.argv[4])
    async def answer(reader, writer):
        try:
            head = await reader.readuntil(b'\r\n\r\n')
            body = files.get(head.split(b' ')[1].decode())
            if body is None:
                writer.write(b'HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n')
            else:
                writer.write(b'HTTP/1.1 200 OK\r\nContent-Length: %d\r\n'
                             b'Connection: close\r\n\r\n' % len(body))
                writer.write(body)
            await writer.drain()
        except Exception:
            pass
        writer.close()
    async def serve():
        server = await asyncio.start_server(answer, '127.0.0.1', 0, ssl=context, backlog=1100)
        print(server.sockets[0].getsockname()[1], os.getpid(), flush=True)
        await server.serve_forever()
    asyncio.run(serve())
elif mode == 'client':
    import http.client
    port, path, count = int(sys.argv[3]), sys.argv[4], int(sys.argv[5])
    context = ssl.create_default_context(cafile=sys.argv[6]) if sys.argv[2] == 'https' else None
    start = time.perf_counter()
    for _ in range(count):
        if context is None:
            connection = http.client.HTTPConnection('127.0.0.1', port)
        else:
            connection = http.client.HTTPSConnection('localhost', port, context=context)
        connection.request('GET', path, headers={'Connection': 'close'})
        connection.getresponse().read()
        connection.close()
    print(time.perf_counter() - start, flush=True)
)";

const char kScript[] = R"(
on readAll pPeer, pSize
  open socket to pPeer
  repeat
    read from socket pPeer for pSize
    if the result is not empty then exit repeat
  end repeat
  close socket pPeer
end readAll
on writeAll pPeer, pCount
  put numToByte(0) into tBlock
  repeat 16
    put tBlock after tBlock
  end repeat
  open socket to pPeer
  repeat pCount
    write tBlock to socket pPeer
  end repeat
  close socket pPeer
end writeAll
on holdIdle pPeer, pCount
  repeat with i = 1 to pCount
    open socket to pPeer & "|" & i
  end repeat
end holdIdle
on fetch pUrl, pCount
  repeat pCount
    put url pUrl into tData
    if the result is not empty then throw the result
  end repeat
end fetch
)";

std::string s_folder;

std::string FilePath(const char *name)
{
    return s_folder + "/" + name;
}

// A python3 peer in one of the script's modes: its first line is "port pid" for a listener, or
// the seconds its own loop took for a client.
class Peer
{
  public:
    explicit Peer(const std::string &arguments)
    {
        m_pipe = popen(("exec python3 " + FilePath("peer.py") + " " + arguments).c_str(), "r");
        RyBenchRequire(m_pipe != nullptr);
        char line[128] = "";
        RyBenchRequire(std::fgets(line, sizeof line, m_pipe) != nullptr);
        m_line = line;
    }
    ~Peer()
    {
        if (m_pid != 0) (void)std::system(("kill " + std::to_string(m_pid)).c_str());
        pclose(m_pipe);
    }
    Peer(const Peer &) = delete;
    Peer &operator=(const Peer &) = delete;

    // A listener's port, killed with the peer when it serves for ever.
    std::string Port(bool kill_at_end = false)
    {
        unsigned port = 0, pid = 0;
        RyBenchRequire(std::sscanf(m_line.c_str(), "%u %u", &port, &pid) == 2);
        if (kill_at_end) m_pid = pid;
        return std::to_string(port);
    }
    double Seconds() const { return std::stod(m_line); }

  private:
    FILE *m_pipe = nullptr;
    std::string m_line;
    unsigned m_pid = 0;
};

struct Program
{
    RyObject owner;
    RyObject object;
    Program()
    {
        if (RyNotificationQueueGetWakeEvent() == nullptr)
            RyBenchRequire(RyNotificationQueueInitialize());
        object.SetOwner(&owner);
        std::ifstream library(RY_SOURCE_DIR "/testing/data/url_library.script");
        std::string script = kScript + std::string(std::istreambuf_iterator<char>(library),
                                                   std::istreambuf_iterator<char>());
        RyStringRef text;
        RyBenchRequire(RyStringCreateWithCString(script.c_str(), text));
        object.SetScript(text);
        RyValueRelease(text);
        RyBenchRequire(object.ParseScript());
    }
    // Sends the handler with text arguments and answers the seconds it took.
    double Run(const char *handler, std::initializer_list<std::string> arguments)
    {
        RyParameter parameters[3];
        uint32_t count = 0;
        for (const std::string &argument : arguments)
        {
            RyStringRef text;
            RyBenchRequire(RyStringCreateWithCString(argument.c_str(), text));
            RyBenchRequire(parameters[count].SetValue(RyValueOf(text)));
            RyValueRelease(text);
            if (count != 0) parameters[count - 1].SetNext(&parameters[count]);
            count++;
        }
        RyNameRef name;
        RyBenchRequire(RyNameCreateWithNativeChars(handler, uint32_t(std::strlen(handler)), name));
        auto start = std::chrono::steady_clock::now();
        RyExecStatus status = object.Message(name, parameters);
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        for (uint32_t i = 0; i < count; i++)
            parameters[i].SetNext(nullptr);
        RyValueRelease(name);
        RyBenchRequire(status == kRyExecStatusNormal);
        return elapsed.count();
    }
};

std::unique_ptr<Program> s_program;

Program &Engine()
{
    if (s_program == nullptr) s_program = std::make_unique<Program>();
    return *s_program;
}

std::string Bytes(const benchmark::State &state)
{
    return std::to_string(state.range(0) << 20);
}

void EngineRead(benchmark::State &state)
{
    for (auto _ : state)
    {
        Peer sender("send " + Bytes(state));
        state.SetIterationTime(Engine().Run(
            "readAll", {"127.0.0.1:" + sender.Port(), std::to_string(state.range(1))}));
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

void PythonRead(benchmark::State &state)
{
    for (auto _ : state)
    {
        Peer sender("send " + Bytes(state));
        Peer receiver("recv " + sender.Port());
        state.SetIterationTime(receiver.Seconds());
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

void EngineWrite(benchmark::State &state)
{
    for (auto _ : state)
    {
        Peer sink("sink");
        state.SetIterationTime(Engine().Run(
            "writeAll", {"127.0.0.1:" + sink.Port(), std::to_string(state.range(0) * 16)}));
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

void PythonWrite(benchmark::State &state)
{
    for (auto _ : state)
    {
        Peer sink("sink");
        Peer sender("sendall " + sink.Port() + " " + Bytes(state));
        state.SetIterationTime(sender.Seconds());
    }
    state.SetBytesProcessed(state.iterations() * (state.range(0) << 20));
}

// One poll of the engine's wait, not sleeping, with the readiness handlers of what it found;
// whether anything was ready. (A script's wait of no time dispatches messages without polling.)
bool EnginePoll()
{
    bool extra_ready = false;
    return RyWaitPoll(0, -1, extra_ready);
}

// The given number of engine sockets open to a listener of the bench's own, whose ends of the
// connections the bench holds, connected before any row is timed.
class HeldSockets
{
  public:
    explicit HeldSockets(int64_t count)
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto *generic = reinterpret_cast<sockaddr *>(&address);
        RyBenchRequire(m_listener >= 0 && bind(m_listener, generic, length) == 0 &&
                       listen(m_listener, 1100) == 0 &&
                       getsockname(m_listener, generic, &length) == 0);
        std::string peer = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        (void)Engine().Run("holdIdle", {peer, std::to_string(count)});
        for (int wait = 0; wait < 1000 && !Connected(); wait++)
            (void)EnginePoll();
        RyBenchRequire(Connected());
        for (int64_t i = 0; i < count; i++)
        {
            m_ends.push_back(accept(m_listener, nullptr, nullptr));
            RyBenchRequire(m_ends.back() >= 0);
        }
        RyBenchRequire(int64_t(RyOpenSocketCount) == count);
        for (uint32_t i = 0; i < RyOpenSocketCount; i++)
            m_engine_descriptors.push_back(RyOpenSockets[i]->descriptor);
    }
    ~HeldSockets()
    {
        RyOpenTablesClose();
        for (int end : m_ends)
            close(end);
        close(m_listener);
    }
    HeldSockets(const HeldSockets &) = delete;
    HeldSockets &operator=(const HeldSockets &) = delete;

    // A byte from the bench's end of every connection, there to read when this answers.
    void SendEach() const
    {
        for (int end : m_ends)
            RyBenchRequire(write(end, "x", 1) == 1);
    }
    // One poll, as the wait makes it, over the engine's descriptors, reading each ready one;
    // answers how many were ready.
    uint32_t BarePoll() const
    {
        std::vector<pollfd> entries;
        for (int descriptor : m_engine_descriptors)
            entries.push_back({descriptor, POLLIN, 0});
        int ready = poll(entries.data(), entries.size(), 0);
        RyBenchRequire(ready >= 0);
        char byte;
        for (const pollfd &entry : entries)
            if ((entry.revents & POLLIN) != 0) RyBenchRequire(read(entry.fd, &byte, 1) == 1);
        return uint32_t(ready);
    }

  private:
    static bool Connected()
    {
        for (uint32_t i = 0; i < RyOpenSocketCount; i++)
            if (!RyOpenSockets[i]->no_deadline) return false;
        return true;
    }

    int m_listener = -1;
    std::vector<int> m_ends;
    std::vector<int> m_engine_descriptors;
};

double Since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// 200 of the engine's polls, as every wait makes them, with the given number of idle sockets.
void EngineWaitWithIdleSockets(benchmark::State &state)
{
    HeldSockets sockets(state.range(0));
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; i++)
            RyBenchRequire(!EnginePoll());
        state.SetIterationTime(Since(start));
    }
}

// 200 bare polls over the same idle descriptors.
void BarePollWithIdleSockets(benchmark::State &state)
{
    HeldSockets sockets(state.range(0));
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; i++)
            RyBenchRequire(sockets.BarePoll() == 0);
        state.SetIterationTime(Since(start));
    }
}

// One poll of the engine's wait in which every socket has a byte to read.
void EngineWaitWithReadySockets(benchmark::State &state)
{
    HeldSockets sockets(state.range(0));
    for (auto _ : state)
    {
        sockets.SendEach();
        auto start = std::chrono::steady_clock::now();
        RyBenchRequire(EnginePoll());
        state.SetIterationTime(Since(start));
    }
    // Every byte was taken into its socket's buffer in the wait that found it.
    for (uint32_t i = 0; i < RyOpenSocketCount; i++)
        RyBenchRequire(RyOpenSockets[i]->buffer.size() == size_t(state.iterations()));
}

// One bare poll over the same descriptors, each with a byte to read, reading each.
void BarePollWithReadySockets(benchmark::State &state)
{
    HeldSockets sockets(state.range(0));
    for (auto _ : state)
    {
        sockets.SendEach();
        auto start = std::chrono::steady_clock::now();
        RyBenchRequire(int64_t(sockets.BarePoll()) == state.range(0));
        state.SetIterationTime(Since(start));
    }
}

// Rows of fetches: range(0) is 0 for http and 1 for https, range(1) 0 for 1,000 fetches of the
// small file and 1 for 10 of the large one.
struct Fetches
{
    std::string scheme;
    const char *path;
    int count;
    explicit Fetches(const benchmark::State &state)
        : scheme(state.range(0) == 0 ? "http" : "https"),
          path(state.range(1) == 0 ? "/small" : "/large"), count(state.range(1) == 0 ? 1000 : 10)
    {
    }
    Peer Server() const
    {
        return Peer("http " + scheme + " " + FilePath("server.pem") + " " + FilePath("server.key"));
    }
    void Count(benchmark::State &state) const
    {
        state.SetItemsProcessed(state.iterations() * count);
        state.SetLabel(scheme + path);
    }
};

void EngineFetch(benchmark::State &state)
{
    Fetches fetches(state);
    Peer server = fetches.Server();
    std::string host = fetches.scheme == "http" ? "127.0.0.1" : "localhost";
    std::string url = fetches.scheme + "://" + host + ":" + server.Port(true) + fetches.path;
    RySslCertificates = FilePath("server.pem");
    for (auto _ : state)
        state.SetIterationTime(Engine().Run("fetch", {url, std::to_string(fetches.count)}));
    RySslCertificates.clear();
    fetches.Count(state);
}

void PythonFetch(benchmark::State &state)
{
    Fetches fetches(state);
    Peer server = fetches.Server();
    std::string port = server.Port(true);
    for (auto _ : state)
    {
        Peer client("client " + fetches.scheme + " " + port + " " + fetches.path + " " +
                    std::to_string(fetches.count) + " " + FilePath("server.pem"));
        state.SetIterationTime(client.Seconds());
    }
    fetches.Count(state);
}

void CurlFetch(benchmark::State &state)
{
    Fetches fetches(state);
    Peer server = fetches.Server();
    std::string host = fetches.scheme == "http" ? "127.0.0.1" : "localhost";
    std::string url = fetches.scheme + "://" + host + ":" + server.Port(true) + fetches.path;
    std::string command = "curl -s -H 'Connection: close' --cacert " + FilePath("server.pem");
    for (int i = 0; i < fetches.count; i++)
        command += " -o /dev/null " + url;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        RyBenchRequire(std::system(command.c_str()) == 0);
        std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
    }
    fetches.Count(state);
}

void Setup()
{
    char pattern[] = "/tmp/ry_network_bench_XXXXXX";
    RyBenchRequire(mkdtemp(pattern) != nullptr);
    s_folder = pattern;
    std::ofstream(FilePath("peer.py")) << kPeer;
    std::string make = "cd " + s_folder +
                       " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=localhost"
                       " -addext subjectAltName=DNS:localhost,IP:127.0.0.1"
                       " -keyout server.key -out server.pem 2>/dev/null";
    RyBenchRequire(std::system(make.c_str()) == 0);
}

BENCHMARK(EngineRead)->Args({256, 65536})->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PythonRead)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EngineRead)
    ->Args({16, 4096})
    ->Args({160, 4096})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EngineWrite)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(PythonWrite)->Arg(256)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(EngineWaitWithIdleSockets)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BarePollWithIdleSockets)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EngineWaitWithReadySockets)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BarePollWithReadySockets)
    ->Arg(100)
    ->Arg(1000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFetch)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(PythonFetch)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CurlFetch)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            RyBenchRequire(RyEngineGlobalsInitialize());
            RyStatementsInstall();
            Setup();
        },
        []
        {
            RyOpenTablesClose();
            s_program.reset();
            RyEngineGlobalsFinalize();
            delete RyParseErrors;
            delete RyExecErrors;
            RyParseErrors = RyExecErrors = nullptr;
            (void)std::system(("rm -rf " + s_folder).c_str());
        });
}
