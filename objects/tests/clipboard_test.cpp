// The clipboards over their boards: what each add puts on the board's item under the names other
// programs read, what comes back out, and when the system is told.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "foundation/values/value.h"
#include "objects/system/clipboard.h"

namespace
{

// A board whose system is the test: it records what each push shows, and a pull can bring in
// another program's item.
class TestBoard final : public RyRawClipboard
{
  public:
    // Another program's copy takes the board from the engine before the engine pulls it.
    bool IsOwned() override { return outside.empty() && !IsExternalData(); }
    // Records one string per push: the type strings of item 0, each followed by a semicolon. A
    // board without an item still records an empty string, so a clear shows up as a push of its
    // own.
    bool PushUpdates() override
    {
        std::string shown;
        if (RyRawClipboardItem *item = GetItemAtIndex(0))
            for (uint32_t i = 0; i < item->GetRepresentationCount(); i++)
                shown += std::string(item->CopyTypeString(i)) + ";";
        pushes.push_back(shown);
        ClearDirty();
        return true;
    }
    // Brings in only the type names of the other program's copy; the bytes wait in served until
    // FetchExternalData is asked for them. With nothing outside it succeeds and leaves the board
    // alone.
    bool PullUpdates() override
    {
        if (outside.empty()) return true;
        std::vector<std::string> types;
        for (const auto &[type, bytes] : outside)
            types.push_back(type);
        TakeExternalItem(types);
        // served must take the copy before outside is cleared. The empty outside keeps the next
        // pull from taking the same item again and leaves IsOwned to rest on IsExternalData alone.
        served = outside;
        outside.clear();
        return true;
    }
    bool FlushData() override { return true; }
    // Notes the type before looking it up, so requests that find nothing are counted too.
    bool FetchExternalData(const std::string &type, RyDataRef &r_data) override
    {
        fetches.push_back(type);
        auto found = served.find(type);
        if (found == served.end()) return false;
        return RyDataCreateWithBytes(found->second.data(), uint32_t(found->second.size()), r_data);
    }

    std::vector<std::string> pushes;
    std::vector<std::string> fetches;
    // What another program copies, taken at the next pull.
    std::map<std::string, std::string> outside;
    std::map<std::string, std::string> served;
};

RyOwned<RyString> Text(const char *utf8)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateWithBytes(utf8, uint32_t(strlen(utf8)), kRyStringEncodingUTF8, false,
                                        string.out()));
    return string;
}

RyOwned<RyData> Data(const std::string &bytes)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), data.out()));
    return data;
}

std::string Utf8(RyStringRef string)
{
    RyOwned<RyData> data;
    EXPECT_TRUE(RyStringEncode(string, kRyStringEncodingUTF8, false, data.out()));
    return {reinterpret_cast<const char *>(RyDataGetBytePtr(data)), RyDataGetLength(data)};
}

// Built from pointer and length, so zero bytes inside the data, as in the BMP row, survive the
// comparison.
std::string Bytes(RyDataRef data)
{
    return {reinterpret_cast<const char *>(RyDataGetBytePtr(data)), RyDataGetLength(data)};
}

// The type strings of the board's item, in order.
std::string Types(RyClipboard &board)
{
    std::string types;
    if (RyRawClipboardItem *item = board.GetItem())
        for (uint32_t i = 0; i < item->GetRepresentationCount(); i++)
            types += std::string(item->CopyTypeString(i)) + ";";
    return types;
}

std::string Held(RyClipboard &board, const char *type)
{
    RyRawClipboardItem *item = board.GetItem();
    uint32_t index = 0;
    RyDataRef data = nullptr;
    if (item == nullptr || !item->FindRepresentation(type, index) || !item->CopyData(index, data))
        return "<none>";
    return Bytes(data);
}

// The board owns the TestBoard through the unique_ptr; raw is a borrowed pointer for looking
// inside, good while board lives. raw must stay declared first, because members are initialised in
// declaration order and board's initialiser reads it.
struct Fixture
{
    TestBoard *raw = new TestBoard;
    RyClipboard board{std::unique_ptr<RyRawClipboard>(raw), false};
};

