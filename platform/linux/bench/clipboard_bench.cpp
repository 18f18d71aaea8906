// The clipboards' costs. Text set and read on the in-process board, against the same pairs kept
// in a bare map of type strings to bytes, at two counts to show that it stays linear. Then a
// 16 MiB image crossing to and from xclip over the X server, against the same bytes passed from
// one xclip to another: process start-up and the server's copying are in both. The X rows need a
// server (`make bench` starts one) and xclip; without them they say so and skip.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"
#include "platform/host/host_messages.h"
#include "platform/host/host_x11.h"
#include "testing/bench_main.h"

// Xlib's macros last, after every header that might use their words.
#include <X11/Xlib.h>

extern char **environ;

namespace
{

RyOwned<RyString> Line(int64_t i)
{
    std::string text = "line " + std::to_string(i) + " of the clipboard";
    RyOwned<RyString> string;
    RyBenchRequire(RyStringCreateWithBytes(text.data(), uint32_t(text.size()),
                                           kRyStringEncodingUTF8, false, string.out()));
    return string;
}

void BM_PrivateBoardTextPairs(benchmark::State &state)
{
    RyClipboard board(std::make_unique<RyPrivateClipboard>(false), false);
    std::vector<RyOwned<RyString>> lines;
    for (int64_t i = 0; i < state.range(0); i++)
        lines.push_back(Line(i));
    for (auto _ : state)
        for (const RyOwned<RyString> &line : lines)
        {
            RyOwned<RyString> back;
            RyBenchRequire(board.AddText(line) && board.CopyAsText(back.out()));
            benchmark::DoNotOptimize(back.get());
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The least a board does: the text's UTF-8 bytes under a type string, and a string made back.
void BM_BareMapTextPairs(benchmark::State &state)
{
    std::map<std::string, std::vector<uint8_t>> board;
    std::vector<RyOwned<RyString>> lines;
    for (int64_t i = 0; i < state.range(0); i++)
        lines.push_back(Line(i));
    for (auto _ : state)
        for (const RyOwned<RyString> &line : lines)
        {
            RyOwned<RyData> utf8;
            RyBenchRequire(RyStringEncode(line, kRyStringEncodingUTF8, false, utf8.out()));
            board.clear();
            const uint8_t *bytes = RyDataGetBytePtr(utf8);
            board["UTF8_STRING"].assign(bytes, bytes + RyDataGetLength(utf8));
            const std::vector<uint8_t> &held = board["UTF8_STRING"];
            RyOwned<RyString> back;
            RyBenchRequire(RyStringCreateWithBytes(held.data(), uint32_t(held.size()),
                                                   kRyStringEncodingUTF8, false, back.out()));
            benchmark::DoNotOptimize(back.get());
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PrivateBoardTextPairs)->Arg(1000)->Arg(10000);
BENCHMARK(BM_BareMapTextPairs)->Arg(1000)->Arg(10000);

constexpr size_t kImageSize = size_t(16) << 20;

std::string ImageBytes()
{
    std::string bytes("\x89PNG\r\n\x1A\n", 8);
    std::mt19937 random(7);
    while (bytes.size() < kImageSize)
        bytes.push_back(char(random()));
    return bytes;
}

// The image as a file for xclip to read, made on first use.
std::string g_image_path;

const std::string &ImageFile()
{
    std::string &path = g_image_path;
    if (!path.empty()) return path;
    path = "/tmp/vantrel_clipboard_bench_" + std::to_string(getpid());
    FILE *file = std::fopen(path.c_str(), "wb");
    std::string bytes = ImageBytes();
    RyBenchRequire(file != nullptr &&
                   std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    std::fclose(file);
    return path;
}

pid_t Xclip(std::vector<std::string> words, const char *input)
{
    words.insert(words.begin(), {"xclip", "-quiet", "-selection", "clipboard", "-t", "image/png"});
    std::vector<char *> argv;
    for (std::string &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input, O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int failed = posix_spawnp(&pid, "xclip", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? pid : 0;
}

// Serves the engine's selections until the process ends.
void ServeUntilExit(pid_t pid)
{
    while (waitpid(pid, nullptr, WNOHANG) != pid)
    {
        pollfd descriptor = {ConnectionNumber(static_cast<Display *>(HostX11DisplayHandle())),
                             POLLIN, 0};
        (void)poll(&descriptor, 1, 1);
        (void)HostX11Drain();
        HostMessagesClear();
    }
}

Atom ClipboardAtom()
{
    return XInternAtom(static_cast<Display *>(HostX11DisplayHandle()), "CLIPBOARD", False);
}

// Starts `xclip -i` with the image and waits until it owns the clipboard.
pid_t GiveWithXclip()
{
    Display *display = static_cast<Display *>(HostX11DisplayHandle());
    Window before = XGetSelectionOwner(display, ClipboardAtom());
    pid_t pid = Xclip({"-i"}, ImageFile().c_str());
    RyBenchRequire(pid != 0);
    for (;;)
    {
        Window owner = XGetSelectionOwner(display, ClipboardAtom());
        if (owner != None && owner != before) return pid;
        usleep(200);
    }
}

bool HaveServer(benchmark::State &state)
{
    if (HostX11IsOpen() || HostX11Open(nullptr)) return true;
    state.SkipWithError("no X server: run through `make bench`");
    return false;
}

void BM_ImageEngineToXclip(benchmark::State &state)
{
    if (!HaveServer(state)) return;
    RyBenchRequire(RyClipboardsCreate());
    std::string bytes = ImageBytes();
    RyOwned<RyData> image;
    RyBenchRequire(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), image.out()));
    for (auto _ : state)
    {
        RyBenchRequire(RyMainClipboard->AddImage(image));
        pid_t reader = Xclip({"-o"}, "/dev/null");
        RyBenchRequire(reader != 0);
        ServeUntilExit(reader);
    }
    RyClipboardsClear();
    RyClipboardsFree();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kImageSize));
}

void BM_ImageXclipToEngine(benchmark::State &state)
{
    if (!HaveServer(state)) return;
    RyBenchRequire(RyClipboardsCreate());
    for (auto _ : state)
    {
        pid_t giver = GiveWithXclip();
        RyOwned<RyData> image;
        RyBenchRequire(RyMainClipboard->CopyAsImage(image.out()) &&
                       RyDataGetLength(image) == kImageSize);
        kill(giver, SIGTERM);
        (void)waitpid(giver, nullptr, 0);
    }
    RyClipboardsFree();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kImageSize));
}

// The same bytes from one xclip to another: the floor for either direction.
void BM_ImageXclipToXclip(benchmark::State &state)
{
    if (!HaveServer(state)) return;
    for (auto _ : state)
    {
        pid_t giver = GiveWithXclip();
        pid_t reader = Xclip({"-o"}, "/dev/null");
        RyBenchRequire(reader != 0);
        (void)waitpid(reader, nullptr, 0);
        kill(giver, SIGTERM);
        (void)waitpid(giver, nullptr, 0);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kImageSize));
}

BENCHMARK(BM_ImageXclipToXclip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageEngineToXclip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageXclipToEngine)->Unit(benchmark::kMillisecond)->UseRealTime();

void RemoveImageFile()
{
    if (!g_image_path.empty()) std::remove(g_image_path.c_str());
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, nullptr, RemoveImageFile);
}
