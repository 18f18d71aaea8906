// Images and clips to and from files, from a button's handler: exported PNG, GIF, BMP, PPM and
// JPEG read back by netpbm's own decoders; files netpbm and sox write imported as images and
// audio clips, a movie file's bytes as a video clip; the refusals of an import; an export that
// fails leaving the file it would have replaced whole; and a prepared file's frame left in the
// image cache.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "controls/audio_clip.h"
#include "controls/image/bitmap.h"
#include "controls/image/image.h"
#include "controls/image/image_rep_cache.h"
#include "controls/video_clip.h"
#include "exec/tests/home_stack_test_support.h"
#include "script/secure_mode_mask.h"
#include "testing/temporary_folder.h"

namespace
{

// 16 by 16 in four solid quarters, so that JPEG's blocks keep each colour at its centre.
constexpr uint32_t kSide = 16;
// Colours are 0xAARRGGBB, in the order top left, top right, bottom left, bottom right. All are
// opaque, so a decoded PPM, which has no alpha, can be compared with them directly.
constexpr uint32_t kQuarters[4] = {0xFFC01020, 0xFF20C040, 0xFF3050E0, 0xFFF0F010};

// The bottom half adds 2 to the index and the right half adds 1: (9, 3) gives 0 + 1, the top right
// colour 0xFF20C040, and (3, 9) gives 2, the bottom left one. It has the signature AddImage wants,
// so it serves both to draw the picture and to check it.
uint32_t QuarterAt(uint32_t x, uint32_t y)
{
    return kQuarters[(y >= kSide / 2 ? 2 : 0) + (x >= kSide / 2 ? 1 : 0)];
}

// A file that cannot be opened reads as an empty string, so a comparison with the expected
// contents fails instead of the read itself.
std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The pixels of a binary PPM (maxval 255) as 0xFFRRGGBB; empty when it is not one.
std::vector<uint32_t> ReadPPM(const std::string &path, uint32_t &r_width, uint32_t &r_height)
{
    std::string bytes = ReadFile(path);
    std::istringstream in(bytes);
    std::string magic;
    uint32_t max = 0;
    in >> magic >> r_width >> r_height >> max;
    // Reading the maxval stops right before the single whitespace byte that ends the header.
    // Skipping just that byte puts tellg on the first sample; skipping whitespace in general could
    // eat samples that happen to have the value of a space or newline.
    in.get();
    std::vector<uint32_t> pixels;
    if (magic != "P6" || max != 255) return pixels;
    size_t at = size_t(in.tellg());
    // The product is taken in size_t so that large header values do not wrap in 32 bits. A 16 by
    // 16 picture needs 768 bytes after the header; with fewer the result is empty, though the
    // width and height are already set.
    if (bytes.size() < at + size_t(r_width) * r_height * 3) return pixels;
    for (size_t i = 0; i < size_t(r_width) * r_height; i++)
    {
        // char may be signed: without the step through uint8_t a sample of 0xC0 would widen to
        // 0xFFFFFFC0 and spill over the other channels.
        auto channel = [&](size_t k) { return uint32_t(uint8_t(bytes[at + i * 3 + k])); };
        pixels.push_back(0xFF000000u | channel(0) << 16 | channel(1) << 8 | channel(2));
    }
    return pixels;
}

// Compares the four bytes of a pixel one by one, alpha included, and a difference equal to the
// tolerance still passes: with 12, 0xC0 matches 0xCC but not 0xCD. A tolerance of 0 asks for equal
// pixels.
bool Near(uint32_t left, uint32_t right, uint32_t tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        // The channels are held as signed ints so that their difference may go below zero before
        // abs takes it.
        int a = int(left >> shift & 0xFF), b = int(right >> shift & 0xFF);
        if (std::abs(a - b) > int(tolerance)) return false;
    }
    return true;
}

