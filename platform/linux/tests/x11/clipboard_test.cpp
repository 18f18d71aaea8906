// The clipboards on a real X server, against xclip as the other program and a manager of the
// test's own: text, images and file lists both ways, transfers past the server's request size,
// private data, an owner that never answers, and the hand-over to a clipboard manager.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <thread>

#include "controls/image/image_clipboard.h"
#include "exec/clipboard/pasteboard.h"
#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/system/clipboard.h"
#include "platform/host/host_x11_selection.h"
#include "platform/linux/tests/x11/x11_test_support.h"
#include "platform/linux/tests/x11/xclip_support.h"
#include "script/diagnostic_list.h"

namespace
{

// The tests put the engine's clipboards on one side and other X clients on the other: xclip
// processes, raw requests on the fixture's own connection, and a manager running on its own
// thread. Bytes travel to and from xclip through temporary files. The engine answers requests on
// the test's thread while the fixture pumps, so waits for other processes poll inside that pump
// instead of blocking. Each test gets newly created clipboards and ends with the selections
// unowned, since the server outlives it. The last test replaces the engine in this process with a
// script runner in another.
std::string TempPath(const char *name)
{
    return std::string(testing::TempDir()) + "vantrel_clipboard_" + name;
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement and a
// process started next sees all of it. An empty string still creates the file, which the script
// test uses as its signal to stop.
void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that cannot be opened reads as an empty string, so the caller's comparison reports the
// failure.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string BoardUtf8(RyStringRef string)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyStringEncode(string, kRyStringEncodingUTF8, false, data.out()));
    return {reinterpret_cast<const char *>(RyDataGetBytePtr(data)), RyDataGetLength(data)};
}

RyOwned<RyString> BoardText(const std::string &utf8)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithBytes(utf8.data(), uint32_t(utf8.size()), kRyStringEncodingUTF8,
                                        false, string.out()));
    return string;
}

// The length comes from the string, so zero bytes are kept. A plain literal passed here would be
// cut at its first zero, which is why binary inputs are built as strings with an explicit length.
RyOwned<RyData> BoardData(const std::string &bytes)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    return data;
}

std::string BoardBytes(RyDataRef data)
{
    return {reinterpret_cast<const char *>(RyDataGetBytePtr(data)), RyDataGetLength(data)};
}

// Bytes that begin as a PNG file does and go on at random, so that no run of them repeats.
std::string PngLike(size_t size)
{
    std::string bytes("\x89PNG\r\n\x1A\n", 8);
    // The size is the seed, so the same size gives the same bytes on each run and a failure can be
    // repeated. A size of 100 gives the 8 signature bytes and 92 generated ones.
    std::mt19937 random(size);
    while (bytes.size() < size)
        bytes.push_back(char(random()));
    return bytes;
}

class ClipboardX11Test : public X11Fixture
{
  protected:
    void SetUp() override
    {
        X11Fixture::SetUp();
        ASSERT_TRUE(RyClipboardsCreate());
    }
    void TearDown() override
    {
        // The shared server is left with none of the selections owned.
        RyClipboardsClear();
        // The engine gives up its selections and frees its clipboards before the base fixture
        // takes the X connections down.
        RyClipboardsFree();
        for (pid_t pid : m_running)
            Stop(pid);
        // This also takes selections away from windows the test made on its own connection, which
        // neither the engine nor the stopped xclip processes would release. The XSync makes the
        // server apply it before the next test starts.
        for (const char *selection : {"CLIPBOARD", "PRIMARY", "CLIPBOARD_MANAGER"})
            XSetSelectionOwner(client, XInternAtom(client, selection, False), None, CurrentTime);
        XSync(client, False);
        X11Fixture::TearDown();
    }

