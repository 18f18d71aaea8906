// The PDF printer over the graphics library's documents. The document is written into a new
// file beside the target (made afresh, so no link in its place is followed) and renamed over it
// only when it ended well: an aborted or failed document leaves the target as it was.
#include "platform/linux/pdf_printer.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "graphics/document.h"
#include "graphics/image.h"
#include "graphics/layer.h"
#include "graphics/path.h"
#include "graphics/text.h"
#include "platform/host/host_files.h"
#include "platform/linux/document_outline.h"

namespace
{

// Turns a custom printer's calls into drawing on one document at a time, with all state kept in
// this object behind the operations table. BeginDocument opens the document on a temporary file,
// BeginPage supplies the context that the drawing calls share, and EndDocument finishes the file
// and renames it. Drawing calls save the context, clip, draw and restore it, so none leaves state
// behind for the next. The first error sets a flag that makes later drawing and the ending of the
// document fail too, until another document begins.
struct PdfPrinter : RyCustomPrinterObject
{
    RyGDocumentRef document = nullptr;
    // Non-null only between BeginPage and EndPage. It comes from the document and is never
    // released on its own here.
    RyGContextRef page = nullptr;
    std::string target;
    // Non-empty while there is a file to delete; cleared after a successful rename so that Forget
    // leaves the finished output alone.
    std::string temporary;
    bool failed = false;
    RyDocumentOutline outline;
};

// The cast is unchecked: the object must be one that RyCustomPrinterCreate made.
PdfPrinter &Of(RyCustomPrinterObject *printer)
{
    return *static_cast<PdfPrinter *>(printer);
}

// Every drawing operation needs a page and a printer that has not failed.
bool Drawable(PdfPrinter &p)
{
    return !p.failed && p.page != nullptr;
}

// Always returns false, so that an operation can record the failure and report it in one
// statement.
bool Fail(PdfPrinter &p)
{
    p.failed = true;
    return false;
}

// Gives up the document and its file, and may be called when there is neither. The document is
// released before its file is deleted, and the page pointer is dropped with it because it belongs
// to that document. The failure flag stays as it was, so Status still reports an error after an
// abort.
void Forget(PdfPrinter &p)
{
    if (p.document != nullptr) RyGDocumentRelease(p.document);
    p.document = nullptr;
    p.page = nullptr;
    if (!p.temporary.empty()) (void)HostFileDelete(p.temporary.c_str());
    p.temporary.clear();
}

void Destroy(RyCustomPrinterObject *printer)
{
    Forget(Of(printer));
    delete &Of(printer);
}

bool CanDrawPaint(RyCustomPrinterObject *, const RyCustomPrinterPaintQuery &query)
{
    return query.kind == kRyCustomPaintSolid;
}

// A range test, so it relies on the image kinds between opaque and translucent being consecutive
// numbers.
bool CanDrawImage(RyCustomPrinterObject *, uint32_t kind)
{
    return kind >= kRyCustomImageOpaque && kind <= kRyCustomImageTranslucent;
}

// Both ends of the opacity range are accepted; a NaN fails the comparisons and is refused.
bool CanDrawGroup(RyCustomPrinterObject *, uint32_t blend_mode, double opacity)
{
    return blend_mode == kRyCustomBlendNormal && opacity >= 0 && opacity <= 1;
}

uint32_t Status(RyCustomPrinterObject *printer)
{
    return Of(printer).failed ? 1 : 0;
}

// Matches without regard to case, so "Title" finds the "title" entry. Null means an unknown name,
// which BeginDocument skips without failing. The table is static, so the returned pointer stays
// valid.
const RyGDocumentMetadata *MetadataKey(const char *name)
{
    static const struct
    {
        const char *name;
        RyGDocumentMetadata key;
    } kKeys[] = {{"title", kRyGDocumentTitle},
                 {"author", kRyGDocumentAuthor},
                 {"subject", kRyGDocumentSubject},
                 {"keywords", kRyGDocumentKeywords},
                 {"creator", kRyGDocumentCreator}};
    for (const auto &entry : kKeys)
        if (strcasecmp(entry.name, name) == 0) return &entry.key;
    return nullptr;
}

// A second call while a document is open fails and marks that open document as failed too. Past
// that check, the flag and the outline are reset, so one printer can serve several documents in
// turn.
bool BeginDocument(RyCustomPrinterObject *printer, const RyCustomPrinterDocument &document)
{
    PdfPrinter &p = Of(printer);
    if (p.document != nullptr || document.output_file == nullptr || *document.output_file == '\0')
        return Fail(p);
    p.failed = false;
    p.outline.Clear();
    char *temporary = nullptr;
    HostFile *file = nullptr;
    if (!HostFileCreateTemporary(document.output_file, temporary, file)) return Fail(p);
    p.temporary = temporary;
    // The name has been copied by now. The handle is closed next because the library is given the
    // path, not the open file.
    std::free(temporary);
    (void)HostFileClose(file);
    p.target = document.output_file;
    if (!RyGDocumentCreate(kRyGDocumentPdf, p.temporary.c_str(), p.document))
    {
        // Cleared first so that Forget only deletes the temporary file and does not release a
        // document that was never created.
        p.document = nullptr;
        Forget(p);
        return Fail(p);
    }
    if (document.title != nullptr && *document.title != '\0')
        RyGDocumentSetMetadata(p.document, kRyGDocumentTitle, document.title);
    // Options are applied after the title, so a "title" option is set second.
    for (uint32_t i = 0; i < document.option_count; i++)
        if (const RyGDocumentMetadata *key = MetadataKey(document.option_names[i]))
            RyGDocumentSetMetadata(p.document, *key, document.option_values[i]);
    return true;
}

void AbortDocument(RyCustomPrinterObject *printer)
{
    Forget(Of(printer));
}

// The document is released before the rename, whether or not it finished well. An earlier failure
// skips finishing altogether, and then, as after a failed rename, Forget deletes the temporary
// file.
bool EndDocument(RyCustomPrinterObject *printer)
{
    PdfPrinter &p = Of(printer);
    if (p.document == nullptr) return Fail(p);
    bool done = !p.failed && RyGDocumentFinish(p.document);
    RyGDocumentRelease(p.document);
    p.document = nullptr;
    p.page = nullptr;
    if (done && HostFileRename(p.temporary.c_str(), p.target.c_str()))
    {
        p.temporary.clear();
        return true;
    }
    Forget(p);
    return Fail(p);
}

// Pages do not nest: the previous one must have ended. Width and height are in page points, while
// drawing uses paper units: at a scale of 0.75, a paper 816 wide fills a page of 612 points. A
// scale of zero or less is ignored.
bool BeginPage(RyCustomPrinterObject *printer, const RyCustomPrinterPage &page)
{
    PdfPrinter &p = Of(printer);
    if (p.failed || p.document == nullptr || p.page != nullptr || page.width <= 0 ||
        page.height <= 0)
        return Fail(p);
    if (!RyGDocumentBeginPage(p.document, page.width, page.height, p.page))
    {
        p.page = nullptr;
        return Fail(p);
    }
    // The paper in page points is the paper's size over the scale: drawn at the scale, it
    // fills the page.
    if (page.scale > 0 && page.scale != 1)
        RyGContextScaleCTM(p.page, float(page.scale), float(page.scale));
    return true;
}

bool EndPage(RyCustomPrinterObject *printer)
{
    PdfPrinter &p = Of(printer);
    if (!Drawable(p)) return Fail(p);
    RyGDocumentEndPage(p.document);
    p.page = nullptr;
    return true;
}

// Converts edges to origin and size: left 10 and right 110 become x 10 and width 100.
RyGRectangle Rect(const RyCustomPrinterRect &r)
{
    return {float(r.left), float(r.top), float(r.right - r.left), float(r.bottom - r.top)};
}

// The opacity is set inside the saved state and before the group begins. Each successful call
// needs an EndGroup, which ends the group and then restores, the reverse of the order here.
bool BeginGroup(RyCustomPrinterObject *printer, uint32_t blend_mode, double opacity,
                const RyCustomPrinterRect &bounds)
{
    PdfPrinter &p = Of(printer);
    if (!Drawable(p) || !CanDrawGroup(printer, blend_mode, opacity)) return Fail(p);
    RyGContextSave(p.page);
    RyGContextClipToRect(p.page, Rect(bounds));
    RyGContextSetOpacity(p.page, float(opacity));
    RyGContextBegin(p.page, true);
    return true;
}

bool EndGroup(RyCustomPrinterObject *printer)
{
    PdfPrinter &p = Of(printer);
    if (!Drawable(p)) return Fail(p);
    RyGContextEnd(p.page);
    RyGContextRestore(p.page);
    return true;
}

RyGAffineTransform Transform(const RyCustomPrinterTransform &t)
{
    return {float(t.m[0]), float(t.m[1]), float(t.m[2]),
            float(t.m[3]), float(t.m[4]), float(t.m[5])};
}

RyGPoint Point(const double *at)
{
    return {float(at[0]), float(at[1])};
}

// The path as the library's; false for a command it does not know.
bool MakePath(const RyCustomPrinterPath &path, RyGPathRef &r_path)
{
    if (!RyGPathCreateMutable(r_path)) return false;
    // The commands alone decide how many numbers are read: a move, a line, a cubic and a close
    // take 2 + 2 + 6 + 0 = 10. The points array must hold at least that many.
    const double *at = path.points;
    for (uint32_t i = 0; i < path.command_count; i++)
    {
        switch (path.commands[i])
        {
        // An end command stops the path even when the count covers further commands.
        case kRyCustomPathEnd:
            return true;
        case kRyCustomPathClose:
            RyGPathCloseSubpath(r_path);
            break;
        case kRyCustomPathMove:
            RyGPathMoveTo(r_path, Point(at));
            at += 2;
            break;
        case kRyCustomPathLine:
            RyGPathLineTo(r_path, Point(at));
            at += 2;
            break;
        case kRyCustomPathCubic:
            RyGPathCubicTo(r_path, Point(at), Point(at + 2), Point(at + 4));
            at += 6;
            break;
        case kRyCustomPathQuadratic:
            RyGPathQuadraticTo(r_path, Point(at), Point(at + 2));
            at += 4;
            break;
        default:
            RyGPathRelease(r_path);
            return false;
        }
    }
    return true;
}

// Clip, transform and paint of one drawing operation, undone by Finish.
bool Prepare(PdfPrinter &p, const RyCustomPrinterPaint &paint,
             const RyCustomPrinterTransform &transform, const RyCustomPrinterRect &clip)
{
    // Fails before anything is saved, so callers must restore the context only after a true
    // result.
    if (!Drawable(p) || paint.kind != kRyCustomPaintSolid) return false;
    RyGContextSave(p.page);
    // The clip comes before the transform and so is in page coordinates: under a transform that
    // doubles sizes, a clip 100 wide still covers 100 units, not 200.
    RyGContextClipToRect(p.page, Rect(clip));
    RyGContextConcatCTM(p.page, Transform(transform));
    RyGContextSetFillRGBAColor(p.page, float(paint.red), float(paint.green), float(paint.blue), 1);
    RyGContextSetStrokeRGBAColor(p.page, float(paint.red), float(paint.green), float(paint.blue),
                                 1);
    return true;
}

bool Fill(RyCustomPrinterObject *printer, const RyCustomPrinterPath &path, bool even_odd,
          const RyCustomPrinterPaint &paint, const RyCustomPrinterTransform &transform,
          const RyCustomPrinterRect &clip)
{
    PdfPrinter &p = Of(printer);
    RyGPathRef shape = nullptr;
    if (!MakePath(path, shape)) return Fail(p);
    bool done = Prepare(p, paint, transform, clip);
    if (done)
    {
        RyGContextSetFillRule(p.page, even_odd ? kRyGFillRuleEvenOdd : kRyGFillRuleNonZero);
        done = RyGContextFillPath(p.page, shape);
        RyGContextRestore(p.page);
    }
    RyGPathRelease(shape);
    // Reached with the path already released; a refused paint, a missing page and a failed fill
    // all mark the printer as failed here.
    return done || Fail(p);
}

bool Stroke(RyCustomPrinterObject *printer, const RyCustomPrinterPath &path,
            const RyCustomPrinterStroke &stroke, const RyCustomPrinterPaint &paint,
            const RyCustomPrinterTransform &transform, const RyCustomPrinterRect &clip)
{
    PdfPrinter &p = Of(printer);
    RyGPathRef shape = nullptr;
    if (!MakePath(path, shape)) return Fail(p);
    bool done = Prepare(p, paint, transform, clip);
    if (done)
    {
        RyGContextSetStrokeWidth(p.page, float(stroke.thickness));
        // Cap and join are cast, not mapped, so the interface's numbers must agree with the
        // library's enumerations.
        RyGContextSetStrokeCapStyle(p.page, RyGCapStyle(stroke.cap));
        RyGContextSetStrokeJoinStyle(p.page, RyGJoinStyle(stroke.join));
        RyGContextSetStrokeMiterLimit(p.page, float(stroke.miter_limit));
        // The dashes are copied to get the floats the library takes; a count of zero passes an
        // empty list.
        std::vector<float> dashes(stroke.dashes, stroke.dashes + stroke.dash_count);
        RyGContextSetStrokeDashes(p.page, float(stroke.dash_offset), dashes.data(),
                                  uint32_t(dashes.size()));
        done = RyGContextStrokePath(p.page, shape);
        RyGContextRestore(p.page);
    }
    RyGPathRelease(shape);
    return done || Fail(p);
}

// Images have no paint, so this repeats the save, clip and transform steps of Prepare without the
// colours.
bool DrawImage(RyCustomPrinterObject *printer, const RyCustomPrinterImage &image,
               const RyCustomPrinterTransform &transform, const RyCustomPrinterRect &clip)
{
    PdfPrinter &p = Of(printer);
    // The size is multiplied in 64 bits: a stride of 65536 with 65536 rows gives 4294967296, which
    // would wrap to 0 in 32 bits and pass the check.
    if (!Drawable(p) || image.pixels == nullptr || image.width == 0 || image.height == 0 ||
        uint64_t(image.stride) * image.height > image.byte_count)
        return Fail(p);
    RyGRaster raster{image.kind == kRyCustomImageOpaque ? kRyGRasterFormatXRGB
                                                        : kRyGRasterFormatARGB,
                     image.width, image.height, image.stride, const_cast<void *>(image.pixels)};
    RyGImageRef drawn = nullptr;
    if (!RyGImageCreateWithRaster(raster, drawn)) return Fail(p);
    RyGContextSave(p.page);
    RyGContextClipToRect(p.page, Rect(clip));
    RyGContextConcatCTM(p.page, Transform(transform));
    // Drawn at one unit per pixel from the origin; the transform alone gives the image its place
    // and size on the page.
    RyGContextDrawImage(p.page, drawn, {0, 0, float(image.width), float(image.height)},
                        kRyGImageFilterNone);
    RyGContextRestore(p.page);
    RyGImageRelease(drawn);
    return true;
}

bool DrawGlyphRun(RyCustomPrinterObject *printer, const RyCustomPrinterGlyphRun &run)
{
    PdfPrinter &p = Of(printer);
    if (run.face == nullptr) return Fail(p);
    std::vector<RyGGlyph> glyphs(run.glyph_count);
    for (uint32_t i = 0; i < run.glyph_count; i++)
        glyphs[i] = {run.glyphs[i].index, float(run.glyphs[i].x), float(run.glyphs[i].y)};
    // The last step that can fail, so the restore below is always reached once the state is saved.
    if (!Prepare(p, run.paint, run.transform, run.clip)) return Fail(p);
    RyGShapedRun shaped{run.face, float(run.font_size), glyphs.data(), run.glyph_count,
                        run.text, run.text_length,      run.clusters};
    // The origin is zero because each glyph carries its own position within the run.
    RyGContextDrawShapedRun(p.page, shaped, {0, 0});
    RyGContextRestore(p.page);
    return true;
}

// The destination goes to the document, yet an open page is required, as for links and bookmarks.
bool MakeAnchor(RyCustomPrinterObject *printer, RyCustomPrinterPoint at, const char *name)
{
    PdfPrinter &p = Of(printer);
    if (!Drawable(p) || name == nullptr) return Fail(p);
    RyGDocumentAddDestination(p.document, name, {float(at.x), float(at.y)});
    return true;
}

bool MakeLink(RyCustomPrinterObject *printer, const RyCustomPrinterRect &area, const char *target,
              uint32_t link_type)
{
    PdfPrinter &p = Of(printer);
    if (!Drawable(p) || target == nullptr) return Fail(p);
    // Anchor links go to a destination of the document; the others to a URL.
    if (link_type == 1)
        RyGDocumentAddLinkToDestination(p.document, Rect(area), target);
    else
        RyGDocumentAddLink(p.document, Rect(area), target);
    return true;
}

bool MakeBookmark(RyCustomPrinterObject *printer, RyCustomPrinterPoint at, const char *title,
                  uint32_t depth, bool closed)
{
    PdfPrinter &p = Of(printer);
    if (!Drawable(p) || title == nullptr) return Fail(p);
    // The outline is kept in the printer, not the page, so bookmark depths can build on entries
    // from earlier pages.
    p.outline.Add(p.document, title, at.x, at.y, int32_t(depth), closed);
    return true;
}

// The entries are matched by position, so their order must follow the members of the operations
// structure.
constexpr RyCustomPrinterOperations kOperations = {
    Destroy,       CanDrawPaint,  CanDrawImage, CanDrawGroup, Status,
    BeginDocument, AbortDocument, EndDocument,  BeginPage,    EndPage,
    BeginGroup,    EndGroup,      Fill,         Stroke,       DrawImage,
    DrawGlyphRun,  MakeAnchor,    MakeLink,     MakeBookmark,
};

} // namespace

// Returns null when memory runs out. The caller ends the printer's life through the table's
// Destroy, which also discards an unfinished document.
RyCustomPrinterObject *RyCustomPrinterCreate()
{
    auto *printer = new (std::nothrow) PdfPrinter;
    if (printer != nullptr) printer->operations = &kOperations;
    return printer;
}
