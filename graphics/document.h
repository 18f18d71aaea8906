// Documents of pages for printing: a PDF or PostScript file written through the back end, each
// page drawn through a drawing context of its own at the page's size in points. PDF documents
// also carry links (to a URL or to a named destination), named destinations, an outline and
// metadata; text drawn into a page keeps its characters, so that it can be extracted.
#pragma once

#include <cstdint>

#include "graphics/context.h"

struct RyGDocument;
typedef RyGDocument *RyGDocumentRef;

enum RyGDocumentKind : int32_t
{
    kRyGDocumentPdf = 0,
    kRyGDocumentPostScript = 1,
};

enum RyGDocumentMetadata : int32_t
{
    kRyGDocumentTitle = 0,
    kRyGDocumentAuthor = 1,
    kRyGDocumentSubject = 2,
    kRyGDocumentKeywords = 3,
    kRyGDocumentCreator = 4,
};

// A document writing to the file at the path (UTF-8); false when the file cannot be made.
RY_API [[nodiscard]] bool RyGDocumentCreate(RyGDocumentKind kind, const char *path,
                                            RyGDocumentRef &r_document);
// Ends the document and writes what remains of it, when not finished yet, then frees it.
RY_API void RyGDocumentRelease(RyGDocumentRef document);

// Starts a page of the size in points; the context draws into it (its origin the page's top
// left, y downwards) until the page ends, and is the document's. False when a page is open or
// the document has failed.
RY_API [[nodiscard]] bool RyGDocumentBeginPage(RyGDocumentRef document, double width, double height,
                                               RyGContextRef &r_context);
RY_API void RyGDocumentEndPage(RyGDocumentRef document);

// On the open page, in page coordinates. A link goes to a URL, or to a destination by name,
// which may be made on any page, before or after. Texts are UTF-8.
RY_API void RyGDocumentAddLink(RyGDocumentRef document, RyGRectangle area, const char *url);
RY_API void RyGDocumentAddLinkToDestination(RyGDocumentRef document, RyGRectangle area,
                                            const char *destination);
RY_API void RyGDocumentAddDestination(RyGDocumentRef document, const char *name, RyGPoint at);
// An outline entry under the parent (0 for the top) that goes to the destination; answers its
// id for children, 0 when none was made. A closed entry hides its children.
RY_API int32_t RyGDocumentAddOutlineEntry(RyGDocumentRef document, int32_t parent,
                                          const char *title, const char *destination, bool closed);
RY_API void RyGDocumentSetMetadata(RyGDocumentRef document, RyGDocumentMetadata key,
                                   const char *value);

// Ends any open page and writes the rest of the document out; false when anything failed, in
// which case the file holds no good document.
RY_API [[nodiscard]] bool RyGDocumentFinish(RyGDocumentRef document);