// The tests put files in m_folder, run a script with RunInButton, and judge it by FirstExecError
// and by what then stands on the card, in the stack or on disk. Images made by AddImage stay open
// until TearDownImages; those an import makes are found with LastImage and opened and closed by
// the test itself.
class ImageFilesTest : public HomeStackTest
{
  protected:
    void TearDown() override
    {
        // The mask is global, so a value left set would have the next test refused disk access.
        RySecureModeMask = 0;
        HomeStackTest::TearDown();
    }
    // Draws a bitmap from the colour function, puts a new image on the card with it and leaves the
    // image open. The colour is a plain function pointer, so a lambda passed here must capture
    // nothing.
    RyImage *AddImage(uint32_t width, uint32_t height, uint32_t (*colour)(uint32_t, uint32_t))
    {
        RyBitmap *bitmap = nullptr;
        EXPECT_TRUE(RyBitmapCreate(width, height, bitmap));
        for (uint32_t y = 0; y < height; y++)
            for (uint32_t x = 0; x < width; x++)
                RyBitmapSetPixel(bitmap, x, y, colour(x, y));
        auto *image = new RyImage;
        image->SetId(m_home->NextObjectId());
        EXPECT_NE(m_card->AddControlOnTop(image), nullptr);
        m_home->AppendControl(image);
        EXPECT_TRUE(image->SetBitmap(bitmap, true));
        // The bitmap is still this function's to free after SetBitmap has been given it.
        RyBitmapDestroy(bitmap);
        (void)image->Open();
        // Remembered so that TearDownImages can pair the Open above with a Close.
        m_opened.push_back(image);
        return image;
    }
    // To be called once, at the end of a test that used AddImage: the list is not emptied, so a
    // second call would close the same images again.
    void TearDownImages()
    {
        for (RyImage *image : m_opened)
            image->Close();
    }
    // A PPM of the four quarters, for the tools to convert.
    std::string WriteQuartersPPM(const std::string &name)
    {
        std::string path = m_folder.PathOf(name);
        std::ofstream out(path, std::ios::binary);
        out << "P6\n" << kSide << " " << kSide << "\n255\n";
        for (uint32_t y = 0; y < kSide; y++)
            for (uint32_t x = 0; x < kSide; x++)
            {
                // The samples go out as red, green, blue and the alpha is dropped: 0xFFC01020
                // becomes the bytes C0 10 20.
                uint32_t pixel = QuarterAt(x, y);
                out.put(char(pixel >> 16 & 0xFF))
                    .put(char(pixel >> 8 & 0xFF))
                    .put(char(pixel & 0xFF));
            }
        // The stream closes as the function returns, so the file is complete before a tool or an
        // import reads it.
        return path;
    }
    // A file of that size holding no blocks, so that a size beyond what a clip holds costs no
    // disk.
    std::string SparseFile(const char *name, uint64_t size)
    {
        std::string path = m_folder.PathOf(name);
        // resize_file needs an existing file. The temporary stream makes one of a single byte and
        // closes it at the end of the statement, before the size is changed.
        std::ofstream(path, std::ios::binary).put('x');
        std::filesystem::resize_file(path, size);
        return path;
    }
    // Returns 0 only when the command ran and succeeded; a tool that is not installed gives
    // another value, so a test asserting 0 fails there. The tool's own messages are dropped.
    static int Shell(const std::string &command)
    {
        return std::system((command + " 2>/dev/null").c_str());
    }
    // The newest image of the card.
    RyImage *LastImage()
    {
        // Walks the image numbers upward from 1 until a lookup finds none and returns the one
        // before, so a card without images gives null.
        RyImage *last = nullptr;
        for (uint32_t number = 1;; number++)
        {
            auto *image =
                dynamic_cast<RyImage *>(m_card->FindControlByNumber(number, kRyTypeImage, 0));
            if (image == nullptr) return last;
            last = image;
        }
    }
    // Where JPEG's blocks keep a quarter's colour: away from the quarters' edges.
    static bool Centre(uint32_t x, uint32_t y)
    {
        // Keeps the inner 4 by 4 pixels of each 8 by 8 block, remainders 2 to 5 both ways: (3, 10)
        // has 3 and 2 and counts, (7, 3) does not. The quarters are 8 wide, so each is one such
        // block.
        return x % 8 >= 2 && x % 8 <= 5 && y % 8 >= 2 && y % 8 <= 5;
    }
    // The first pixel that is not within the tolerance of the quarters (at the centres, with a
    // tolerance), "" when there is none.
    static std::string Mismatch(RyImage &image, uint32_t tolerance)
    {
        RyBitmap *bitmap = nullptr;
        // On success the copy is the caller's and is destroyed below; on failure there is nothing
        // to free.
        if (!image.CopyBitmap(false, bitmap)) return "no pixels";
        std::string out;
        if (bitmap->width != kSide || bitmap->height != kSide)
            out = "size " + std::to_string(bitmap->width) + "x" + std::to_string(bitmap->height);
        // Both loops run only while out is empty. A wrong size therefore skips them, which keeps
        // the reads inside a bitmap smaller than the quarters, and the first bad pixel ends them.
        for (uint32_t y = 0; out.empty() && y < kSide; y++)
            for (uint32_t x = 0; out.empty() && x < kSide; x++)
                if ((tolerance == 0 || Centre(x, y)) &&
                    !Near(RyBitmapGetPixel(bitmap, x, y), QuarterAt(x, y), tolerance))
                    out = "pixel " + std::to_string(x) + "," + std::to_string(y);
        RyBitmapDestroy(bitmap);
        return out;
    }
    // Makes a path a string literal of the script. Nothing is escaped, so the path must hold no
    // double quote.
    std::string Quoted(const std::string &path) { return "\"" + path + "\""; }