TEST(ClipboardTest, TextGoesOnAsUTF8AndAsLatin1OnlyWhenItFits)
{
    struct Row
    {
        const char *text;
        const char *types;
        const char *latin1;
    };
    // ö is U+00F6 and ß is U+00DF, so each fits one Latin-1 byte; € is U+20AC, above 0xFF, so
    // STRING is left off altogether. The expected literal is split before its e because a hex
    // escape takes in all hex digits that follow, and \xDFe would be one escape.
    const Row rows[] = {
        {"Größe", "UTF8_STRING;STRING;",
         "G\x72\xF6\xDF"
         "e"},
        {"5 €", "UTF8_STRING;", "<none>"},
        {"plain", "UTF8_STRING;STRING;", "plain"},
    };
    for (const Row &row : rows)
    {
        Fixture f;
        ASSERT_TRUE(f.board.AddText(Text(row.text)));
        EXPECT_EQ(Types(f.board), row.types) << row.text;
        EXPECT_EQ(Held(f.board, "UTF8_STRING"), row.text) << row.text;
        EXPECT_EQ(Held(f.board, "STRING"), row.latin1) << row.text;
    }
    Fixture f;
    ASSERT_TRUE(f.board.AddText(Text("Größe")));
    EXPECT_EQ(Held(f.board, "STRING"), std::string("\x47\x72\xF6\xDF\x65"));
    EXPECT_EQ(Held(f.board, "UTF8_STRING"), std::string("\x47\x72\xC3\xB6\xC3\x9F\x65"));
}

TEST(ClipboardTest, ChangesUnderNestedLocksReachTheSystemWholeAtTheLastUnlock)
{
    Fixture f;
    f.board.Lock();
    f.board.Lock();
    ASSERT_TRUE(f.board.AddText(Text("one")));
    ASSERT_TRUE(f.board.AddObjects(Data("VURA")));
    // Two locks are held, so this unlock leaves one and nothing may be pushed yet.
    f.board.Unlock();
    EXPECT_TRUE(f.raw->pushes.empty());
    f.board.Unlock();
    // One push carries both adds; a push for each add would have left two entries.
    EXPECT_EQ(f.raw->pushes,
              std::vector<std::string>{"UTF8_STRING;STRING;com.solbek.vuralith.objects/1;"});
    // An unlock too many tells the system nothing.
    f.board.Unlock();
    EXPECT_EQ(f.raw->pushes.size(), 1u);
    // Outside a lock an add is a lock of its own.
    ASSERT_TRUE(f.board.AddPNG(Data("\x89PNG")));
    EXPECT_EQ(f.raw->pushes.back(), "UTF8_STRING;STRING;com.solbek.vuralith.objects/1;image/png;");
    f.board.Clear();
    EXPECT_EQ(f.raw->pushes.back(), "");
    EXPECT_TRUE(f.board.IsEmpty());
}

TEST(ClipboardTest, PlainTextOntoStyledFormsEmptiesTheBoardFirst)
{
    Fixture f;
    ASSERT_TRUE(f.board.AddRTFText(Data("{\\rtf1 x}")));
    ASSERT_TRUE(f.board.AddHTMLText(Text("<b>x</b>")));
    ASSERT_TRUE(f.board.AddText(Text("plain")));
    EXPECT_EQ(Types(f.board), "UTF8_STRING;STRING;");
    RyOwned<RyData> rtf;
    EXPECT_FALSE(f.board.CopyAsRTFText(rtf.out()));
}

TEST(ClipboardTest, AFileListGoesAsURIsAndAsTextUnlessTextIsThere)
{
    Fixture f;
    // The space becomes %20 and é its two UTF-8 bytes, %C3%A9. The URI list ends its lines with
    // CRLF, while the second form opens with a copy line and has no line end after the last URI.
    ASSERT_TRUE(f.board.AddFileList(Text("/srv/a b\n/srv/é")));
    EXPECT_EQ(Types(f.board), "text/uri-list;x-special/gnome-copied-files;UTF8_STRING;STRING;");
    EXPECT_EQ(Held(f.board, "text/uri-list"), "file:///srv/a%20b\r\nfile:///srv/%C3%A9\r\n");
    EXPECT_EQ(Held(f.board, "x-special/gnome-copied-files"),
              "copy\nfile:///srv/a%20b\nfile:///srv/%C3%A9");
    RyOwned<RyString> paths, text;
    ASSERT_TRUE(f.board.CopyAsFileList(paths.out()));
    EXPECT_EQ(Utf8(paths), "/srv/a b\n/srv/é");
    ASSERT_TRUE(f.board.CopyAsText(text.out()));
    EXPECT_EQ(Utf8(text), "/srv/a b\n/srv/é");

    Fixture g;
    // Text goes on first here, so the file list must leave it in place: the text read back is the
    // note, not /x.
    ASSERT_TRUE(g.board.AddText(Text("note")));
    ASSERT_TRUE(g.board.AddFileList(Text("/x")));
    ASSERT_TRUE(g.board.CopyAsText(text.out()));
    EXPECT_EQ(Utf8(text), "note");
}

