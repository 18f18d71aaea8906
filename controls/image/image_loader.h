// Image loaders: the decoder of one encoded stream. A loader reads its header on the first
// request that needs it and its frames on the first frame request; a header that fails once
// makes the loader unusable for good, a failed frame load may be tried again. The loader never
// closes its stream: whoever made the stream closes it after destroying the loader.
//
// Format detection looks at the first eight bytes and leaves the stream where it was. Every
// decoder checks the image size limit before it allocates pixels, so no header can make it
// allocate what the picture could not hold.
#pragma once

#include "controls/image/image_rep.h"
#include "foundation/strings/strings.h"
#include "objects/io/handle.h"

enum RyImageFileFormat : uint32_t
{
    kRyImageFileFormatUnknown = 0,
    kRyImageFileFormatGIF = 1,
    kRyImageFileFormatPNG = 2,
    kRyImageFileFormatJPEG = 3,
    kRyImageFileFormatVector = 4,
    kRyImageFileFormatBMP = 5,
    kRyImageFileFormatXBM = 6,
    kRyImageFileFormatXPM = 7,
    kRyImageFileFormatNetPBM = 8,
    kRyImageFileFormatXWD = 9,
};

// The ids the import and export commands carry.
enum RyImportExportFormat : uint32_t
{
    kRyImportExportFormatAudioClip = 1,
    kRyImportExportFormatDisplay = 2,
    kRyImportExportFormatEPS = 3,
    kRyImportExportFormatGIF = 4,
    kRyImportExportFormatJPEG = 5,
    kRyImportExportFormatNetPBM = 6,
    kRyImportExportFormatPNG = 7,
    kRyImportExportFormatSnapshot = 8,
    kRyImportExportFormatStack = 9,
    kRyImportExportFormatVideoClip = 10,
    kRyImportExportFormatXBM = 11,
    kRyImportExportFormatXWD = 12,
    kRyImportExportFormatAIFF = 13,
    kRyImportExportFormatWave = 14,
    kRyImportExportFormatULaw = 15,
    kRyImportExportFormatRaw = 17,
    kRyImportExportFormatARGB = 18,
    kRyImportExportFormatABGR = 19,
    kRyImportExportFormatRGBA = 20,
    kRyImportExportFormatBGRA = 21,
    kRyImportExportFormatPackedIndices = 26,
    kRyImportExportFormatBMP = 27,
};

struct RyImportExportKeyword
{
    const char *keyword;
    RyImportExportFormat format;
};

// The keyword table of the import and export commands, in alphabetical order.
RY_API const RyImportExportKeyword *RyImportExportKeywords(uint32_t &r_count);
// Caseless; false when the keyword names no format.
RY_API bool RyImportExportFormatLookup(const char *keyword, RyImportExportFormat &r_format);

class RyImageLoader
{
  public:
    explicit RyImageLoader(RyIOHandle *stream) : m_stream(stream) {}
    virtual ~RyImageLoader();
    RyImageLoader(const RyImageLoader &) = delete;
    RyImageLoader &operator=(const RyImageLoader &) = delete;

    virtual RyImageFileFormat GetFormat() = 0;
    [[nodiscard]] virtual bool GetFrameCount(uint32_t &r_count);

    [[nodiscard]] bool EnsureHeader();
    [[nodiscard]] bool EnsureFrames();
    [[nodiscard]] bool GetGeometry(uint32_t &r_width, uint32_t &r_height);
    [[nodiscard]] bool GetHotSpot(int32_t &r_x, int32_t &r_y);
    // A new reference.
    [[nodiscard]] bool GetName(RyStringRef &r_name);
    [[nodiscard]] bool GetMetadata(RyImageMetadata &r_metadata);
    // The frames stay the loader's.
    [[nodiscard]] bool GetFrames(RyBitmapFrame *&r_frames, uint32_t &r_count);
    // The caller owns the array (RyBitmapFramesFree); later requests answer no frames.
    [[nodiscard]] bool TakeFrames(RyBitmapFrame *&r_frames, uint32_t &r_count);
    RyIOHandle *GetStream() { return m_stream; }

  protected:
    // The name comes back as a new reference; metadata not written stays as it was.
    [[nodiscard]] virtual bool LoadHeader(uint32_t &r_width, uint32_t &r_height, int32_t &r_hot_x,
                                          int32_t &r_hot_y, RyStringRef &r_name,
                                          uint32_t &r_frame_count, RyImageMetadata &r_metadata) = 0;
    // A new array of frames (RyBitmapFramesFree frees it).
    [[nodiscard]] virtual bool LoadFrames(RyBitmapFrame *&r_frames, uint32_t &r_count) = 0;

    RyIOHandle *m_stream;

  private:
    bool m_header_loaded = false;
    bool m_frames_loaded = false;
    bool m_usable = true;
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    int32_t m_hot_x = 0;
    int32_t m_hot_y = 0;
    RyBitmapFrame *m_frames = nullptr;
    uint32_t m_frame_count = 0;
    RyImageMetadata m_metadata_value = {};
    RyStringRef m_name = nullptr;
};

RY_API void RyImageLoaderDestroy(RyImageLoader *loader);

RY_API [[nodiscard]] bool RyImageDetectFormat(RyIOHandle *stream, RyImageFileFormat &r_format);
// Unknown tries the stream as XWD, which has no signature; vector data has no loader.
RY_API [[nodiscard]] bool RyImageLoaderCreateForFormat(RyIOHandle *stream, RyImageFileFormat format,
                                                       RyImageLoader *&r_loader);
RY_API [[nodiscard]] bool RyImageLoaderCreate(RyIOHandle *stream, RyImageLoader *&r_loader);
// The stream is left where it was.
RY_API [[nodiscard]] bool RyImageReadVectorHeader(RyIOHandle *stream, uint32_t &r_width,
                                                  uint32_t &r_height);
RY_API [[nodiscard]] bool RyImageCompressionForFormat(RyImageFileFormat format,
                                                      RyImageCompression &r_code);

// Every frame of whatever the stream holds.
RY_API [[nodiscard]] bool RyImageDecodeStream(RyIOHandle *stream, RyBitmapFrame *&r_frames,
                                              uint32_t &r_count);
// GIF, PNG, JPEG and vector data stay encoded in the record (the hot spot is left as it
// was); any other format is decoded into the bitmap, with the mask stream's NetPBM picture
// applied when both are NetPBM. Exactly one of the record and the bitmap is set on success.
RY_API [[nodiscard]] bool RyImageImportStream(RyIOHandle *stream, RyIOHandle *mask_stream,
                                              int16_t &x_hot_x, int16_t &x_hot_y,
                                              RyStringRef &r_name, RyCompressedBitmap *&r_record,
                                              RyBitmap *&r_bitmap);
// The first frame of a NetPBM stream (no detection), as an import's mask.
RY_API [[nodiscard]] bool RyNetPBMDecodeStream(RyIOHandle *stream, RyBitmap *&r_bitmap);
// From the position to the end, in a malloc'ed block.
RY_API [[nodiscard]] bool RyIOHandleReadToEnd(RyIOHandle *stream, uint8_t *&r_bytes,
                                              uint32_t &r_size);
// Pixels whose mask pixel is not opaque white become transparent; the sizes must agree.
RY_API [[nodiscard]] bool RyBitmapApplyMaskImage(RyBitmap *bitmap, const RyBitmap *mask);

// One frame holding the bitmap, in a new array; the bitmap is the array's on success.
[[nodiscard]] bool RyBitmapFramesCreateSingle(RyBitmap *bitmap, RyBitmapFrame *&r_frames);
