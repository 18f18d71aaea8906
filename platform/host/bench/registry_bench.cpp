// 10,000 pairs of setting and querying a registry value against Python's sqlite3 module running
// the same statements on the same kind of file (write-ahead log, normal syncing, one transaction
// per change, the key found level by level), timed inside one child python3 process.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "platform/host/host_registry.h"

namespace
{

using Clock = std::chrono::steady_clock;
// Pairs in one batch. The Python script receives the same number as its second argument, so both
// sides do equal work.
constexpr int kPairs = 10000;

void Require(bool succeeded)
{
    if (succeeded) return;
    std::fputs("a benchmark step failed\n", stderr);
    std::abort();
}

// The database gets a folder of its own because a write-ahead log lives in extra files beside it;
// removing the folder clears them all. mkdtemp completes the pattern in place.
std::string ScratchFolder()
{
    char pattern[] = "/tmp/ry_registry_bench_XXXXXX";
    Require(mkdtemp(pattern) != nullptr);
    return pattern;
}

void HostSetAndQuery(benchmark::State &state)
{
    std::string folder = ScratchFolder();
    HostRegistry *registry = HostRegistryOpen((folder + "/registry.db").c_str());
    Require(registry != nullptr);
    // Three levels once the escapes are read: HKEY_CURRENT_USER, Software and Bench. The script
    // splits the same path.
    const char *key = "HKEY_CURRENT_USER\\Software\\Bench";
    for (auto _ : state)
    {
        // The clock starts after the registry is open and stops before it is closed, just as the
        // script starts timing once its tables exist.
        Clock::time_point start = Clock::now();
        for (int i = 0; i < kPairs; i++)
        {
            char name[16];
            // Names repeat every 100 pairs: i = 250 writes v50. In the first batch 100 sets add a
            // value and 9,900 replace one; later batches only replace, since the registry stays
            // open between them.
            std::snprintf(name, sizeof name, "v%d", i % 100);
            Require(HostRegistrySetValue(registry, key, name, 4, &i, sizeof i));
            uint32_t type;
            uint8_t *bytes = nullptr;
            size_t size = 0;
            Require(HostRegistryQueryValue(registry, key, name, type, bytes, size));
            // The query hands over a heap block for each value, so it is freed within the pair.
            std::free(bytes);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    HostRegistryClose(registry);
    std::filesystem::remove_all(folder);
}

// The "py" delimiter is needed because the script contains a closing parenthesis followed by a
// quote, which would end a plain raw string. With isolation_level=None the module opens no
// transactions itself, so BEGIN IMMEDIATE and COMMIT bound each change. find walks down from
// parent 0, one SELECT per level, and either creates a missing key or returns 0.
const char *const kPythonScript = R"py(
import sqlite3, sys, time
db = sqlite3.connect(sys.argv[1], isolation_level=None)
db.executescript("""
PRAGMA journal_mode=WAL;
PRAGMA synchronous=NORMAL;
CREATE TABLE IF NOT EXISTS keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL,
  name TEXT NOT NULL, folded TEXT NOT NULL, UNIQUE(parent, folded));
CREATE TABLE IF NOT EXISTS entries(key INTEGER NOT NULL, name TEXT NOT NULL,
  folded TEXT NOT NULL, type INTEGER NOT NULL, data BLOB NOT NULL,
  PRIMARY KEY(key, folded)) WITHOUT ROWID;
""")
def find(names, create):
    id = 0
    for name in names:
        row = db.execute("SELECT id FROM keys WHERE parent = ?1 AND folded = ?2",
                         (id, name.upper())).fetchone()
        if row is not None:
            id = row[0]
            continue
        if not create:
            return 0
        id = db.execute("INSERT INTO keys(parent, name, folded) VALUES(?1, ?2, ?3)",
                        (id, name, name.upper())).lastrowid
    return id
names = "HKEY_CURRENT_USER\\Software\\Bench".split("\\")
start = time.perf_counter()
for i in range(int(sys.argv[2])):
    name = "v%d" % (i % 100)
    db.execute("BEGIN IMMEDIATE")
    id = find(names, True)
    db.execute("INSERT INTO entries(key, name, folded, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
               " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
               (id, name, name.upper(), 4, i.to_bytes(4, "little")))
    db.execute("COMMIT")
    id = find(names, False)
    db.execute("SELECT type, data FROM entries WHERE key = ?1 AND folded = ?2",
               (id, name.upper())).fetchone()
print(time.perf_counter() - start)
)py";

void PythonSqliteSetAndQuery(benchmark::State &state)
{
    std::string folder = ScratchFolder();
    std::string script = folder + "/bench.py";
    FILE *file = std::fopen(script.c_str(), "w");
    // The order matters: fclose flushes the script to disk, and its result is checked, before any
    // python3 process reads it.
    Require(file != nullptr && std::fputs(kPythonScript, file) >= 0 && std::fclose(file) == 0);
    for (auto _ : state)
    {
        // Each iteration starts a new process on the same python.db, so later batches replace
        // existing rows, as on the host side.
        std::string command =
            "python3 " + script + " " + folder + "/python.db " + std::to_string(kPairs);
        FILE *pipe = popen(command.c_str(), "r");
        Require(pipe != nullptr);
        double seconds = -1;
        Require(std::fscanf(pipe, "%lf", &seconds) == 1);
        // pclose waits for the child and returns its status, so a script that exits with an error
        // stops the benchmark even if it printed a number.
        Require(pclose(pipe) == 0);
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove_all(folder);
}

} // namespace

// UseManualTime makes the library report the times given to SetIterationTime. Three iterations
// come to 30,000 pairs on each side.
BENCHMARK(HostSetAndQuery)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(PythonSqliteSetAndQuery)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