TEST(ClipboardTest, ImagesAreAddedByTheirSignature)
{
    struct Row
    {
        const char *name;
        std::string bytes;
        const char *types;
    };
    // The rows with zero bytes give their length, since a string built from a bare literal would
    // stop at the first zero. The two JPEG rows share their first six bytes, so those six alone
    // are too few to be accepted.
    const Row rows[] = {
        {"png", std::string("\x89PNG\r\n\x1A\n", 8), "image/png;"},
        {"gif", "GIF89a", "image/gif;"},
        {"jpeg", std::string("\xFF\xD8\xFF\xE0\0\x10JFI", 9), "image/jpeg;"},
        {"short jpeg", std::string("\xFF\xD8\xFF\xE0\0\x10", 6), ""},
        {"bmp", std::string("BM\x10\0\0\0", 6), "image/bmp;"},
        {"gif of an unknown version", "GIF88a", ""},
        {"text", "hello", ""},
    };
    for (const Row &row : rows)
    {
        Fixture f;
        EXPECT_EQ(f.board.AddImage(Data(row.bytes)), *row.types != 0) << row.name;
        EXPECT_EQ(Types(f.board), row.types) << row.name;
    }
    // A BMP travels as the whole file and comes back so.
    Fixture f;
    ASSERT_TRUE(f.board.AddImage(Data(std::string("BM\x10\0\0\0", 6))));
    RyOwned<RyData> bmp;
    ASSERT_TRUE(f.board.CopyAsBMP(bmp.out()));
    EXPECT_EQ(Bytes(bmp), std::string("BM\x10\0\0\0", 6));
}

TEST(ClipboardTest, TheImageReadIsPNGBeforeJPEG)
{
    Fixture f;
    // JPEG goes on first, so going by the order of adding would give jpeg.
    ASSERT_TRUE(f.board.AddJPEG(Data("jpeg")));
    ASSERT_TRUE(f.board.AddPNG(Data("png")));
    RyOwned<RyData> image;
    ASSERT_TRUE(f.board.CopyAsImage(image.out()));
    EXPECT_EQ(Bytes(image), "png");
}

TEST(ClipboardTest, AnotherProgramsCopyDropsThePrivateDataAndIsReadOnce)
{
    Fixture f;
    // Private data adds no type for other programs to see, yet the board counts as not empty.
    ASSERT_TRUE(f.board.SetPrivateData(RyValueOf(Data("mine").get())));
    EXPECT_EQ(Types(f.board), "");
    EXPECT_FALSE(f.board.IsEmpty());
    // From here until a pull takes this copy, IsOwned answers false.
    f.raw->outside = {{"STRING", "caf\xE9\r\nbar"}, {"application/x-other", "?"}};
    f.board.Lock();
    EXPECT_FALSE(f.board.HasPrivateData());
    RyOwned<RyString> text;
    ASSERT_TRUE(f.board.CopyAsText(text.out()));
    // 8-bit text is Latin-1, its line endings line feeds.
    EXPECT_EQ(Utf8(text), "café\nbar");
    ASSERT_TRUE(f.board.CopyAsText(text.out()));
    f.board.Unlock();
    // Two reads of the text in one lock cost one fetch, and the type nobody asked for is not
    // fetched at all.
    EXPECT_EQ(f.raw->fetches, std::vector<std::string>{"STRING"});
    // The engine's next add replaces the other program's data rather than mixing with it.
    ASSERT_TRUE(f.board.AddObjects(Data("VURA")));
    EXPECT_EQ(Types(f.board), "com.solbek.vuralith.objects/1;");
}

TEST(ClipboardTest, HTMLIsReadInTheEncodingItsMarkNames)
{
    struct Row
    {
        const char *name;
        std::string bytes;
        const char *html;
    };
    // EF BB BF marks UTF-8, FF FE little-endian and FE FF big-endian UTF-16, and the mark is not
    // part of the text. In the seven-byte row the last zero byte is half a unit and is dropped.
    // Without a mark the bytes are read as UTF-8, where a stray FF becomes U+FFFD, EF BF BD.
    const Row rows[] = {
        {"utf-8", "<i>é</i>", "<i>é</i>"},
        {"utf-8 with a mark", "\xEF\xBB\xBF<i>", "<i>"},
        {"utf-16le", std::string("\xFF\xFE<\0i\0>\0\xE9\0", 10), "<i>é"},
        {"utf-16be with an odd byte", std::string("\xFE\xFF\0<\0i\0", 7), "<i"},
        {"bad utf-8",
         "a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const Row &row : rows)
    {
        Fixture f;
        f.raw->outside = {{"text/html", row.bytes}};
        RyOwned<RyString> html;
        ASSERT_TRUE(f.board.CopyAsHTMLText(html.out())) << row.name;
        EXPECT_EQ(Utf8(html), row.html) << row.name;
    }
}

} // namespace