    // Runs `xclip -o` to its end while the engine serves, and answers what it wrote.
    std::string ReadWithXclip(std::vector<std::string> arguments)
    {
        std::string output = TempPath("out");
        // xclip reads PRIMARY unless told otherwise.
        if (std::find(arguments.begin(), arguments.end(), "-selection") == arguments.end())
            arguments.insert(arguments.begin(), {"-selection", "clipboard"});
        arguments.push_back("-o");
        pid_t pid = StartXclip(arguments, "", output);
        EXPECT_NE(pid, 0);
        int status = -1;
        // A blocking waitpid would deadlock: xclip waits for data that the engine can deliver only
        // while this thread pumps. The exit status is not checked, so a target that is not offered
        // simply yields empty output, as the euro row below expects.
        bool ended = PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; });
        EXPECT_TRUE(ended);
        std::string bytes = ReadFile(output);
        std::remove(output.c_str());
        return bytes;
    }
    // Starts `xclip -i` with the bytes and waits until it owns the selection.
    void GiveWithXclip(std::vector<std::string> arguments, const std::string &bytes,
                       const char *selection = "CLIPBOARD")
    {
        std::string input = TempPath("in");
        WriteFile(input, bytes);
        arguments.push_back("-i");
        // The old owner is noted because the selection may already be taken, for example by the
        // engine in the private data test. Waiting for just any owner would then end before xclip
        // had taken over.
        Window before = XGetSelectionOwner(client, XInternAtom(client, selection, False));
        pid_t pid = StartXclip(arguments, input, "/dev/null");
        ASSERT_NE(pid, 0);
        // Recorded before the wait, so that TearDown still stops the process if the wait fails.
        m_running.push_back(pid);
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                Window owner = XGetSelectionOwner(client, XInternAtom(client, selection, False));
                return owner != None && owner != before;
            }));
        std::remove(input.c_str());
    }
    // The wait after the signal collects the process, so that no zombie is left and its connection
    // to the server is closed before TearDown goes on.
    static void Stop(pid_t pid)
    {
        kill(pid, SIGTERM);
        (void)waitpid(pid, nullptr, 0);
    }

    std::vector<pid_t> m_running;
};

TEST_F(ClipboardX11Test, TextSetByTheEngineIsReadByXclipWithTheTargetsItFits)
{
    struct Row
    {
        const char *text;
        const char *targets;
        const char *latin1;
    };
    // The first text fits Latin-1, so STRING is offered and ö and ß come out as the single bytes
    // F6 and DF. Latin-1 has no euro sign, so the second row loses the STRING target and a request
    // for it reads as empty.
    const Row rows[] = {
        {"Größe", "TARGETS\nTIMESTAMP\nMULTIPLE\nUTF8_STRING\nSTRING\n", "\x47\x72\xF6\xDF\x65"},
        {"5 €", "TARGETS\nTIMESTAMP\nMULTIPLE\nUTF8_STRING\n", ""},
    };
    for (const Row &row : rows)
    {
        ASSERT_TRUE(RyMainClipboard->AddText(BoardText(row.text)));
        EXPECT_TRUE(RyMainClipboard->IsOwned());
        EXPECT_EQ(ReadWithXclip({"-t", "UTF8_STRING"}), row.text) << row.text;
        EXPECT_EQ(ReadWithXclip({"-t", "TARGETS"}), row.targets) << row.text;
        EXPECT_EQ(ReadWithXclip({"-t", "STRING"}), row.latin1) << row.text;
        RyMainClipboard->Clear();
    }
    // The selection board is PRIMARY, which the screen tells scripts it has.
    EXPECT_TRUE(screen.HasFeature(5));
    ASSERT_TRUE(RySelectionClipboard->AddText(BoardText("selected")));
    EXPECT_EQ(ReadWithXclip({"-selection", "primary", "-t", "UTF8_STRING"}), "selected");
    // An image added beside the text is offered too; plain text again replaces both.
    ASSERT_TRUE(RyMainClipboard->AddText(BoardText("t")));
    ASSERT_TRUE(RyMainClipboard->AddPNG(BoardData(PngLike(100))));
    EXPECT_EQ(ReadWithXclip({"-t", "TARGETS"}),
              "TARGETS\nTIMESTAMP\nMULTIPLE\nUTF8_STRING\nSTRING\nimage/png\n");
    // The lock groups the clearing and the new text into one change. The target list read
    // afterwards shows that the image went along with the old text.
    RyMainClipboard->Lock();
    RyMainClipboard->Clear();
    ASSERT_TRUE(RyMainClipboard->AddText(BoardText("t")));
    RyMainClipboard->Unlock();
    EXPECT_EQ(ReadWithXclip({"-t", "TARGETS"}),
              "TARGETS\nTIMESTAMP\nMULTIPLE\nUTF8_STRING\nSTRING\n");
}

