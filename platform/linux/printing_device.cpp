// Document files for printing: the new file beside the target, the pages, each card replayed
// from its display items at its place, anchors, links and the outline.
#include "platform/linux/printing_device.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/context.h"
#include "graphics/image.h"
#include "graphics/image_limits.h"
#include "platform/host/host_files.h"
#include "platform/linux/recording_context.h"
#include "stack/drawing/graphics_context.h"

namespace
{

// Replays a card's items into the page through a drawing context over it; what the page cannot
// take as it is goes through a raster laid onto the page at its bounds.
class PageRenderer final : public RyRecordingContext
{
  public:
    PageRenderer(const RyRectangle &clip, RyGContextRef page)
        : RyRecordingContext(clip), m_page(page), m_target(page)
    {
    }
    // Whether a raster was refused, past the image limits or for want of memory: the page then
    // lacks the item.
    bool Refused() const { return m_refused; }

  protected:
    // A theme is the one kind sent through the raster; every other kind is replayed straight into
    // the page.
    bool CanRenderDirectly(const RyDisplayItem &item) override
    {
        return item.kind != kRyDisplayTheme;
    }
    void RenderItem(const RyDisplayItem &item) override
    {
        (void)Replay(m_target, item, GetClipBounds(), nullptr);
    }
    bool BeginRaster(const RyRectangle &bounds, RyGRaster &r_raster) override
    {
        const uint32_t scale = RasterScale(bounds);
        // The raster may hold several pixels per card unit: bounds of 100 by 50 at a scale of 2
        // make 200 by 100 pixels, rows of 800 bytes and 80,000 bytes in all, which calloc leaves
        // transparent.
        const uint32_t width = bounds.width * scale, height = bounds.height * scale;
        void *pixels = RyImageSizeIsAllowed(bounds.width, bounds.height, 1)
                           ? std::calloc(size_t(width) * height, 4)
                           : nullptr;
        if (pixels == nullptr)
        {
            m_refused = true;
            return false;
        }
        // Kept for EndRaster, since the raster itself carries the scaled pixel size and not its
        // place on the card.
        m_bounds = bounds;
        r_raster = {kRyGRasterFormatARGB, width, height, width * 4, pixels};
        return true;
    }
    void EndRaster(const RyGRaster &raster) override
    {
        RyGImageRef image = nullptr;
        if (!RyGImageCreateWithRasterAndRelease(raster, image))
        {
            // The image was not made, so the pixels from BeginRaster are freed here.
            std::free(raster.pixels);
            return;
        }
        // The raster holds what lies beneath as well: it takes that part of the page.
        RyGContextSave(m_page);
        // Blending over the page would count what lies beneath twice wherever the raster is
        // translucent. The save and restore around it keep the copy mode from later items.
        RyGContextSetBlendMode(m_page, kRyGBlendModeCopy);
        RyGContextDrawImage(
            m_page, image,
            {float(m_bounds.x), float(m_bounds.y), float(m_bounds.width), float(m_bounds.height)},
            kRyGImageFilterNone);
        RyGContextRestore(m_page);
        RyGImageRelease(image);
    }

  private:
    RyGContextRef m_page;
    RyGraphicsContext m_target;
    RyRectangle m_bounds{};
    bool m_refused = false;
};

bool EndsWithPs(const char *path)
{
    size_t length = strlen(path);
    // Setting bit 0x20 turns an ASCII capital into its small letter: 'P' is 0x50, 'p' 0x70. The
    // length test comes first so that no index falls before the start of the path.
    return length >= 3 && path[length - 3] == '.' && (path[length - 2] | 0x20) == 'p' &&
           (path[length - 1] | 0x20) == 's';
}

// Clamps before converting, because casting a double outside the integer's range is undefined.
// Edges of -40000 and 40000 become -32768 and 32767, a width of 65535, the most a uint16_t holds.
// Edges in the wrong order give a size of zero.
RyRectangle Bounds(const RyPrinterRect &rect)
{
    auto clamp16 = [](double value) {
        return value < -32768 ? -32768.0 : value > 32767 ? 32767.0 : value;
    };
    double left = clamp16(rect.left), top = clamp16(rect.top);
    double right = clamp16(rect.right), bottom = clamp16(rect.bottom);
    return {int16_t(left), int16_t(top), uint16_t(right > left ? right - left : 0),
            uint16_t(bottom > top ? bottom - top : 0)};
}

} // namespace