    RyTemporaryFolder m_folder{"ry_image_files"};
    std::vector<RyImage *> m_opened;
};

// Each format makes a round trip: the engine encodes the image, an outside decoder turns the file
// into a PPM, and ReadPPM gives back pixels to hold against QuarterAt. An error shared by the
// engine's own encoder and decoder could not hide here.
TEST_F(ImageFilesTest, ExportedFilesDecodeToTheImagesPixelsWithNetpbm)
{
    RyImage *image = AddImage(kSide, kSide, QuarterAt);
    std::string id = std::to_string(image->GetId());
    const struct
    {
        const char *format;
        const char *decoder;
        // The largest difference allowed per channel. A value other than 0 also limits the
        // comparison to the pixels Centre accepts.
        uint32_t tolerance;
    } rows[] = {
        {"png", "pngtopnm", 0},
        {"gif", "giftopnm", 0},
        {"bmp", "bmptopnm", 0},
        {"ppm", "pamtopnm", 0},
        // At the centres of the quarters only JPEG's rounding is left.
        {"jpeg", "djpeg -pnm", 12},
    };
    for (const auto &row : rows)
    {
        std::string file = m_folder.PathOf(std::string("out.") + row.format);
        RunInButton("export image id " + id + " to file " + Quoted(file) + " as " + row.format);
        ASSERT_EQ(FirstExecError(), "") << row.format;
        std::string decoded = file + ".ppm";
        ASSERT_EQ(Shell(std::string(row.decoder) + " < " + file + " > " + decoded), 0)
            << row.format;
        uint32_t width = 0, height = 0;
        std::vector<uint32_t> pixels = ReadPPM(decoded, width, height);
        ASSERT_EQ(width, kSide) << row.format;
        ASSERT_EQ(height, kSide) << row.format;
        // ReadPPM returns no pixels for a bad or short file, even when the header's size was
        // right, so the count must hold before the loops index the vector.
        ASSERT_EQ(pixels.size(), size_t(kSide * kSide)) << row.format;
        for (uint32_t y = 0; y < kSide; y++)
            for (uint32_t x = 0; x < kSide; x++)
            {
                if (row.tolerance != 0 && !Centre(x, y)) continue;
                EXPECT_TRUE(Near(pixels[y * kSide + x], QuarterAt(x, y), row.tolerance))
                    << row.format << " at " << x << "," << y;
            }
    }
    // A snapshot of the image, drawn at its size, is the same picture.
    std::string snapshot = m_folder.PathOf("snapshot.png");
    RunInButton("export snapshot from image id " + id + " to file " + Quoted(snapshot) + " as png");
    ASSERT_EQ(FirstExecError(), "");
    ASSERT_EQ(Shell("pngtopnm < " + snapshot + " > " + snapshot + ".ppm"), 0);
    uint32_t width = 0, height = 0;
    std::vector<uint32_t> pixels = ReadPPM(snapshot + ".ppm", width, height);
    ASSERT_EQ(pixels.size(), size_t(kSide * kSide));
    for (uint32_t y = 0; y < kSide; y++)
        for (uint32_t x = 0; x < kSide; x++)
            EXPECT_EQ(pixels[y * kSide + x], QuarterAt(x, y)) << "snapshot at " << x << "," << y;
    // Nothing of the encoding is left beside the files.
    for (const auto &entry : std::filesystem::directory_iterator(m_folder.Path()))
        EXPECT_EQ(entry.path().string().find(".part"), std::string::npos) << entry.path();
    TearDownImages();
}