TEST_F(ClipboardX11Test, LargeImagesCrossBothWaysByIncrementalTransfers)
{
    // 3 MiB is past the server's request size: xclip sends it in chunks.
    std::string given = PngLike(3 << 20);
    GiveWithXclip({"-selection", "clipboard", "-t", "image/png"}, given);
    // Read after xclip has taken the selection and just before the copy, so that the increase of
    // one belongs to this single read.
    uint32_t incremental = HostX11SelectionIncrementalReads();
    RyOwned<RyData> image;
    ASSERT_TRUE(RyMainClipboard->CopyAsImage(image.out()));
    // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
    EXPECT_TRUE(BoardBytes(image) == given);
    EXPECT_EQ(HostX11SelectionIncrementalReads(), incremental + 1);
    RyOwned<RyString> text;
    EXPECT_FALSE(RyMainClipboard->CopyAsText(text.out()));

    // The other direction uses 16 MiB, so here it is the engine that has to split the data and
    // keep serving chunks while xclip runs.
    std::string set = PngLike(16 << 20);
    ASSERT_TRUE(RyMainClipboard->AddImage(BoardData(set)));
    EXPECT_TRUE(ReadWithXclip({"-t", "image/png"}) == set);
}

TEST_F(ClipboardX11Test, ARequestorThatGoesAwayInTheMiddleOfATransferIsDropped)
{
    ASSERT_TRUE(RyMainClipboard->AddPNG(BoardData(PngLike(4 << 20))));
    Window gone = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
    XSelectInput(client, gone, PropertyChangeMask);
    Atom property = XInternAtom(client, "TAKEN", False);
    XConvertSelection(client, XInternAtom(client, "CLIPBOARD", False),
                      XInternAtom(client, "image/png", False), property, gone, CurrentTime);
    XFlush(client);
    XEvent event;
    ASSERT_TRUE(
        PumpUntil([&] { return XCheckTypedWindowEvent(client, gone, SelectionNotify, &event); }));
    // A refused request comes back with the property None, so equality shows that the engine
    // accepted and has begun to answer.
    ASSERT_EQ(event.xselection.property, property);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    // Passing True deletes the property once it has been read whole, which by the selection
    // protocol tells the owner to send the first chunk. The limit of 16 units, 64 bytes, is ample
    // for the single number an INCR property holds.
    ASSERT_EQ(XGetWindowProperty(client, gone, property, 0, 16, True, AnyPropertyType, &type,
                                 &format, &count, &after, &data),
              Success);
    if (data != nullptr) XFree(data);
    EXPECT_EQ(type, XInternAtom(client, "INCR", False));
    // The delete asked for the first chunk; the window goes before it is read.
    XDestroyWindow(client, gone);
    // The sync makes sure the window is gone on the server before the engine next runs, so its
    // next write goes to a window that no longer exists.
    XSync(client, False);
    int passes = 0;
    // The condition turns true on its 21st check, which gives the engine a number of passes to
    // meet the failed write. The result is ignored because nothing is being waited for.
    PumpUntil([&] { return ++passes > 20; });
    // The engine goes on serving everyone else.
    EXPECT_EQ(ReadWithXclip({"-t", "TARGETS"}), "TARGETS\nTIMESTAMP\nMULTIPLE\nimage/png\n");
}

TEST_F(ClipboardX11Test, AGIFIsOfferedAsPNGTooAndOneThatDoesNotDecodeIsRefused)
{
    RyImageInstallClipboardCodecs();
    // One white pixel.
    const std::string gif("GIF89a\x01\0\x01\0\x80\0\0\xFF\xFF\xFF\0\0\0!\xF9\x04\x01\0\0\0\0,"
                          "\0\0\0\0\x01\0\x01\0\0\x02\x02\x44\x01\0;",
                          43);
    // The header alone is not enough to be accepted: the data has to decode, because a PNG is made
    // from it for other programs.
    EXPECT_FALSE(RyMainClipboard->AddImage(BoardData("GIF89a and then nothing of a picture")));
    ASSERT_TRUE(RyMainClipboard->AddImage(BoardData(gif)));
    EXPECT_EQ(ReadWithXclip({"-t", "TARGETS"}),
              "TARGETS\nTIMESTAMP\nMULTIPLE\nimage/gif\nimage/png\n");
    EXPECT_EQ(ReadWithXclip({"-t", "image/gif"}), gif);
    // Only the signature is compared, since the remaining bytes depend on the encoder.
    EXPECT_EQ(ReadWithXclip({"-t", "image/png"}).substr(0, 8), std::string("\x89PNG\r\n\x1A\n", 8));
    // The engine itself sees what it added.
    EXPECT_FALSE(RyMainClipboard->HasPNG());
    RyOwned<RyData> image;
    ASSERT_TRUE(RyMainClipboard->CopyAsImage(image.out()));
    EXPECT_EQ(BoardBytes(image), gif);
    // The hooks are global, so they are emptied again and other tests start without image
    // conversion.
    RyClipboardImages = {};
}

