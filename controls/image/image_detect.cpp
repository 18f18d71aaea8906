// Format detection by signature, the loader factory and the format tables.
#include "controls/image/image_loader.h"

#include <cmath>
#include <cstring>
#include <iterator>

#include "controls/image/image_codecs_internal.h"

namespace
{

// Several words can name one format, as the six that give kRyImportExportFormatNetPBM do, so a
// format can't be turned back into a single keyword from this table. The lookup scans from the top
// and stops at the first match, and the rows need no particular order for it.
const RyImportExportKeyword s_keywords[] = {
    {"abgr", kRyImportExportFormatABGR},
    {"ac", kRyImportExportFormatAudioClip},
    {"aiff", kRyImportExportFormatAIFF},
    {"argb", kRyImportExportFormatARGB},
    {"audioclip", kRyImportExportFormatAudioClip},
    {"bgra", kRyImportExportFormatBGRA},
    {"bmp", kRyImportExportFormatBMP},
    {"display", kRyImportExportFormatDisplay},
    {"eps", kRyImportExportFormatEPS},
    {"flc", kRyImportExportFormatVideoClip},
    {"fli", kRyImportExportFormatVideoClip},
    {"gif", kRyImportExportFormatGIF},
    {"jpeg", kRyImportExportFormatJPEG},
    {"mask", kRyImportExportFormatNetPBM},
    {"paint", kRyImportExportFormatNetPBM},
    {"pbm", kRyImportExportFormatNetPBM},
    {"pgm", kRyImportExportFormatNetPBM},
    {"png", kRyImportExportFormatPNG},
    {"pnm", kRyImportExportFormatNetPBM},
    {"ppm", kRyImportExportFormatNetPBM},
    {"raw", kRyImportExportFormatRaw},
    {"rgba", kRyImportExportFormatRGBA},
    {"snapshot", kRyImportExportFormatSnapshot},
    {"stack", kRyImportExportFormatStack},
    {"ulaw", kRyImportExportFormatULaw},
    {"vc", kRyImportExportFormatVideoClip},
    {"videoclip", kRyImportExportFormatVideoClip},
    {"wave", kRyImportExportFormatWave},
    {"xbm", kRyImportExportFormatXBM},
    {"xwd", kRyImportExportFormatXWD},
};

// Folds only ASCII A to Z, by adding 32, so the result does not depend on the locale. The loop
// stops at the end of the shorter string, and the last comparison then holds only if both ended
// together: "PNG" equals "png", but "pn" against "png" compares 0 with 'g' and fails. Neither
// pointer may be null.
bool EqualsCaseless(const char *a, const char *b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    for (; *a != 0 && *b != 0; a++, b++)
        if (lower(*a) != lower(*b)) return false;
    return *a == *b;
}

} // namespace

// The rows have no end marker, so a caller must stop at r_count. The table is static and is not
// the caller's to free.
const RyImportExportKeyword *RyImportExportKeywords(uint32_t &r_count)
{
    r_count = uint32_t(std::size(s_keywords));
    return s_keywords;
}

// When no keyword matches, r_format keeps the value the caller gave it.
bool RyImportExportFormatLookup(const char *keyword, RyImportExportFormat &r_format)
{
    for (const RyImportExportKeyword &row : s_keywords)
        if (EqualsCaseless(row.keyword, keyword))
        {
            r_format = row.format;
            return true;
        }
    return false;
}

bool RyImageReadVectorHeader(RyIOHandle *stream, uint32_t &r_width, uint32_t &r_height)
{
    int64_t position = RyIOHandleTell(stream);
    uint8_t header[12];
    // The position is put back before the result is looked at, so a failed read also leaves the
    // stream where it was and detection can go on.
    bool read = RyIOHandleRead(header, sizeof header, stream) == kRyIOStatusNormal;
    (void)RyIOHandleSeekSet(stream, position);
    if (!read) return false;
    return RyVectorDataReadHeader(header, sizeof header, r_width, r_height);
}