// Holds the process's file size limit low while it lives; writes past it fail (EFBIG) instead
// of raising SIGXFSZ.
class FileSizeLimit
{
  public:
    // The order matters: the old limit is saved first, and SIGXFSZ is ignored before the limit
    // drops, because its default action ends the process.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = m_saved;
        // Only the soft limit goes down. The hard one keeps its value, since an unprivileged
        // process that lowered it could not raise it again in the destructor.
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~FileSizeLimit()
    {
        // The limit goes back up before the old handler returns, so no write can meet the low
        // limit with the signal active.
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would restore the limit and the handler a second time, possibly while another object
    // still counts on them.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

  private:
    rlimit m_saved = {};
    void (*m_signal)(int) = nullptr;
};

// An export whose writing fails part way leaves the files it was to replace as they were, and
// no others.
TEST_F(ImageFilesTest, AFailedExportLeavesTheOldFilesWhole)
{
    // Noise, which no encoder packs into a few bytes.
    RyImage *noise = AddImage(64, 64,
                              [](uint32_t x, uint32_t y)
                              { return 0xFF000000u | ((x * 2654435761u) ^ (y * 40503u * 977u)); });
    std::string id = std::to_string(noise->GetId());
    const char *formats[] = {"png", "gif", "bmp", "jpeg", "ppm"};
    for (const char *format : formats)
    {
        std::string file = m_folder.PathOf(std::string("kept.") + format);
        std::string mask = m_folder.PathOf(std::string("kept-mask.") + format);
        // The stream is a temporary, closed at the end of the statement, so the old contents are
        // on disk before the export starts.
        std::ofstream(file, std::ios::binary) << "old picture";
        std::ofstream(mask, std::ios::binary) << "old mask";
        {
            // A 64 by 64 mask is 8 bytes a row, 512 in all plus a short header, and can fit under
            // 600, while the raw PPM needs 12288 bytes for its samples. A mask that was written in
            // full must still not replace the old one when the picture fails. The block ends the
            // limit before the checks and the second export.
            FileSizeLimit limit(600);
            RunInButton("export image id " + id + " to file " + Quoted(file) + " with mask " +
                        Quoted(mask) + " as " + format);
        }
        EXPECT_EQ(FirstExecError(), "190") << format;
        EXPECT_EQ(ReadFile(file), "old picture") << format;
        EXPECT_EQ(ReadFile(mask), "old mask") << format;
        // Without the limit the same export replaces both.
        RunInButton("export image id " + id + " to file " + Quoted(file) + " with mask " +
                    Quoted(mask) + " as " + format);
        EXPECT_EQ(FirstExecError(), "") << format;
        EXPECT_NE(ReadFile(file), "old picture") << format;
        // The mask comes out as a binary PBM whatever the format of the picture, and P4 is how
        // such a file begins.
        EXPECT_EQ(ReadFile(mask).substr(0, 2), "P4") << format;
    }
    size_t entries = 0;
    for (const auto &entry : std::filesystem::directory_iterator(m_folder.Path()))
        entries += entry.is_regular_file() ? 1 : 0;
    // Five formats with a picture and a mask each make 10 files; a partial file left by a failed
    // export would raise the count.
    EXPECT_EQ(entries, 2 * std::size(formats));
    TearDownImages();
}

TEST_F(ImageFilesTest, FilesNetpbmWritesImportAsImagesWithTheirPixels)
{
    std::string ppm = WriteQuartersPPM("quarters.ppm");
    const struct
    {
        const char *name;
        // Reads the PPM on its standard input and writes the format to its standard output; cat
        // leaves the PPM as it is.
        const char *encoder;
        uint32_t tolerance;
    } rows[] = {
        {"q.png", "pnmtopng", 0},
        {"q.gif", "ppmtogif", 0},
        {"q.bmp", "ppmtobmp", 0},
        {"q.ppm", "cat", 0},
        {"q.jpg", "pnmtojpeg --quality=95", 12},
    };
    for (const auto &row : rows)
    {
        std::string file = m_folder.PathOf(row.name);
        ASSERT_EQ(Shell(std::string(row.encoder) + " < " + ppm + " > " + file), 0) << row.name;
        // The script also reports what the import left in the variable it, and the name of the new
        // image.
        std::string out = RunInButton("import paint from file " + Quoted(file) +
                                      "\nput word 1 of it && the name of last image into gOut");
        ASSERT_EQ(FirstExecError(), "") << row.name;
        // The first word is the type from it, the rest is the image's name, which quotes the file
        // name without its folder: image image "q.png".
        EXPECT_EQ(out, std::string("image image \"") + row.name + "\"") << row.name;
        // The images of earlier rows stay on the card, so the one just imported is the last, not
        // the only one.
        RyImage *image = LastImage();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetRect().width, kSide) << row.name;
        (void)image->Open();
        EXPECT_EQ(Mismatch(*image, row.tolerance), "") << row.name;
        image->Close();
    }
}