TEST_F(ClipboardX11Test, CopiedObjectsComeBackWholeThroughAnotherProcess)
{
    // Another engine reads the objects as xclip does here, and gives them as xclip gives them.
    const std::string pickle("VURA\0\x01\xFF objects", 15);
    // The bytes include a zero and 0xFF, so treating them anywhere as text or as a zero-terminated
    // string would change them.
    ASSERT_TRUE(RyMainClipboard->AddObjects(BoardData(pickle)));
    std::string carried = ReadWithXclip({"-t", "com.solbek.vuralith.objects/1"});
    EXPECT_EQ(carried, pickle);
    GiveWithXclip({"-selection", "clipboard", "-t", "com.solbek.vuralith.objects/1"}, carried);
    // By now xclip owns the selection, so these answers come from the other process and not from
    // the objects the engine added earlier.
    EXPECT_TRUE(RyMainClipboard->HasObjects());
    RyOwned<RyData> objects;
    ASSERT_TRUE(RyMainClipboard->CopyAsObjects(objects.out()));
    EXPECT_EQ(BoardBytes(objects), pickle);
}

TEST_F(ClipboardX11Test, AURIListFromXclipReadsAsFilesAndText)
{
    // The list covers the cases of the format: the # line is a comment and gives no file, %20
    // becomes a space, %C3%A9 is the UTF-8 for é, and the CRLF at the end adds no empty third
    // entry.
    GiveWithXclip({"-selection", "clipboard", "-t", "text/uri-list"},
                  "# two\r\nfile:///srv/a%20b\r\nfile:///srv/%C3%A9\r\n");
    RyMainClipboard->Lock();
    EXPECT_TRUE(RyMainClipboard->GetRawClipboard().IsExternalData());
    EXPECT_TRUE(RyMainClipboard->HasFileList());
    RyOwned<RyString> files, text;
    ASSERT_TRUE(RyMainClipboard->CopyAsFileList(files.out()));
    EXPECT_EQ(BoardUtf8(files), "/srv/a b\n/srv/é");
    ASSERT_TRUE(RyMainClipboard->CopyAsText(text.out()));
    EXPECT_EQ(BoardUtf8(text), "/srv/a b\n/srv/é");
    // The raw item lists xclip's targets; none of the engine's data goes beside them.
    RyRawClipboardItem *item = RyMainClipboard->GetItem();
    ASSERT_NE(item, nullptr);
    std::string types;
    for (uint32_t i = 0; i < item->GetRepresentationCount(); i++)
        types += std::string(item->CopyTypeString(i)) + ";";
    // The semicolon after each type makes an extra entry visible. Protocol targets such as TARGETS
    // are not listed as representations.
    EXPECT_EQ(types, "text/uri-list;");
    // The item belongs to xclip, and other programs would ask xclip for its contents, so the
    // engine refuses to add to it.
    EXPECT_FALSE(item->AddRepresentation("application/x-test", BoardData("x")));
    RyMainClipboard->Unlock();
}

