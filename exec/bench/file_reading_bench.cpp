// Reading text a line at a time: a generated 64 MiB UTF-8 file (several scripts, CR LF and LF
// lines) read by the engine's read routine beside a Tcl gets loop over the same file, and
// 10,000 lines sent through cat and polled back with reads that never wait, beside the same
// loop in Python. Tcl and Python are embedded in this run.
#include <Python.h>
#include <tcl.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "exec/bench/bench_context.h"
#include "exec/files/files.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/system/facade.h"
#include "platform/host/host_process.h"
#include "platform/interface/system_services.h"
#include "testing/temporary_folder.h"

namespace
{

// Two pairs of benchmarks share this setup. Before writes the file and leaves its path in s_path
// and its line count in s_lines; EngineLines and TclGets then read it and compare their counts
// with that number, so a reader that splits lines wrongly is reported. The cat pair does not use
// the file: it sends one line, polls until that line is back and only then sends the next, which
// measures the cost of many small reads.
constexpr size_t kFileSize = size_t(64) << 20;
constexpr int kCatLines = 10000;

// A pointer, so that Before and After decide when the folder is made and dropped.
RyTemporaryFolder *s_folder = nullptr;
std::string s_path;
// Counted while the file is written, and the number both file readers must reach.
int64_t s_lines = 0;

// Lines of 20 to 120 bytes mixing Latin, Cyrillic, Greek, CJK and an emoji; every third line
// ends in CR LF.
void WriteFile()
{
    const char *words[] = {"plain", "ascii",  "naïve",    "café", "Привет", "мир",
                           "λόγος", "日本語", "テキスト", "中文", "🙂",   "x"};
    std::string text;
    // The spare 256 bytes cover the last line, which may run past the limit: it has at most 118
    // bytes before its last word, then up to 12 for the word, one for the space and two for the
    // ending, 133 in all.
    text.reserve(kFileSize + 256);
    uint32_t seed = 12345;
    while (text.size() < kFileSize)
    {
        // The seed wraps at 32 bits and starts from a constant, so every run writes the same file.
        // The draws use the upper 16 bits, as the low ones repeat quickly.
        seed = seed * 1103515245 + 12345;
        // From 20 to 119: a draw of 1234 leaves 34 and so a length of 54. Whole words are added
        // until the line has at least that many bytes, so no character is cut.
        size_t length = 20 + (seed >> 16) % 100;
        size_t start = text.size();
        while (text.size() - start < length)
        {
            seed = seed * 1103515245 + 12345;
            text += words[(seed >> 16) % (sizeof words / sizeof words[0])];
            text += ' ';
        }
        text += s_lines % 3 == 0 ? "\r\n" : "\n";
        s_lines++;
    }
    // Binary mode keeps the line endings as they were generated.
    FILE *file = std::fopen(s_path.c_str(), "wb");
    RyBenchRequire(file != nullptr &&
                   std::fwrite(text.data(), 1, text.size(), file) == text.size());
    std::fclose(file);
}

RyOwned<RyString> Text(const std::string &text)
{
    RyOwned<RyString> string;
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

// The first range(0) MiB's worth of lines (by count), to show the time grows with the size.
void EngineLines(benchmark::State &state)
{
    RyExecContext context;
    // With 800,000 lines in the file, an argument of 16 asks for 200,000. Multiplying first keeps
    // the division from losing the fraction.
    int64_t wanted = s_lines * state.range(0) / 64;
    for (auto _ : state)
    {
        // Opened anew in each round, so that reading starts at the first line.
        RyIOHandle *handle = RySystemOpenFile(Text(s_path), kRySystemOpenRead, true, false, 0);
        RyBenchRequire(handle != nullptr);
        int64_t lines = 0;
        for (;;)
        {
            double timeout = 0;
            uint32_t status;
            RyValueRef value;
            RyExecFiles::ReadUnits(context, handle, false, RyExecFiles::kEncodingUTF8,
                                   RyExecFiles::kUnitLine, 1, timeout, status, value);
            // No generated line is blank, so an empty value can only mean that nothing was left to
            // read. This is worked out before the release, after which the value must not be
            // touched.
            bool empty = value == nullptr || RyStringIsEmpty(RyValueAs<RyString>(value));
            RyValueRelease(value);
            if (empty) break;
            lines++;
            // A status other than normal ends the loop after its text has been counted, so a last
            // piece that comes with the end of the file is not lost.
            if (status != RyExecFiles::kReadNormal || lines == wanted) break;
        }
        RyIOHandleClose(handle);
        if (lines != wanted) state.SkipWithError("wrong line count");
    }
    // The bytes are the same share of the file as the lines, so an argument of 16 counts 16 MiB a
    // round, though the lines read may differ slightly from that.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize) * state.range(0) / 64);
}

void TclGets(benchmark::State &state)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    // The braces keep Tcl from substituting inside the path, the auto translation accepts both
    // line endings, and the closing "set n" makes the count the script's result.
    std::string script = "set f [open {" + s_path +
                         "} r]\nfconfigure $f -encoding utf-8 -translation auto\nset n 0\n"
                         "while {[gets $f line] >= 0} {incr n}\nclose $f\nset n";
    for (auto _ : state)
    {
        // The result holds the count only after a successful run, so the return code is tested
        // first.
        if (Tcl_Eval(interp, script.c_str()) != TCL_OK ||
            std::atoll(Tcl_GetStringResult(interp)) != s_lines)
            state.SkipWithError("tcl failed");
    }
    Tcl_DeleteInterp(interp);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFileSize));
}

