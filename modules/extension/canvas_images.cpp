// The canvas module's images are the engine's image representations. Files are found for the
// engine's current target: beside the default stack's file first, then as the system resolves
// the path; resource files in the folder of the extension whose module is running.
#include <cstdint>
#include <cstdlib>

#include "controls/image/image_rep.h"
#include "foundation/collections/data.h"
#include "foundation/strings/format.h"
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "modules/canvas/canvas_image.h"
#include "modules/extension/engine_hooks.h"
#include "modules/extension/extension_registry.h"
#include "objects/object/handle.h"
#include "objects/system/facade.h"
#include "stack/core/stack.h"
#include "vm/script.h"

namespace
{

// Adapts the engine's image representations to the canvas hooks, which pass each image as an
// untyped pointer that Rep turns back into a RyImageRep. Creation by path runs through
// ResolveForTarget and then Referenced; a resource file is first joined to its extension's folder
// and then takes the same route. The creators write the out pointer only on success. Pixel access
// goes through a lock: CopyPixels locks and unlocks within one call, while LockFrame leaves the
// frame locked until the canvas calls UnlockFrame.
RyImageRep *Rep(void *rep)
{
    return static_cast<RyImageRep *>(rep);
}

void Retain(void *rep)
{
    RyImageRepRetain(Rep(rep));
}

void Release(void *rep)
{
    RyImageRepRelease(Rep(rep));
}

// The path of a file for the current target. Until widgets exist the target is the default
// stack.
bool ResolveForTarget(RyStringRef path, RyStringRef &r_path)
{
    // The stack is looked up before the path is examined, so without a default stack even an
    // absolute path fails with an error.
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    if (stack == nullptr) return RyErrorThrowGeneric(RySTR("no default stack"));
    if (RySystemPathIsAbsolute(path))
    {
        // The caller releases r_path, so the borrowed path needs a reference of its own; the
        // branch below gives up its reference with take() instead.
        r_path = RyValueRetain(path);
        return true;
    }
    RyOwned<RyString> beside;
    if (stack->ResolveRelativePath(path, beside.out()) && RySystemFileExists(beside.get(), true))
    {
        r_path = beside.take();
        return true;
    }
    return RySystemResolvePath(path, r_path);
}

bool Referenced(RyStringRef path, void *&r_rep)
{
    // A typed local is needed because a void pointer reference cannot bind to a RyImageRep
    // pointer.
    RyImageRep *rep = nullptr;
    if (!RyImageRepGetReferenced(path, rep)) return false;
    r_rep = rep;
    return true;
}

bool CreateWithPath(RyStringRef path, void *&r_rep)
{
    RyOwned<RyString> resolved;
    return ResolveForTarget(path, resolved.out()) && Referenced(resolved.get(), r_rep);
}

bool CreateWithResourceFile(RyStringRef path, void *&r_rep)
{
    RyScriptModuleRef module = RyScriptGetCurrentModule();
    RyOwned<RyString> folder, joined;
    // An empty folder is refused because joining it with "a.png" would give "/a.png", a path from
    // the root instead of one in the extension's folder.
    if (module == nullptr || !RyExtensionGetResourcePath(module, folder.out()) ||
        RyStringGetLength(folder.get()) == 0)
        return false;
    return RyStringFormat(joined.out(), "%@/%@", folder.get(), path) &&
           CreateWithPath(joined.get(), r_rep);
}

bool CreateWithData(RyDataRef data, void *&r_rep)
{
    RyImageRep *rep = nullptr;
    if (!RyImageRepCreateWithData(data, rep)) return false;
    r_rep = rep;
    return true;
}

bool CreateWithPixels(RyDataRef pixels, uint32_t width, uint32_t height, uint32_t format,
                      void *&r_rep)
{
    RyImageRep *rep = nullptr;
    if (!RyImageRepCreateWithPixels(pixels, width, height, format, false, rep)) return false;
    r_rep = rep;
    return true;
}

bool Geometry(void *rep, uint32_t &r_width, uint32_t &r_height)
{
    return RyImageRepGetGeometry(Rep(rep), r_width, r_height);
}

bool Metadata(void *rep, RyArrayRef &r_metadata)
{
    return RyImageRepGetMetadataArray(Rep(rep), r_metadata);
}

bool Density(void *rep, double &r_density)
{
    return RyImageRepGetDensity(Rep(rep), r_density);
}

bool CopyPixels(void *rep, RyDataRef &r_pixels)
{
    RyBitmap *bitmap = nullptr;
    if (!RyImageRepLockBitmapFrame(Rep(rep), 0, 1, bitmap)) return false;
    // Widening the first operand keeps the product out of 32-bit arithmetic: 65536 by 65536 pixels
    // need 17179869184 bytes, which 32 bits would wrap to 0.
    size_t count = size_t(bitmap->width) * bitmap->height * 4;
    // Data counts its bytes in 32 bits.
    auto *bytes =
        count > UINT32_MAX ? nullptr : static_cast<uint8_t *>(std::malloc(count == 0 ? 1 : count));
    // An empty bitmap still gets a one-byte block, since malloc(0) may return null and would count
    // here as a failure.
    bool made = bytes != nullptr;
    for (uint32_t y = 0; made && y < bitmap->height; y++)
    {
        // Source rows are found by the bitmap's stride, while the copy is packed at four bytes a
        // pixel with no gap between rows.
        const auto *row = reinterpret_cast<const uint32_t *>(bitmap->pixels + y * bitmap->stride);
        for (uint32_t x = 0; x < bitmap->width; x++)
        {
            uint8_t *out = bytes + (size_t(y) * bitmap->width + x) * 4;
            uint32_t word = row[x];
            // Shifting fixes the byte order on every machine: the word 0x11223344 is written as
            // 11, 22, 33, 44.
            out[0] = uint8_t(word >> 24);
            out[1] = uint8_t(word >> 16);
            out[2] = uint8_t(word >> 8);
            out[3] = uint8_t(word);
        }
    }
    // The unlock comes before the result is examined, so a failed allocation gives the lock back
    // too.
    RyImageRepUnlockBitmapFrame(Rep(rep), 0, bitmap);
    // On success the data owns the bytes; otherwise they are still ours and are freed below, where
    // a null pointer does no harm.
    if (made && RyDataCreateWithBytesAndRelease(bytes, uint32_t(count), r_pixels)) return true;
    std::free(bytes);
    return false;
}

bool LockFrame(void *rep, float density, RyCanvasImageFrame &r_frame)
{
    RyGImageFrame frame{};
    if (!RyImageRepLockGImageFrame(Rep(rep), 0, density, frame)) return false;
    r_frame = {frame.image, frame.x_scale, frame.y_scale};
    return true;
}

void UnlockFrame(void *rep, RyCanvasImageFrame &frame)
{
    // Rebuilds the engine's frame from the three fields LockFrame gave out, so the canvas must
    // pass them back as it got them.
    RyGImageFrame locked{frame.image, frame.x_scale, frame.y_scale};
    RyImageRepUnlockGImageFrame(Rep(rep), 0, locked);
}

void Render(void *rep, RyGContextRef context, RyGRectangle source, RyGRectangle destination,
            RyGImageFilter quality, RyGPaintRef playback)
{
    RyImageRepRender(Rep(rep), context, 0, source, destination, quality, playback);
}

} // namespace

void RyExtensionInstallCanvasImages()
{
    // The list is matched by position, so its order must follow the hook structure; swapping two
    // functions of the same signature, such as CreateWithPath and CreateWithResourceFile, would
    // still compile.
    RyCanvasInstallImageHooks({Retain, Release, CreateWithPath, CreateWithResourceFile,
                               CreateWithData, CreateWithPixels, Geometry, Metadata, Density,
                               CopyPixels, LockFrame, UnlockFrame, Render});
}