TEST_F(ClipboardX11Test, PrivateDataTakesTheClipboardWithNothingForOthersUntilTheyCopy)
{
    // The engine owns the selection but offers only the three protocol targets, so other programs
    // see that the old contents are gone and cannot read the new ones.
    ASSERT_TRUE(RyMainClipboard->SetPrivateData(RyValueOf(BoardData("mine").get())));
    EXPECT_EQ(ReadWithXclip({"-t", "TARGETS"}), "TARGETS\nTIMESTAMP\nMULTIPLE\n");
    RyMainClipboard->Lock();
    EXPECT_TRUE(RyMainClipboard->HasPrivateData());
    RyMainClipboard->Unlock();
    // Another program taking the selection is what ends the private data; nothing in the engine
    // clears it here.
    GiveWithXclip({"-selection", "clipboard"}, "theirs");
    RyMainClipboard->Lock();
    EXPECT_FALSE(RyMainClipboard->HasPrivateData());
    RyOwned<RyString> text;
    ASSERT_TRUE(RyMainClipboard->CopyAsText(text.out()));
    EXPECT_EQ(BoardUtf8(text), "theirs");
    RyMainClipboard->Unlock();
    // The engine's next copy takes the clipboard back whole.
    ASSERT_TRUE(RyMainClipboard->AddText(BoardText("ours")));
    EXPECT_EQ(ReadWithXclip({"-t", "UTF8_STRING"}), "ours");
}

TEST_F(ClipboardX11Test, AnOwnerThatNeverAnswersGivesAnEmptyBoardAndLosesNothing)
{
    // The test's connection takes the clipboard and never reads its requests.
    Window silent = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 1, 1, 0, 0, 0);
    // The server sends the engine's requests to this window, but the test does not answer them.
    // The engine's read therefore has to end by its own time limit and report that there is no
    // text.
    XSetSelectionOwner(client, XInternAtom(client, "CLIPBOARD", False), silent, CurrentTime);
    XSync(client, False);
    RyMainClipboard->Lock();
    EXPECT_TRUE(RyMainClipboard->GetRawClipboard().IsExternalData());
    RyOwned<RyString> text;
    EXPECT_FALSE(RyMainClipboard->CopyAsText(text.out()));
    RyMainClipboard->Unlock();
    // The engine's own data still goes on afterwards.
    ASSERT_TRUE(RyMainClipboard->AddText(BoardText("after")));
    EXPECT_EQ(ReadWithXclip({"-t", "UTF8_STRING"}), "after");
    XDestroyWindow(client, silent);
}

// The first execution error's number, empty for none; the list is cleared for the next.
std::string TakeError()
{
    RyOwned<RyString> text;
    EXPECT_TRUE(RyExecErrors->CopyText(text.out()));
    std::string errors = BoardUtf8(text);
    RyExecErrors->Clear();
    // The number is what stands before the first comma, so an entry starting "876," gives "876".
    // With an empty list find returns npos, and substr then returns the empty string.
    return errors.substr(0, errors.find(','));
}

TEST_F(ClipboardX11Test, TheRawFamilyListsXclipsTargetsAndWritesOnlyTheEnginesOwnItem)
{
    std::unique_ptr<RyDiagnosticList> errors;
    // TakeError uses the global list without checking it, so one is supplied when the process has
    // none. It is detached at the end of the test, before its owner destroys it.
    if (RyExecErrors == nullptr)
    {
        errors = std::make_unique<RyDiagnosticList>();
        RyExecErrors = errors.get();
    }
    RyExecContext context;
    RyOwned<RyName> key(RyNAME("application/x-test"));
    RyOwned<RyData> payload = BoardData("payload");
    RyOwned<RyValue> value;
    RyOwned<RyString> keys;

    GiveWithXclip({"-selection", "clipboard", "-t", "text/html"}, "<b>x</b>");
    // This context has not locked the clipboard, and the read of raw data is refused with 876 for
    // that reason alone, as xclip already owns the selection.
    RyExecContext unlocked;
    RyExecPasteboard::GetData(unlocked, kRyPasteboardRawClipboardData, key, value.out());
    EXPECT_EQ(TakeError(), "876");
    RyExecPasteboard::ExecLockClipboard(context);
    RyExecPasteboard::EvalDataKeys(context, kRyPasteboardRawClipboardData, keys.out());
    EXPECT_EQ(BoardUtf8(keys), "text/html");
    RyExecPasteboard::SetData(context, kRyPasteboardRawClipboardData, key,
                              RyValueOf(payload.get()));
    // Locking is not enough for a write: the item is xclip's, which gives a different error from
    // the missing lock.
    EXPECT_EQ(TakeError(), "878");
    RyExecPasteboard::ExecUnlockClipboard(context);

    // On the engine's own item a raw type reaches the other clients as it is.
    ASSERT_TRUE(RyMainClipboard->AddText(BoardText("t")));
    // A new context, so that nothing left in the first one by its refused write affects this one.
    RyExecContext own;
    RyExecPasteboard::ExecLockClipboard(own);
    RyExecPasteboard::SetData(own, kRyPasteboardRawClipboardData, key, RyValueOf(payload.get()));
    EXPECT_EQ(TakeError(), "");
    RyExecPasteboard::ExecUnlockClipboard(own);
    EXPECT_EQ(ReadWithXclip({"-t", "application/x-test"}), "payload");
    if (errors != nullptr) RyExecErrors = nullptr;
}

