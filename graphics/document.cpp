// Documents over Cairo's PDF and PostScript surfaces. Links and destinations are the surface's
// tags, emitted in page coordinates on the page's drawing state; an outline entry names its
// destination, which Cairo resolves when the document ends. Each PDF page's content lies in a
// structure element of its own: without one the back end writes a link's structure parent but
// not the element it names, and the file is damaged.
#include "graphics/document.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <cstdio>

#include <new>
#include <string>

#include "graphics/context_internal.h"

// Writes a PDF or PostScript file page by page through one Cairo surface that lives as long as the
// document. Beginning a page sizes the surface and hands out a drawing context; ending it emits
// the page and frees that context, so one page is open at a time. Links and destinations go
// through one helper onto the open page, while outline entries and metadata go to the surface and
// need no page. Errors collect in a flag that refuses further pages and becomes the result of
// finishing.
struct RyGDocument
{
    RyGDocumentKind kind;
    cairo_surface_t *surface = nullptr;
    // Set exactly while a page is open. The document owns it, so the pointer the caller was given
    // dies when the page ends.
    RyGContextRef page = nullptr;
    bool finished = false;
    // Once set it stays set.
    bool failed = false;
};

namespace
{

// A value of a tag's attribute text, quoted, its quotes and backslashes escaped.
std::string Quoted(const char *text)
{
    std::string quoted = "'";
    for (const char *c = text; *c != '\0'; c++)
    {
        // The text O'Neil becomes 'O\'Neil'. Going byte by byte suits UTF-8, whose multibyte
        // characters contain neither of these two bytes.
        if (*c == '\'' || *c == '\\') quoted += '\\';
        quoted += *c;
    }
    return quoted + "'";
}

std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

// Emits the tag on the open page's base layer, in page coordinates.
void Tag(RyGDocumentRef document, const char *name, const std::string &attributes)
{
    // Without an open page, or in PostScript, the tag is silently dropped.
    if (document == nullptr || document->page == nullptr || document->kind != kRyGDocumentPdf)
        return;
    cairo_t *cr = document->page->layer->cr;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // The tag encloses no drawing, so a link's clickable area comes from its rect attribute alone.
    cairo_tag_begin(cr, name, attributes.c_str());
    cairo_tag_end(cr, name);
    cairo_restore(cr);
    RyGCairoForget(document->page->layer->sent);
}

std::string Rect(RyGRectangle area)
{
    // An area at 10, 20 of size 100 by 15 gives rect=[10.000 20.000 100.000 15.000].
    return "rect=[" + Number(area.x) + " " + Number(area.y) + " " + Number(area.width) + " " +
           Number(area.height) + "]";
}

} // namespace

bool RyGDocumentCreate(RyGDocumentKind kind, const char *path, RyGDocumentRef &r_document)
{
    auto *document = new (std::nothrow) RyGDocument;
    if (document == nullptr) return false;
    document->kind = kind;
    // The size is each page's, set when it begins.
    document->surface = kind == kRyGDocumentPdf ? cairo_pdf_surface_create(path, 612, 792)
                                                : cairo_ps_surface_create(path, 612, 792);
    // Cairo answers a failed creation with a surface in an error state, not with null, so the
    // status is tested and the surface destroyed even then.
    if (cairo_surface_status(document->surface) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(document->surface);
        delete document;
        return false;
    }
    r_document = document;
    return true;
}

void RyGDocumentRelease(RyGDocumentRef document)
{
    if (document == nullptr) return;
    (void)RyGDocumentFinish(document);
    // Finishing closes the file but keeps the surface object; this gives up the document's
    // reference to it.
    cairo_surface_destroy(document->surface);
    delete document;
}

bool RyGDocumentBeginPage(RyGDocumentRef document, double width, double height,
                          RyGContextRef &r_context)
{
    if (document->page != nullptr || document->finished || document->failed) return false;
    // Cairo wants the size before anything is drawn on the page, hence before the context exists.
    if (document->kind == kRyGDocumentPdf)
        cairo_pdf_surface_set_size(document->surface, width, height);
    else
        cairo_ps_surface_set_size(document->surface, width, height);
    if (!RyGContextCreateWithSurface(document->surface, document->page))
    {
        document->failed = true;
        return false;
    }
    if (document->kind == kRyGDocumentPdf) cairo_tag_begin(document->page->layer->cr, "Part", "");
    r_context = document->page;
    return true;
}