// Cleans up a job that Finish did not take over, whether dropped, cancelled or failed. The
// document is released before its file is deleted. Either may be unset when Create gave up early.
RyDocumentDevice::~RyDocumentDevice()
{
    if (!m_ended)
    {
        if (m_document != nullptr) RyGDocumentRelease(m_document);
        if (!m_temporary.empty()) (void)HostFileDelete(m_temporary.c_str());
    }
}

// Each failure deletes the half-made device and leaves the cleaning to its destructor, so every
// member must be either unset or valid at that moment.
RyDocumentDevice *RyDocumentDevice::Create(const char *path, double page_width, double page_height,
                                           const char *title)
{
    auto *device = new (std::nothrow) RyDocumentDevice;
    if (device == nullptr || path == nullptr || *path == '\0')
    {
        delete device;
        return nullptr;
    }
    // A new file of our own beside the target: made afresh, so no link in its place is followed,
    // and in the same folder, so that the rename is one step.
    char *temporary = nullptr;
    HostFile *file = nullptr;
    if (!HostFileCreateTemporary(path, temporary, file))
    {
        delete device;
        return nullptr;
    }
    // Stored before the document is made, so that a failure there still deletes the new file.
    device->m_temporary = temporary;
    std::free(temporary);
    (void)HostFileClose(file);
    device->m_target = path;
    device->m_width = page_width;
    device->m_height = page_height;
    RyGDocumentKind kind = EndsWithPs(path) ? kRyGDocumentPostScript : kRyGDocumentPdf;
    if (!RyGDocumentCreate(kind, device->m_temporary.c_str(), device->m_document))
    {
        // Keeps the destructor from releasing a document that was not made.
        device->m_document = nullptr;
        delete device;
        return nullptr;
    }
    if (title != nullptr && *title != '\0')
        RyGDocumentSetMetadata(device->m_document, kRyGDocumentTitle, title);
    return device;
}

// Works once. After Cancel or a failure it answers false without touching anything, and the
// destructor removes the temporary file.
bool RyDocumentDevice::Finish()
{
    if (m_ended || m_error != nullptr) return false;
    // From here on the document and the file are settled in this function, so the destructor must
    // leave both alone.
    m_ended = true;
    bool done = RyGDocumentFinish(m_document);
    RyGDocumentRelease(m_document);
    m_document = nullptr;
    // The rename runs only when the document ended well; if either step fails, the temporary file
    // goes and the target keeps its content.
    if (done && HostFileRename(m_temporary.c_str(), m_target.c_str())) return true;
    (void)HostFileDelete(m_temporary.c_str());
    return false;
}

// Keeps the pointer and not a copy, so the text must live as long as the device; the callers here
// pass literals.
RyPrinterDeviceStatus RyDocumentDevice::Fail(const char *error)
{
    m_error = error;
    return kRyPrinterDeviceError;
}

RyPrinterDeviceStatus RyDocumentDevice::Cancel()
{
    // The error text is also the mark that Finish tests before it will put the file in place.
    m_error = "cancelled";
    return kRyPrinterDeviceCancelled;
}

// A null m_page means that no page is under way. Everything that places something calls this
// first, so a page starts with its first card, anchor, link or bookmark.
bool RyDocumentDevice::EnsurePage()
{
    if (m_page != nullptr) return true;
    return RyGDocumentBeginPage(m_document, m_width, m_height, m_page);
}

// With nothing placed since the last page, this still begins one and so writes a blank page.
RyPrinterDeviceStatus RyDocumentDevice::Show()
{
    if (!EnsurePage()) return Fail("can't begin page");
    RyGDocumentEndPage(m_document);
    m_page = nullptr;
    return kRyPrinterDeviceOk;
}