// cat's output as the engine reads a process's: whatever waits in the pipe, never waiting.
class CatOutput final : public RyIOHandle
{
  public:
    explicit CatOutput(HostChild *child) : m_child(child) {}
    // The handle deletes itself, so it must come from new and must not be used after Close.
    void Close() override { delete this; }
    bool IsExhausted() override { return m_at_end; }
    bool Read(void *buffer, size_t size, size_t &r_count) override
    {
        // The read also updates m_at_end, which IsExhausted reports.
        return HostChildRead(m_child, buffer, size, r_count, m_at_end);
    }
    // The pipe can only be read, so writing, seeking, truncating and putting back are refused;
    // Sync and Flush succeed because nothing is ever buffered for writing.
    bool Write(const void *, size_t) override { return false; }
    bool Seek(int64_t, int32_t) override { return false; }
    bool Truncate() override { return false; }
    bool Sync() override { return true; }
    bool Flush() override { return true; }
    bool PutBack(char) override { return false; }
    int64_t Tell() override { return 0; }
    void *GetNativeHandle() override { return nullptr; }
    int64_t GetFileSize() override { return 0; }
    bool TakeBuffer(void *&, size_t &) override { return false; }

  private:
    // Borrowed: closing the handle leaves the child alone, and EngineCatPolled releases it.
    HostChild *m_child;
    bool m_at_end = false;
};

std::string CatLine(int k)
{
    return "line " + std::to_string(k) + " of the progress, étape " + std::to_string(k) + "\n";
}

void EngineCatPolled(benchmark::State &state)
{
    RyExecContext context;
    for (auto _ : state)
    {
        const char *const arguments[] = {"cat", nullptr};
        HostChild *child =
            HostChildStart(arguments, HostChildPipes(kHostChildPipesInput | kHostChildPipesOutput));
        RyBenchRequire(child != nullptr);
        auto *output = new CatOutput(child);
        int64_t polls = 0;
        for (int k = 0; k < kCatLines; k++)
        {
            std::string line = CatLine(k);
            // One line is under way at a time, so the pipes cannot fill up and block the writer.
            RyBenchRequire(HostChildWrite(child, line.data(), line.size()));
            for (;;)
            {
                double timeout = 0;
                uint32_t status;
                RyValueRef value;
                RyExecFiles::ReadUnits(context, output, false, RyExecFiles::kEncodingUTF8,
                                       RyExecFiles::kUnitLine, 1, timeout, status, value);
                // Any other status means the line is not complete yet, and the loop asks again at
                // once. The value is released either way.
                bool got = status == RyExecFiles::kReadNormal;
                RyValueRelease(value);
                polls++;
                if (got) break;
            }
        }
        // Closing the input lets cat see its end and exit. The output handle goes before the
        // child, since it still points to it.
        HostChildCloseInput(child);
        output->Close();
        HostChildRelease(child);
        // Each round overwrites the counter, so it shows the last round's polls; the more there
        // are per line, the more often a read came too early.
        state.counters["polls"] = double(polls);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCatLines);
}

void PythonCatPolled(benchmark::State &state)
{
    PyObject *globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    // The loop mirrors the engine's: a select with no timeout polls, pending keeps the bytes of an
    // unfinished line, and decoding waits for a whole line so that no character is split. The
    // 10000 must match kCatLines.
    const char *code =
        "import os, select, subprocess\n"
        "p = subprocess.Popen(['cat'], stdin=subprocess.PIPE, stdout=subprocess.PIPE, bufsize=0)\n"
        "fd = p.stdout.fileno()\n"
        "os.set_blocking(fd, False)\n"
        "pending = b''\n"
        "for k in range(10000):\n"
        "    os.write(p.stdin.fileno(), ('line %d of the progress, étape %d\\n' % (k, k))"
        ".encode())\n"
        "    while True:\n"
        "        if select.select([fd], [], [], 0)[0]:\n"
        "            pending += os.read(fd, 65536)\n"
        "        end = pending.find(b'\\n')\n"
        "        if end >= 0:\n"
        "            line = pending[:end + 1].decode()\n"
        "            pending = pending[end + 1:]\n"
        "            break\n"
        "p.stdin.close()\n"
        "p.wait()\n";
    for (auto _ : state)
    {
        PyObject *result = PyRun_String(code, Py_file_input, globals, globals);
        if (result == nullptr)
        {
            PyErr_Print();
            state.SkipWithError("python failed");
        }
        Py_XDECREF(result);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kCatLines);
    Py_DECREF(globals);
}

void Before()
{
    RyExecBenchStart();
    s_folder = new RyTemporaryFolder("ry_file_reading");
    // The path must be set before WriteFile, which opens it.
    s_path = s_folder->PathOf("lines.txt");
    WriteFile();
    Py_Initialize();
}

void After()
{
    Py_Finalize();
    delete s_folder;
    s_folder = nullptr;
    RyExecBenchStop();
}

} // namespace

// A quarter of the file and all of it: if the time grows in step with the size, the second takes
// about four times as long.
BENCHMARK(EngineLines)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TclGets)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EngineCatPolled)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(PythonCatPolled)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