TEST_F(ImageFilesTest, AMaskFileClearsThePixelsItLeavesOut)
{
    std::string ppm = WriteQuartersPPM("quarters.ppm");
    // The mask keeps its white pixels: the right half of it is black, and of the picture the
    // right half becomes transparent.
    std::string mask = m_folder.PathOf("mask.pbm");
    {
        // The block closes the stream, so the mask is wholly written before the import reads it.
        std::ofstream out(mask);
        out << "P1\n" << kSide << " " << kSide << "\n";
        for (uint32_t y = 0; y < kSide; y++)
            for (uint32_t x = 0; x < kSide; x++)
                out << (x < kSide / 2 ? "0 " : "1 ");
    }
    RunInButton("import paint from file " + Quoted(ppm) + " with mask " + Quoted(mask));
    ASSERT_EQ(FirstExecError(), "");
    RyImage *image = LastImage();
    ASSERT_NE(image, nullptr);
    (void)image->Open();
    RyBitmap *bitmap = nullptr;
    ASSERT_TRUE(image->CopyBitmap(false, bitmap));
    EXPECT_EQ(RyBitmapGetPixel(bitmap, 1, 1), QuarterAt(1, 1));
    // Only the alpha is compared, as the colour under a transparent pixel does not show.
    EXPECT_EQ(RyBitmapGetPixel(bitmap, kSide - 1, 1) >> 24, 0u);
    RyBitmapDestroy(bitmap);
    image->Close();
}