void RyGDocumentEndPage(RyGDocumentRef document)
{
    if (document->page == nullptr) return;
    // The element opened at the page's start must close on the same cairo_t, before the page is
    // shown.
    if (document->kind == kRyGDocumentPdf) cairo_tag_end(document->page->layer->cr, "Part");
    cairo_show_page(document->page->layer->cr);
    // Read before the release below, after which the context can no longer be asked.
    if (cairo_status(document->page->layer->cr) != CAIRO_STATUS_SUCCESS ||
        !RyGContextIsValid(document->page))
        document->failed = true;
    RyGContextRelease(document->page);
    document->page = nullptr;
}

void RyGDocumentAddLink(RyGDocumentRef document, RyGRectangle area, const char *url)
{
    Tag(document, CAIRO_TAG_LINK, "uri=" + Quoted(url) + " " + Rect(area));
}

void RyGDocumentAddLinkToDestination(RyGDocumentRef document, RyGRectangle area,
                                     const char *destination)
{
    Tag(document, CAIRO_TAG_LINK, "dest=" + Quoted(destination) + " " + Rect(area));
}

void RyGDocumentAddDestination(RyGDocumentRef document, const char *name, RyGPoint at)
{
    Tag(document, CAIRO_TAG_DEST,
        "name=" + Quoted(name) + " x=" + Number(at.x) + " y=" + Number(at.y));
}

int32_t RyGDocumentAddOutlineEntry(RyGDocumentRef document, int32_t parent, const char *title,
                                   const char *destination, bool closed)
{
    // 0 also stands for the top level as a parent, so it can't be mistaken for an entry's id.
    if (document->kind != kRyGDocumentPdf || document->finished) return 0;
    std::string link = "dest=" + Quoted(destination);
    int id = cairo_pdf_surface_add_outline(
        document->surface, parent == 0 ? CAIRO_PDF_OUTLINE_ROOT : parent, title, link.c_str(),
        closed ? cairo_pdf_outline_flags_t(0) : CAIRO_PDF_OUTLINE_FLAG_OPEN);
    return int32_t(id);
}

void RyGDocumentSetMetadata(RyGDocumentRef document, RyGDocumentMetadata key, const char *value)
{
    if (document->finished) return;
    if (document->kind == kRyGDocumentPostScript)
    {
        // Of the keys, PostScript keeps just the title; the others are ignored.
        if (key == kRyGDocumentTitle)
            cairo_ps_surface_dsc_comment(document->surface,
                                         ("%%Title: " + std::string(value)).c_str());
        return;
    }
    // Indexed by the key's value, so the order must match RyGDocumentMetadata:
    // kRyGDocumentSubject, 2, picks the third.
    static const cairo_pdf_metadata_t kKeys[] = {
        CAIRO_PDF_METADATA_TITLE, CAIRO_PDF_METADATA_AUTHOR, CAIRO_PDF_METADATA_SUBJECT,
        CAIRO_PDF_METADATA_KEYWORDS, CAIRO_PDF_METADATA_CREATOR};
    if (key >= kRyGDocumentTitle && key <= kRyGDocumentCreator)
        cairo_pdf_surface_set_metadata(document->surface, kKeys[key], value);
}

bool RyGDocumentFinish(RyGDocumentRef document)
{
    // A repeated call skips the work and answers the same result, which lets release call this
    // unconditionally.
    if (!document->finished)
    {
        RyGDocumentEndPage(document);
        cairo_surface_finish(document->surface);
        document->finished = true;
        // Output is still written while finishing, so a write error may first show here.
        if (cairo_surface_status(document->surface) != CAIRO_STATUS_SUCCESS)
            document->failed = true;
    }
    return !document->failed;
}
