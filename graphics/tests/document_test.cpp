// Documents written through the back end and read back by independent tools: poppler's pdfinfo
// and pdftotext, qpdf's structure check and its JSON view of the outline and the links, and
// ghostscript's page count for PostScript.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "graphics/document.h"
#include "graphics/text.h"
#include "platform/host/host_fonts.h"

namespace
{

// Folds standard error into the captured text, so a tool's complaint shows up in the failed check.
// The appended redirect binds to the last command of a shell list only. The result is empty if
// popen fails, and the exit status from pclose is dropped, so a caller who needs one has to echo
// it.
std::string Output(const std::string &command)
{
    std::string output;
    FILE *pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, count);
    pclose(pipe);
    return output;
}

// Gives each test a host font and a temporary folder of its own, so output files of tests running
// side by side cannot collide.
class GraphicsDocument : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The braces zero the whole structure, which also terminates the face name, since the copy
        // below brings no terminator.
        HostLogicalFont logical{};
        std::u16string face = u"DejaVu Sans";
        std::copy(face.begin(), face.end(), logical.face);
        logical.height = -20;
        logical.weight = 400;
        ASSERT_TRUE(HostFontCreate(logical, m_handle));
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/ry_document_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_folder = pattern;
        m_font = RyGFont{m_handle, 20, 0, 16, 5, 0, 0};
    }
    void TearDown() override
    {
        // GoogleTest runs this even after a fatal failure in SetUp. The folder name may then still
        // be empty, and rm -f without an operand removes nothing.
        HostFontDestroy(m_handle);
        (void)std::system(("rm -rf " + m_folder).c_str());
    }

    // The length goes over in bytes, two for each UTF-16 unit: u"page" is passed as 8.
    void Text(RyGContextRef context, const std::u16string &text, float x, float y)
    {
        RyGContextDrawPlatformText(context, text.data(), uint32_t(text.size() * 2), {x, y}, m_font,
                                   false);
    }

    HostFontRef m_handle = nullptr;
    RyGFont m_font{};
    std::string m_folder;
};

TEST_F(GraphicsDocument, APdfKeepsPagesTextLinksOutlineAndMetadata)
{
    std::string path = m_folder + "/out.pdf";
    RyGDocumentRef document;
    ASSERT_TRUE(RyGDocumentCreate(kRyGDocumentPdf, path.c_str(), document));
    RyGDocumentSetMetadata(document, kRyGDocumentTitle, "A Title's Test");
    RyGDocumentSetMetadata(document, kRyGDocumentAuthor, "Somebody");
    RyGContextRef page;
    ASSERT_TRUE(RyGDocumentBeginPage(document, 612, 792, page));
    Text(page, u"Gr\u00FC\u00DFe aus Wien", 72, 100);
    RyGDocumentAddLink(document, {72, 200, 100, 20}, "https://example.test/a?b='c'");
    // The destination is named here before page two defines it, so the back end has to resolve
    // names that come later.
    RyGDocumentAddLinkToDestination(document, {72, 300, 100, 20}, "second");
    RyGContextRef again;
    // Only one page may be open at a time; the refused call must leave the first page usable, as
    // it is ended normally next.
    EXPECT_FALSE(RyGDocumentBeginPage(document, 612, 792, again));
    RyGDocumentEndPage(document);
    ASSERT_TRUE(RyGDocumentBeginPage(document, 792, 612, page));
    Text(page, u"\u0645\u0631\u062D\u0628\u0627 and more", 72, 100);
    RyGDocumentAddDestination(document, "second", {0, 0});
    RyGDocumentEndPage(document);
    // The number returned for an entry is what nests another under it: 0 puts Chapter at the top
    // level, and Chapter's own number puts Section beneath it.
    int32_t top = RyGDocumentAddOutlineEntry(document, 0, "Chapter", "second", true);
    EXPECT_NE(top, 0);
    EXPECT_NE(RyGDocumentAddOutlineEntry(document, top, "Section", "second", false), 0);
    // The tools below open the file by its path, so it has to be finished first.
    EXPECT_TRUE(RyGDocumentFinish(document));
    RyGDocumentRelease(document);

    std::string info = Output("pdfinfo -f 1 -l 2 " + path);
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 size:  612 x 792"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  792 x 612"), std::string::npos) << info;
    EXPECT_NE(info.find("Title:           A Title's Test"), std::string::npos) << info;
    EXPECT_NE(info.find("Author:          Somebody"), std::string::npos) << info;
    EXPECT_NE(Output("pdftotext -f 1 -l 1 " + path + " -").find("Gr\u00FC\u00DFe aus Wien"),
              std::string::npos);
    // The two scripts are looked for separately, which leaves open what pdftotext puts between a
    // right-to-left run and a left-to-right one.
    std::string second = Output("pdftotext -f 2 -l 2 " + path + " -");
    EXPECT_NE(second.find("\u0645\u0631\u062D\u0628\u0627"), std::string::npos) << second;
    EXPECT_NE(second.find("and more"), std::string::npos) << second;
    // qpdf's report is discarded and only its exit status is compared; 0 means neither errors nor
    // warnings.
    EXPECT_EQ(Output("qpdf --check " + path + " >/dev/null; echo $?"), "0\n");
    std::string json = Output("qpdf --json " + path);
    EXPECT_NE(json.find("https://example.test/a?b='c'"), std::string::npos);
    EXPECT_NE(json.find("\"title\": \"Chapter\""), std::string::npos);
    EXPECT_NE(json.find("\"title\": \"Section\""), std::string::npos);
}

TEST_F(GraphicsDocument, APostScriptDocumentHasItsPages)
{
    std::string path = m_folder + "/out.ps";
    RyGDocumentRef document;
    ASSERT_TRUE(RyGDocumentCreate(kRyGDocumentPostScript, path.c_str(), document));
    RyGDocumentSetMetadata(document, kRyGDocumentTitle, "Printed");
    for (int i = 0; i < 3; i++)
    {
        RyGContextRef page;
        ASSERT_TRUE(RyGDocumentBeginPage(document, 612, 792, page));
        Text(page, u"page", 72, 100);
        RyGDocumentEndPage(document);
    }
    EXPECT_TRUE(RyGDocumentFinish(document));
    RyGDocumentRelease(document);
    // The bbox device prints one high-resolution box for each page, on standard error, which
    // Output captures. Without -dBATCH ghostscript would wait at its prompt and the read would not
    // end.
    std::string boxes = Output("gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=bbox " + path);
    size_t pages = 0;
    for (size_t at = boxes.find("%%HiResBoundingBox"); at != std::string::npos;
         at = boxes.find("%%HiResBoundingBox", at + 1))
        pages++;
    EXPECT_EQ(pages, 3u) << boxes;
}

TEST_F(GraphicsDocument, AFileThatCannotBeMadeIsNoDocument)
{
    RyGDocumentRef document = nullptr;
    // The subfolder is never created, so the file cannot be opened for writing.
    std::string path = m_folder + "/missing/out.pdf";
    EXPECT_FALSE(RyGDocumentCreate(kRyGDocumentPdf, path.c_str(), document));
}

} // namespace