TEST_F(ImageFilesTest, RefusedImportsMakeNothing)
{
    std::string text = m_folder.PathOf("notes.txt");
    std::ofstream(text) << "no picture in here\n";
    std::string good = WriteQuartersPPM("good.ppm");
    // Each row has one reason to be refused. The movie is 4294967297 bytes long, which cut to 32
    // bits would read as 1, so a size checked after narrowing would let it through.
    const struct
    {
        const char *name;
        std::string script;
        uint32_t secure_mask;
        bool cant_modify;
        const char *error;
    } rows[] = {
        {"a missing file", "import paint from file " + Quoted(m_folder.PathOf("none.png")), 0,
         false, "262"},
        {"a missing mask",
         "import paint from file " + Quoted(good) + " with mask " +
             Quoted(m_folder.PathOf("none.pbm")),
         0, false, "262"},
        {"a text file", "import paint from file " + Quoted(text), 0, false, "263"},
        {"a stack that cannot change", "import paint from file " + Quoted(good), 0, true, "264"},
        {"no disk access", "import paint from file " + Quoted(good), 1u << kRySecureModeDisk, false,
         "679"},
        {"an audio clip without disk access", "import audioClip from file " + Quoted(good),
         1u << kRySecureModeDisk, false, "679"},
        {"an audio clip into a stack that cannot change",
         "import audioClip from file " + Quoted(good), 0, true, "264"},
        {"a missing audio clip", "import audioClip from file " + Quoted(m_folder.PathOf("x.wav")),
         0, false, "262"},
        {"a video clip without disk access", "import videoClip from file " + Quoted(good),
         1u << kRySecureModeDisk, false, "679"},
        {"a video clip into a stack that cannot change",
         "import videoClip from file " + Quoted(good), 0, true, "264"},
        {"a missing video clip", "import videoClip from file " + Quoted(m_folder.PathOf("x.mov")),
         0, false, "262"},
        {"a folder as a video clip", "import videoClip from file " + Quoted(m_folder.PathOf("")), 0,
         false, "262"},
        {"a movie beyond a 32-bit byte count",
         "import videoClip from file " + Quoted(SparseFile("huge.mov", (uint64_t(1) << 32) + 1)), 0,
         false, "263"},
    };
    for (const auto &row : rows)
    {
        // The mask and the stack's flag are set for one row and cleared after its script, so that
        // no row is refused for the reason of the one before.
        RySecureModeMask = row.secure_mask;
        m_home->SetFlag(row.cant_modify, kRyStackFlagCantModify);
        RunInButton(row.script);
        // Only the first three characters, the error's number, are compared; what may follow is
        // ignored.
        EXPECT_EQ(FirstExecError().substr(0, 3), row.error) << row.name;
        RySecureModeMask = 0;
        m_home->SetFlag(false, kRyStackFlagCantModify);
        // The rows share one stack, so an object made by any row would show up here.
        EXPECT_EQ(LastImage(), nullptr) << row.name;
        EXPECT_EQ(m_home->GetClips(kRyTypeAudioClip), nullptr) << row.name;
        EXPECT_EQ(m_home->GetClips(kRyTypeVideoClip), nullptr) << row.name;
    }
}

TEST_F(ImageFilesTest, SoundFilesSoxWritesImportAsAudioClips)
{
    const struct
    {
        const char *name;
        const char *options;
        // The frames are the rate times the 0.1 seconds sox is asked for: 22050 gives 2205, 8000
        // gives 800, and 11025 gives 1102.5, which is why the check below allows one frame either
        // way.
        uint32_t rate, channels, frames;
    } rows[] = {
        {"tone.wav", "-r 22050 -c 1 -b 16", 22050, 1, 2205},
        {"tone.aiff", "-r 11025 -c 2 -b 16", 11025, 2, 1102},
        {"tone.au", "-r 8000 -c 1 -e mu-law", 8000, 1, 800},
    };
    for (const auto &row : rows)
    {
        std::string file = m_folder.PathOf(row.name);
        ASSERT_EQ(Shell(std::string("sox -n ") + row.options + " " + file + " synth 0.1 sine 440"),
                  0)
            << row.name;
        RunInButton("import audioClip from file " + Quoted(file));
        ASSERT_EQ(FirstExecError(), "") << row.name;
        RyObject *clips = m_home->GetClips(kRyTypeAudioClip);
        ASSERT_NE(clips, nullptr);
        // GetClips gives the first clip of a ring, so the one before it is the last, the clip this
        // row has just added.
        auto *clip = dynamic_cast<RyAudioClip *>(static_cast<RyObject *>(clips->Prev()));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(Utf8(RyNameGetString(clip->GetName())), row.name);
        EXPECT_EQ(clip->GetRate(), row.rate) << row.name;
        EXPECT_EQ(clip->GetChannels(), row.channels) << row.name;
        // One frame holds a sample for each channel: 16-bit mono takes 2 bytes, so the 2205 frames
        // of tone.wav come to about 4410 bytes. The clip's own width is used, so the check does
        // not depend on how the samples are stored.
        uint32_t frame_bytes = clip->GetChannels() * clip->GetWidth();
        ASSERT_NE(frame_bytes, 0u);
        // sox rounds the length to whole frames either way.
        EXPECT_NEAR(double(clip->GetByteCount() / frame_bytes), double(row.frames), 1.0)
            << row.name;
    }
}