// Hands out a recorder: the card's drawing reaches the page at End, which needs both rectangles
// again. One card can be under way at a time, as there is one pair of them.
RyPrinterDeviceStatus RyDocumentDevice::Begin(const RyPrinterRect &source,
                                              const RyPrinterRect &destination,
                                              RyContext *&r_context)
{
    if (!EnsurePage()) return Fail("can't begin page");
    auto *renderer = new (std::nothrow) PageRenderer(Bounds(source), m_page);
    if (renderer == nullptr) return Fail("out of memory");
    m_source = source;
    m_destination = destination;
    r_context = renderer;
    return kRyPrinterDeviceOk;
}

// Takes back the context that Begin gave out and deletes it on every path; the cast is unchecked,
// so no other context may be passed.
RyPrinterDeviceStatus RyDocumentDevice::End(RyContext *context)
{
    auto *renderer = static_cast<PageRenderer *>(context);
    // A card that lost an item for want of memory would print incomplete: the job fails.
    if (renderer->Failed())
    {
        delete renderer;
        return Fail("out of memory");
    }
    double source_width = m_source.right - m_source.left;
    double source_height = m_source.bottom - m_source.top;
    double width = m_destination.right - m_destination.left;
    double height = m_destination.bottom - m_destination.top;
    // An empty or reversed rectangle would divide by zero or mirror the card, so nothing is drawn
    // and the answer is still ok.
    if (source_width > 0 && source_height > 0 && width > 0 && height > 0)
    {
        RyGContextSave(m_page);
        // The last transform applies first: the source corner moves to zero, is scaled, then moves
        // to the destination. With a source of (100,0)-(500,300) and a destination of
        // (50,20)-(250,170) the scale is 0.5, and the card's point (300,100) lands at (150,70).
        RyGContextTranslateCTM(m_page, float(m_destination.left), float(m_destination.top));
        RyGContextScaleCTM(m_page, float(width / source_width), float(height / source_height));
        RyGContextTranslateCTM(m_page, float(-m_source.left), float(-m_source.top));
        // Given in card coordinates, as the transforms above are already in force.
        RyGContextClipToRect(m_page, {float(m_source.left), float(m_source.top),
                                      float(source_width), float(source_height)});
        renderer->Render();
        RyGContextRestore(m_page);
    }
    // Rasters are made during Render, so this is known only now, and it must be read before the
    // renderer goes.
    bool refused = renderer->Refused();
    delete renderer;
    return refused ? Fail("out of memory") : kRyPrinterDeviceOk;
}

// The position is in page coordinates; the card transform of End plays no part here.
RyPrinterDeviceStatus RyDocumentDevice::Anchor(const char *name, double x, double y)
{
    if (!EnsurePage()) return Fail("can't begin page");
    RyGDocumentAddDestination(m_document, name, {float(x), float(y)});
    return kRyPrinterDeviceOk;
}

RyPrinterDeviceStatus RyDocumentDevice::Link(const char *target, const RyPrinterRect &area,
                                             RyPrinterLinkType type)
{
    if (!EnsurePage()) return Fail("can't begin page");
    // Edges become an origin and a size: (10,20)-(110,50) is 100 wide and 30 high.
    RyGRectangle rect = {float(area.left), float(area.top), float(area.right - area.left),
                         float(area.bottom - area.top)};
    if (type == kRyPrinterLinkAnchor)
        RyGDocumentAddLinkToDestination(m_document, rect, target);
    else
        RyGDocumentAddLink(m_document, rect, target);
    return kRyPrinterDeviceOk;
}

RyPrinterDeviceStatus RyDocumentDevice::Bookmark(const char *title, double x, double y,
                                                 int32_t depth, bool closed)
{
    if (!EnsurePage()) return Fail("can't begin page");
    m_outline.Add(m_document, title, x, y, depth, closed);
    return kRyPrinterDeviceOk;
}