// Peeks at eight bytes and steps back over them, so the loader created next reads the signature
// again from its start. A stream that can't supply eight bytes fails here, even if its first bytes
// would match.
bool RyImageDetectFormat(RyIOHandle *stream, RyImageFileFormat &r_format)
{
    uint8_t b[8];
    if (RyIOHandleRead(b, sizeof b, stream) != kRyIOStatusNormal) return false;
    if (RyIOHandleSeekCurrent(stream, -8) != kRyIOStatusNormal) return false;
    uint32_t width, height;
    // The signatures differ in length, from two bytes for BMP to seven for XBM. VND alone is not
    // enough for a vector: the twelve-byte header must parse too, and its width and height are
    // then discarded. If it doesn't parse, the later tests run, none of which accepts a leading V,
    // and the result is unknown.
    if (std::memcmp(b, "GIF87a", 6) == 0 || std::memcmp(b, "GIF89a", 6) == 0)
        r_format = kRyImageFileFormatGIF;
    else if (std::memcmp(b, "\x89PNG", 4) == 0)
        r_format = kRyImageFileFormatPNG;
    else if (b[0] == 0xFF && b[1] == 0xD8)
        r_format = kRyImageFileFormatJPEG;
    else if (std::memcmp(b, "VND", 4) == 0 && RyImageReadVectorHeader(stream, width, height))
        r_format = kRyImageFileFormatVector;
    else if (b[0] == 'B' && b[1] == 'M')
        r_format = kRyImageFileFormatBMP;
    else if (std::memcmp(b, "#define", 7) == 0)
        r_format = kRyImageFileFormatXBM;
    else if (std::memcmp(b, "/* XPM", 6) == 0)
        r_format = kRyImageFileFormatXPM;
    else if (b[0] == 'P' && b[1] >= '1' && b[1] <= '6')
        r_format = kRyImageFileFormatNetPBM;
    else
        r_format = kRyImageFileFormatUnknown;
    // An unrecognised signature is still a success; false means only that the stream could not be
    // read or stepped back.
    return true;
}

bool RyImageLoaderCreateForFormat(RyIOHandle *stream, RyImageFileFormat format,
                                  RyImageLoader *&r_loader)
{
    RyImageLoader *loader = nullptr;
    switch (format)
    {
    case kRyImageFileFormatPNG:
        loader = RyPNGImageLoaderCreate(stream);
        break;
    case kRyImageFileFormatJPEG:
        loader = RyJPEGImageLoaderCreate(stream);
        break;
    case kRyImageFileFormatGIF:
        loader = RyGIFImageLoaderCreate(stream);
        break;
    case kRyImageFileFormatBMP:
        loader = RyBMPImageLoaderCreate(stream);
        break;
    case kRyImageFileFormatXBM:
        loader = RyXBMImageLoaderCreate(stream);
        break;
    case kRyImageFileFormatXPM:
        loader = RyXPMImageLoaderCreate(stream);
        break;
    case kRyImageFileFormatNetPBM:
        loader = RyNetPBMImageLoaderCreate(stream);
        break;
    // Detection has no test that yields XWD, so a stream with no known signature is tried as one,
    // and the XWD loader has to decide.
    case kRyImageFileFormatUnknown:
    case kRyImageFileFormatXWD:
        loader = RyXWDImageLoaderCreate(stream);
        break;
    // Vector data end here: they are detected but have no loader in this factory.
    default:
        return false;
    }
    // r_loader is written only once a loader exists, so on failure the caller's pointer is
    // unchanged.
    if (loader == nullptr) return false;
    r_loader = loader;
    return true;
}

bool RyImageLoaderCreate(RyIOHandle *stream, RyImageLoader *&r_loader)
{
    RyImageFileFormat format;
    if (!RyImageDetectFormat(stream, format)) return false;
    return RyImageLoaderCreateForFormat(stream, format, r_loader);
}

// Only these four formats have a compression code; for the others r_code is left alone.
bool RyImageCompressionForFormat(RyImageFileFormat format, RyImageCompression &r_code)
{
    switch (format)
    {
    case kRyImageFileFormatGIF:
        r_code = kRyImageCompressionGIF;
        return true;
    case kRyImageFileFormatPNG:
        r_code = kRyImageCompressionPNG;
        return true;
    case kRyImageFileFormatJPEG:
        r_code = kRyImageCompressionJPEG;
        return true;
    case kRyImageFileFormatVector:
        r_code = kRyImageCompressionVector;
        return true;
    default:
        return false;
    }
}