TEST_F(ImageFilesTest, AMovieFileImportsAsAVideoClipHoldingItsBytes)
{
    // Not decoded: any bytes are kept as they are, zero bytes and high ones too.
    std::string bytes("\0\0\0\x18"
                      "ftypmp42\xFF\x80\0\x01",
                      16);
    // As 7 is odd, i * 7 passes through all 256 byte values before it repeats.
    for (int i = 0; i < 5000; i++)
        bytes.push_back(char(i * 7));
    const struct
    {
        const char *name;
        std::string contents;
    } rows[] = {
        {"clip.mp4", bytes},
        {"empty.mov", ""},
        {"clip.mp4", bytes.substr(0, 100)},
    };
    std::vector<uint32_t> ids;
    for (const auto &row : rows)
    {
        std::string path = m_folder.PathOf(row.name);
        // Opening the stream truncates the file, so the third row replaces clip.mp4 on disk with
        // its first 100 bytes while the clip imported from it earlier stays in the stack.
        std::ofstream(path, std::ios::binary) << row.contents;
        std::string out = RunInButton("import videoClip from file " + Quoted(path) +
                                      "\nput the number of videoClips && the short name of last "
                                      "videoClip into gOut");
        ASSERT_EQ(FirstExecError(), "") << row.name;
        // ids holds the clips of the rows before, so the first row expects "1 clip.mp4" and the
        // second "2 empty.mov".
        EXPECT_EQ(out, std::to_string(ids.size() + 1) + " " + row.name);
        RyObject *clips = m_home->GetClips(kRyTypeVideoClip);
        ASSERT_NE(clips, nullptr);
        auto *clip = dynamic_cast<RyVideoClip *>(static_cast<RyObject *>(clips->Prev()));
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(Utf8(RyNameGetString(clip->GetName())), row.name);
        ASSERT_EQ(clip->GetByteCount(), row.contents.size()) << row.name;
        // An empty clip need not have a data pointer to build a string from; its byte count of 0
        // has been checked already.
        if (!row.contents.empty())
        {
            EXPECT_EQ(
                std::string(reinterpret_cast<const char *>(clip->GetData()), clip->GetByteCount()),
                row.contents)
                << row.name;
        }
        ids.push_back(clip->GetId());
    }
    // Each import is a clip of its own, a second of the same name included.
    EXPECT_EQ(m_home->CountClips(kRyTypeVideoClip), 3u);
    EXPECT_NE(ids[0], ids[2]);
}

TEST_F(ImageFilesTest, APreparedFileLeavesItsFrameInTheImageCache)
{
    std::string ppm = WriteQuartersPPM("quarters.ppm");
    std::string png = m_folder.PathOf("cached.png");
    ASSERT_EQ(Shell("pnmtopng < " + ppm + " > " + png), 0);
    uint64_t before = RyImageRepCacheGetUsage();
    RunInButton("prepare image file " + Quoted(png));
    EXPECT_EQ(FirstExecError(), "");
    // The frame is 16 by 16 pixels of 4 bytes, 1024 in all. The cache may count more than the
    // pixels, hence at least and not exactly.
    EXPECT_GE(RyImageRepCacheGetUsage(), before + kSide * kSide * 4);
}

} // namespace