// A clipboard manager on a connection and thread of its own: it takes CLIPBOARD_MANAGER and,
// asked to SAVE_TARGETS, reads the clipboard's text from its owner and answers.
class Manager
{
  public:
    // The selection is taken and synced before the constructor returns, so an engine that flushes
    // next finds the manager. The thread starts last, because it uses the display and window set
    // up above it.
    Manager(const std::string &display, bool answers) : m_answers(answers)
    {
        m_display = XOpenDisplay(display.c_str());
        m_window =
            XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(m_display, m_window, PropertyChangeMask);
        XSetSelectionOwner(m_display, XInternAtom(m_display, "CLIPBOARD_MANAGER", False), m_window,
                           CurrentTime);
        XSync(m_display, False);
        m_thread = std::thread([this] { Run(); });
    }
    ~Manager()
    {
        Stop();
        XCloseDisplay(m_display);
    }
    // Calling it twice is harmless because of the joinable check: tests call it to read the
    // results, and the destructor calls it again before closing the connection. The join also
    // makes the thread's writes visible to the caller.
    void Stop()
    {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
    }
    bool asked() const { return m_asked; }
    // The string is not atomic, so read it only after Stop has joined the thread.
    std::string saved() const { return m_saved; }

  private:
    void Run()
    {
        // The deadline counts from the start of the thread, not from the first request, so
        // everything a test does before the engine asks has to fit within it.
        auto deadline = std::chrono::steady_clock::now() + kAnswerDeadline;
        // Done once it has saved, or told to stop.
        while (!m_stop && !m_done && std::chrono::steady_clock::now() < deadline)
        {
            // Polling with a short sleep lets the loop notice m_stop and the deadline, which a
            // blocking XNextEvent would not.
            if (XPending(m_display) == 0)
            {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            XEvent event;
            XNextEvent(m_display, &event);
            if (event.type == SelectionRequest &&
                event.xselectionrequest.target == XInternAtom(m_display, "SAVE_TARGETS", False))
                Save(event.xselectionrequest);
        }
    }
    void Save(XSelectionRequestEvent request)
    {
        m_asked = true;
        // The request is noted but no SelectionNotify goes back, which leaves the engine waiting
        // until its own limit runs out.
        if (!m_answers)
        {
            m_done = true;
            return;
        }
        Atom property = XInternAtom(m_display, "SAVED", False);
        XConvertSelection(m_display, XInternAtom(m_display, "CLIPBOARD", False),
                          XInternAtom(m_display, "UTF8_STRING", False), property, m_window,
                          CurrentTime);
        XEvent event;
        do
            XNextEvent(m_display, &event);
        while (event.type != SelectionNotify);
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char *data = nullptr;
        // None means that the owner refused, and m_saved then stays empty. The limit is in 32-bit
        // units, so up to 4 MiB is read, far more than the short texts used here.
        if (event.xselection.property != None &&
            XGetWindowProperty(m_display, m_window, property, 0, 1 << 20, True, AnyPropertyType,
                               &type, &format, &count, &after, &data) == Success &&
            data != nullptr)
            m_saved.assign(reinterpret_cast<char *>(data), count);
        if (data != nullptr) XFree(data);
        // The reply is sent only after the text has been fetched, because the engine may quit as
        // soon as it gets it. It repeats the fields of the request so that the engine can match
        // it.
        XEvent notify = {};
        notify.xselection.type = SelectionNotify;
        notify.xselection.requestor = request.requestor;
        notify.xselection.selection = request.selection;
        notify.xselection.target = request.target;
        notify.xselection.property = request.property;
        notify.xselection.time = request.time;
        XSendEvent(m_display, request.requestor, False, NoEventMask, &notify);
        XFlush(m_display);
        m_done = true;
    }

    Display *m_display = nullptr;
    Window m_window = 0;
    bool m_answers;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_asked{false};
    std::atomic<bool> m_done{false};
    std::string m_saved;
    std::thread m_thread;
};

TEST_F(ClipboardX11Test, AtShutDownAClipboardManagerIsAskedToSaveTheText)
{
    struct Row
    {
        const char *name;
        bool manager;
        bool answers;
        const char *saved;
    };
    const Row rows[] = {
        {"a manager that answers", true, true, "kept"},
        // The wait for it is bounded; the flush comes back all the same.
        {"a manager that never answers", true, false, ""},
        {"no manager", false, false, ""},
    };
    for (const Row &row : rows)
    {
        ASSERT_TRUE(RyMainClipboard->AddText(BoardText("kept")));
        std::unique_ptr<Manager> manager;
        if (row.manager) manager = std::make_unique<Manager>(display_name, row.answers);
        // This blocks the test's thread while the engine waits for the manager, which can answer
        // only because it runs on a thread and connection of its own.
        RyClipboardsFlush();
        if (manager != nullptr)
        {
            manager->Stop();
            EXPECT_TRUE(manager->asked()) << row.name;
            EXPECT_EQ(manager->saved(), row.saved) << row.name;
        }
        manager.reset();
        // The next row may expect no manager, so the selection is explicitly given up before it
        // begins.
        XSetSelectionOwner(client, XInternAtom(client, "CLIPBOARD_MANAGER", False), None,
                           CurrentTime);
        XSync(client, False);
    }
}

// The engine itself, a script run by the script runner on the same server: the styled text the
// script puts on the clipboard reaches xclip as text, HTML and RTF, and a clipboard manager
// saves the text as the engine quits, so that it outlives the engine.
TEST_F(ClipboardX11Test, AScriptsStyledTextReachesOtherProgramsAndOutlivesTheEngine)
{
    // Created before the script runner starts, so that a manager is already there when the engine
    // quits.
    Manager manager(display_name, true);
    std::string script = TempPath("script"), stop = TempPath("stop");
    // A stop file left from an earlier run would make the script quit before xclip had read
    // anything.
    std::remove(stop.c_str());
    // The script keeps the engine alive until the stop file appears, and waits with messages so
    // that it goes on answering selection requests meanwhile.
    WriteFile(script, "script \"Clip\"\non startUp\n"
                      "set the clipboardData[\"html\"] to \"<p>kept <b>bold</b></p>\"\n"
                      "repeat until there is a file \"" +
                          stop +
                          "\"\nwait 20 milliseconds with messages\nend repeat\n"
                          "quit\nend startUp\n");
    std::string runner = RY_SCRIPT_RUNNER_PATH;
    std::vector<char *> argv = {runner.data(), script.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, runner.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    Atom clipboard = XInternAtom(client, "CLIPBOARD", False);
    // Any owner will do, because the selection starts out unowned and the only process started so
    // far that takes it is the script runner.
    ASSERT_TRUE(PumpUntil([&] { return XGetSelectionOwner(client, clipboard) != None; }));

    EXPECT_EQ(ReadWithXclip({"-t", "UTF8_STRING"}), "kept bold");
    std::string targets = ReadWithXclip({"-t", "TARGETS"});
    EXPECT_NE(targets.find("text/html\n"), std::string::npos) << targets;
    EXPECT_NE(targets.find("text/rtf\n"), std::string::npos) << targets;
    std::string html = ReadWithXclip({"-t", "text/html"});
    EXPECT_NE(html.find("<b>bold</b>"), std::string::npos) << html;
    std::string rtf = ReadWithXclip({"-t", "text/rtf"});
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u) << rtf;
    // Bold has to be switched on before the word. If the control word is missing, find returns
    // npos, the largest value, and the comparison fails too.
    EXPECT_LT(rtf.find("\\b "), rtf.find("bold")) << rtf;

    WriteFile(stop, "");
    int status = -1;
    EXPECT_TRUE(PumpUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    manager.Stop();
    EXPECT_TRUE(manager.asked());
    // The process has ended by now, so this text can only be the copy the manager fetched before
    // the engine quit.
    EXPECT_EQ(manager.saved(), "kept bold");
    std::remove(stop.c_str());
    std::remove(script.c_str());
}

} // namespace
