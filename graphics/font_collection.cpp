// Fonts: the system's through fontconfig, and the font files the engine added for the running
// program, which are kept out of the system's configuration and looked in first. The added
// files form a collection that is replaced, never edited: every add or remove reads a new
// list of files afresh (a file may have changed since), and a list with a file that cannot be
// read is refused whole. System faces are opened once and kept until the set-up ends, so that
// repeated measuring does not reopen them.
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <new>

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include "foundation/strings/string_compare.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/owned.h"
#include "graphics/harfbuzz_internal.h"
#include "graphics/text_internal.h"
#include "graphics/text_layout_cache.h"

namespace
{

struct CustomFace
{
    std::unique_ptr<RyGFace> face;
    int32_t weight;
    RyGFontSlant slant;
};

// The vector custom and the map faces own their faces; resolved, fallbacks and last_format hold
// bare pointers to them. Whatever destroys a face must also drop those entries, as Rebuild does.
struct FontState
{
    RyProperListRef files = nullptr;
    bool has_custom = false;
    std::vector<CustomFace> custom;
    std::map<std::pair<std::string, uint32_t>, std::unique_ptr<RyGFace>> faces;
    // This table and fallbacks also hold null, so a search that found nothing is not repeated
    // until Rebuild clears them.
    std::map<std::string, RyGFace *> resolved;
    std::map<std::pair<RyGFace *, uint32_t>, RyGFace *> fallbacks;
    // The last font resolved, by its handle's serial number, which no other font takes.
    uint64_t last_serial = 0;
    RyGTextFormat last_format;
};

FontState *s_fonts = nullptr;
// Reading the system's configuration costs a script that draws no text more than the rest of
// its start, so it waits for the first request that needs a font.
enum class ConfigState
{
    kUnread,
    kRead,
    kFailed,
};
ConfigState s_config = ConfigState::kUnread;

// The font set-up once the system's configuration is read; null when there is none or the
// configuration cannot be read.
FontState *Fonts()
{
    if (s_fonts == nullptr) return nullptr;
    // A failed read is remembered as well, so later requests fail at once until the set-up is
    // finished and started again.
    if (s_config == ConfigState::kUnread)
        s_config = FcInit() ? ConfigState::kRead : ConfigState::kFailed;
    return s_config == ConfigState::kRead ? s_fonts : nullptr;
}

std::string FamilyOf(FcPattern *pattern)
{
    // The English name when the font has one, else its first.
    FcChar8 *name = nullptr;
    FcChar8 *lang = nullptr;
    // Name i and language i belong together. Two letters are compared, so a tag such as en-US
    // counts as English too.
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; i++)
        if (FcPatternGetString(pattern, FC_FAMILYLANG, i, &lang) == FcResultMatch &&
            std::strncmp(reinterpret_cast<const char *>(lang), "en", 2) == 0)
            return reinterpret_cast<const char *>(name);
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch)
        return reinterpret_cast<const char *>(name);
    return std::string();
}

RyGFontSlant SlantOf(FcPattern *pattern)
{
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(pattern, FC_SLANT, 0, &slant);
    if (slant == FC_SLANT_ITALIC) return kRyGFontSlantItalic;
    return slant == FC_SLANT_OBLIQUE ? kRyGFontSlantOblique : kRyGFontSlantNormal;
}

// fontconfig has its own weight scale, where regular is 80 and bold 200; OpenType has 400 and 700
// for these. A pattern without a weight counts as regular.
int32_t WeightOf(FcPattern *pattern)
{
    double weight = FC_WEIGHT_REGULAR;
    FcPatternGetDouble(pattern, FC_WEIGHT, 0, &weight);
    return FcWeightToOpenType(static_cast<int>(weight));
}

// Opens a face of a font file; none when the file does not hold it or cannot be read.
std::unique_ptr<RyGFace> ReadFace(const std::string &path, uint32_t index)
{
    const RyGHarfBuzz *hb = RyGHarfBuzzLoad();
    if (hb == nullptr) return nullptr;
    // From here an early return destroys the RyGFace, whose destructor releases the handles
    // already made.
    auto face = std::make_unique<RyGFace>();
    face->path = path;
    face->index = index;
    hb_blob_t *blob = hb->hb_blob_create_from_file_or_fail(path.c_str());
    if (blob == nullptr) return nullptr;
    // hb_face_create gives an empty face rather than failing when it cannot find the index, so the
    // index is checked against the count, and a face without glyphs is refused below.
    bool readable = index < hb->hb_face_count(blob);
    face->hb_face = hb->hb_face_create(blob, index);
    hb->hb_blob_destroy(blob);
    face->units_per_em = hb->hb_face_get_upem(face->hb_face);
    if (!readable || hb->hb_face_get_glyph_count(face->hb_face) == 0 || face->units_per_em == 0)
        return nullptr;
    face->hb_font = hb->hb_font_create(face->hb_face);
    // One bit for each code point below 0x10000, in 1024 words of 64 bits. U+00E9 is 233, so it
    // sits in word 3, bit 41.
    face->coverage.assign(0x10000 / 64, 0);
    hb_set_t *unicodes = hb->hb_set_create();
    hb->hb_face_collect_unicodes(face->hb_face, unicodes);
    // Starting from the invalid value makes hb_set_next return the smallest member. Members come
    // in rising order, so the loop can stop at the first one past the table.
    for (hb_codepoint_t c = HB_SET_VALUE_INVALID; hb->hb_set_next(unicodes, &c) && c < 0x10000;)
        face->coverage[c / 64] |= uint64_t{1} << (c % 64);
    hb->hb_set_destroy(unicodes);
    hb_font_extents_t extents;
    hb->hb_font_get_h_extents(face->hb_font, &extents);
    face->ascent = extents.ascender;
    // HarfBuzz gives a descender below the baseline as negative; the face keeps the depth, so -200
    // becomes 200.
    face->descent = -extents.descender;
    face->line_gap = extents.line_gap;

    // Naming the file and index makes cairo open this very face instead of matching a family name.
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8 *>(path.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, static_cast<int>(index));
    face->cairo_face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(face->cairo_face) != CAIRO_STATUS_SUCCESS) return nullptr;
    return face;
}

// A system face, opened at its first use.
RyGFace *OpenFace(const std::string &path, uint32_t index)
{
    auto key = std::make_pair(path, index);
    auto found = s_fonts->faces.find(key);
    if (found != s_fonts->faces.end()) return found->second.get();
    std::unique_ptr<RyGFace> face = ReadFace(path, index);
    // The bare pointer is taken before the move empties the unique_ptr, and stays valid while the
    // map grows.
    RyGFace *result = face.get();
    if (face != nullptr) s_fonts->faces.emplace(key, std::move(face));
    return result;
}

bool PathOf(RyValueRef element, std::string &r_path)
{
    char *utf8;
    if (!RyStringConvertToUTF8String(RyValueAs<RyString>(element), utf8)) return false;
    r_path = utf8;
    RyMemoryDeallocate(utf8);
    return true;
}

// Reads every face of every file of the candidate list; false when one cannot be read.
bool ReadCollection(RyProperListRef list, std::vector<CustomFace> &r_faces)
{
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
    {
        std::string path;
        if (!PathOf(RyProperListFetchElementAtIndex(list, i), path)) return false;
        // The number of faces is known only once the first query has written count, so index 0 is
        // tried regardless. A file with three faces is then read at 0, 1 and 2.
        int count = 0;
        for (int index = 0; index == 0 || index < count; index++)
        {
            FcPattern *pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(path.c_str()),
                                                 index, nullptr, &count);
            std::unique_ptr<RyGFace> face;
            if (pattern != nullptr) face = ReadFace(path, uint32_t(index));
            // One unreadable face refuses the list. The faces read so far stay in r_faces for the
            // caller to discard.
            if (face == nullptr)
            {
                if (pattern != nullptr) FcPatternDestroy(pattern);
                return false;
            }
            face->family = FamilyOf(pattern);
            r_faces.push_back({std::move(face), WeightOf(pattern), SlantOf(pattern)});
            FcPatternDestroy(pattern);
        }
    }
    return true;
}

// Nothing kept is touched until the whole candidate has been read, so a refused list leaves the
// old collection in use. The caller must hold the candidate as a list of its own, since the old
// list is released before the new one is retained.
bool Rebuild(RyProperListRef candidate)
{
    std::vector<CustomFace> faces;
    if (!ReadCollection(candidate, faces)) return false;
    RyValueRelease(s_fonts->files);
    s_fonts->files = RyValueRetain(candidate);
    // Kept layouts name the faces about to go.
    RyGTextLayoutCacheClear();
    // This destroys the old faces, so the pointers to them are dropped next. Answers naming system
    // faces go too, because a family found in the system before may now be among the added files.
    s_fonts->custom = std::move(faces);
    s_fonts->has_custom = true;
    s_fonts->resolved.clear();
    s_fonts->fallbacks.clear();
    s_fonts->last_serial = 0;
    return true;
}

// Paths are compared as text. r_index is set only when the path is found.
bool IndexOfPath(RyStringRef path, uint32_t &r_index)
{
    for (uint32_t i = 0; i < RyProperListGetLength(s_fonts->files); i++)
    {
        RyValueRef element = RyProperListFetchElementAtIndex(s_fonts->files, i);
        if (RyStringIsEqualTo(RyValueAs<RyString>(element), path, kRyStringOptionExact))
        {
            r_index = i;
            return true;
        }
    }
    return false;
}

bool FontFailure(RyStringRef message)
{
    return RyErrorThrowGeneric(message);
}

// Changes the list of files and rebuilds the collection from it.
template <typename Change> bool ChangeFiles(Change change)
{
    if (Fonts() == nullptr) return FontFailure(RySTR("fonts are not set up"));
    RyOwned<RyProperList> copy;
    // The change is made on a copy, so s_fonts->files stays as it was if the copy, the change or
    // the reading fails.
    if (!RyProperListMutableCopy(s_fonts->files, copy.out()) || !change(copy.get())) return false;
    try
    {
        if (!Rebuild(copy)) return FontFailure(RySTR("can't load font file"));
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    return true;
}

// The closest face of the family among the added files, by slant and then by weight.
RyGFace *FindCustom(const std::string &family, int32_t weight, RyGFontSlant slant)
{
    RyGFace *best = nullptr;
    int64_t best_score = 0;
    for (const CustomFace &c : s_fonts->custom)
    {
        if (FcStrCmpIgnoreCase(reinterpret_cast<const FcChar8 *>(c.face->family.c_str()),
                               reinterpret_cast<const FcChar8 *>(family.c_str())) != 0)
            continue;
        bool slanted = slant != kRyGFontSlantNormal, is_slanted = c.slant != kRyGFontSlantNormal;
        // The slant penalty outweighs the usual weight differences. For weight 700 upright, an
        // upright face of 400 scores 300 and beats a slanted face of 700 with 100000. Italic and
        // oblique count alike, and the earlier face wins a tie.
        int64_t score = (slanted == is_slanted ? 0 : 100000) + std::abs(c.weight - weight);
        if (best == nullptr || score < best_score)
        {
            best = c.face.get();
            best_score = score;
        }
    }
    return best;
}

// The caller destroys the pattern. FcFontMatch and FcFontSort expect both substitutions to have
// been made, the configuration's first and the defaults after it.
FcPattern *RequestPattern(const std::string &family, int32_t weight, RyGFontSlant slant)
{
    FcPattern *pattern = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern, FC_SLANT,
                        slant == kRyGFontSlantItalic    ? FC_SLANT_ITALIC
                        : slant == kRyGFontSlantOblique ? FC_SLANT_OBLIQUE
                                                        : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

RyGFace *FaceOfMatch(FcPattern *match)
{
    FcChar8 *file = nullptr;
    int index = 0;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return nullptr;
    FcPatternGetInteger(match, FC_INDEX, 0, &index);
    RyGFace *face = OpenFace(reinterpret_cast<const char *>(file), uint32_t(index));
    // ReadFace leaves the family empty. The face is shared through the cache, so the first match
    // names it and later ones leave the name alone.
    if (face != nullptr && face->family.empty()) face->family = FamilyOf(match);
    return face;
}

RyGFace *FindSystem(const std::string &family, int32_t weight, RyGFontSlant slant)
{
    FcPattern *pattern = RequestPattern(family, weight, slant);
    FcResult result;
    // This finds the nearest font, not only an exact one, so a family that is not installed
    // normally still yields a face, under that face's own family name.
    FcPattern *match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match == nullptr) return nullptr;
    RyGFace *face = FaceOfMatch(match);
    FcPatternDestroy(match);
    return face;
}

std::string FaceName(const char16_t *units)
{
    std::string name;
    for (uint32_t i = 0; i < kHostFontFaceCapacity && units[i] != 0; i++)
    {
        uint32_t c = units[i];
        // A surrogate pair is joined into one code point and its second unit skipped: D83D DE00
        // gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written as the four bytes F0 9F 98 80.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < kHostFontFaceCapacity && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000)
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        if (c < 0x80)
            name += char(c);
        else if (c < 0x800)
            name += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000)
            name +=
                {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
        else
            name += {char(0xF0 | (c >> 18)), char(0x80 | ((c >> 12) & 0x3F)),
                     char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    return name;
}

bool AppendFamily(RyProperListRef list, const std::string &family)
{
    RyOwned<RyString> name;
    return RyStringCreateWithNativeChars(family.data(), uint32_t(family.size()), name.out()) &&
           RyProperListPushElementOntoBack(list, RyValueOf(name.get()));
}

bool ListSystemFamilies(std::vector<std::string> &r_families)
{
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    if (set == nullptr) return false;
    for (int i = 0; i < set->nfont; i++)
    {
        std::string family = FamilyOf(set->fonts[i]);
        if (!family.empty()) r_families.push_back(family);
    }
    FcFontSetDestroy(set);
    // Each style of a family is a font of its own and repeats the name. std::unique removes only
    // neighbours, hence the sort first.
    std::sort(r_families.begin(), r_families.end());
    r_families.erase(std::unique(r_families.begin(), r_families.end()), r_families.end());
    return true;
}

} // namespace

RyGFace::~RyGFace()
{
    // Both exist only where HarfBuzz was loaded.
    if (hb_font != nullptr) RyGHarfBuzzLoaded().hb_font_destroy(hb_font);
    if (hb_face != nullptr) RyGHarfBuzzLoaded().hb_face_destroy(hb_face);
    if (cairo_face != nullptr) cairo_font_face_destroy(cairo_face);
}

bool RyGFace::Covers(uint32_t codepoint) const
{
    if (codepoint < 0x10000) return (coverage[codepoint / 64] >> (codepoint % 64) & 1) != 0;
    // Beyond the bit table the font itself is asked. Only whether a glyph exists matters, so its
    // number is dropped.
    hb_codepoint_t glyph;
    return RyGHarfBuzzLoaded().hb_font_get_nominal_glyph(hb_font, codepoint, &glyph);
}

void RyGTextInitialize(void)
{
    if (s_fonts != nullptr) return;
    s_fonts = new (std::nothrow) FontState;
    if (s_fonts == nullptr) return;
    s_fonts->files = RyValueRetain(kRyEmptyProperList);
    s_config = ConfigState::kUnread;
}

void RyGTextFinalize(void)
{
    if (s_fonts == nullptr) return;
    RyValueRelease(s_fonts->files);
    // The kept layouts name faces that the delete below destroys, so they go first. Face pointers
    // handed out earlier are invalid afterwards.
    RyGTextLayoutCacheClear();
    delete s_fonts;
    s_fonts = nullptr;
    // Also when the configuration was never read here: asking fontconfig with no configuration
    // (the character set of a face) reads it by itself.
    FcFini();
    s_config = ConfigState::kUnread;
}

bool RyGFontAddFile(RyStringRef path)
{
    if (Fonts() != nullptr)
    {
        uint32_t index;
        // A path already listed succeeds without the file being read again.
        if (IndexOfPath(path, index)) return true;
    }
    return ChangeFiles([&](RyProperListRef list)
                       { return RyProperListPushElementOntoBack(list, RyValueOf(path)); });
}

bool RyGFontRemoveFile(RyStringRef path)
{
    uint32_t index;
    // A path that is not listed counts as removed. When Fonts returns null, index stays unset, but
    // ChangeFiles then fails before it runs the change that reads it.
    if (Fonts() != nullptr && !IndexOfPath(path, index)) return true;
    // The remaining files are read again, so the removal fails, and the file stays listed, if one
    // of those can no longer be read.
    return ChangeFiles([&](RyProperListRef list)
                       { return RyProperListRemoveElement(list, index); });
}

bool RyGFontListFamilies(RyProperListRef &r_families)
{
    if (Fonts() == nullptr) return FontFailure(RySTR("fonts are not set up"));
    RyOwned<RyProperList> list;
    if (!RyProperListCreateMutable(list.out())) return false;
    try
    {
        std::vector<std::string> families;
        if (!ListSystemFamilies(families))
            return FontFailure(RySTR("can't list the system's fonts"));
        // Added families follow the system's in the order of their files, without repeats among
        // themselves; one that is also installed appears in both parts.
        std::vector<std::string> custom;
        for (const CustomFace &c : s_fonts->custom)
            if (std::find(custom.begin(), custom.end(), c.face->family) == custom.end())
                custom.push_back(c.face->family);
        families.insert(families.end(), custom.begin(), custom.end());
        for (const std::string &family : families)
            if (!AppendFamily(list, family)) return false;
    }
    catch (const std::bad_alloc &)
    {
        return RyErrorThrowOutOfMemory();
    }
    r_families = list.take();
    return true;
}

bool RyGTextFormatCreate(const RyGFont &font, RyGTextFormat &r_format)
{
    if (font.handle == nullptr || Fonts() == nullptr) return false;
    const uint64_t serial = HostFontGetSerial(font.handle);
    if (serial == s_fonts->last_serial)
    {
        r_format = s_fonts->last_format;
        r_format.size = font.size;
        return true;
    }
    HostLogicalFont logical;
    HostFontGetDescription(font.handle, logical);
    RyGTextFormat format;
    format.size = font.size;
    format.weight = logical.weight;
    format.slant = logical.italic            ? kRyGFontSlantItalic
                   : logical.orientation > 0 ? kRyGFontSlantOblique
                                             : kRyGFontSlantNormal;
    std::string family = FaceName(logical.face);
    // The key holds just what the search depends on, so fonts that differ only in size share an
    // entry. The face found may be null, which fails below without a new search.
    std::string key =
        family + '\n' + std::to_string(format.weight) + '\n' + std::to_string(int(format.slant));
    auto found = s_fonts->resolved.find(key);
    if (found != s_fonts->resolved.end())
        format.face = found->second;
    else
    {
        format.face =
            s_fonts->has_custom ? FindCustom(family, format.weight, format.slant) : nullptr;
        if (format.face == nullptr) format.face = FindSystem(family, format.weight, format.slant);
        s_fonts->resolved.emplace(key, format.face);
    }
    if (format.face == nullptr) return false;
    // Reached only with a face, so the shortcut at the top never returns a format without one.
    s_fonts->last_serial = serial;
    s_fonts->last_format = format;
    r_format = format;
    return true;
}

// format.face must not be null and the set-up must exist. The search goes to the system's fonts
// only; the added files are not looked through.
RyGFace *RyGTextFormatFallback(const RyGTextFormat &format, uint32_t codepoint)
{
    auto key = std::make_pair(format.face, codepoint);
    auto found = s_fonts->fallbacks.find(key);
    if (found != s_fonts->fallbacks.end()) return found->second;

    RyGFace *face = nullptr;
    FcPattern *pattern = RequestPattern(format.face->family, format.weight, format.slant);
    FcCharSet *wanted = FcCharSetCreate();
    FcCharSetAddChar(wanted, codepoint);
    FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
    FcCharSetDestroy(wanted);
    FcResult result;
    // Fonts come back nearest first, untrimmed, so those adding no new characters remain. The
    // wanted character only influences the order, so each font's own set is checked, and a font
    // that cannot be opened is passed over.
    FcFontSet *sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    for (int i = 0; sorted != nullptr && i < sorted->nfont && face == nullptr; i++)
    {
        FcCharSet *charset = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) == FcResultMatch &&
            FcCharSetHasChar(charset, codepoint))
            face = FaceOfMatch(sorted->fonts[i]);
    }
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    s_fonts->fallbacks.emplace(key, face);
    return face;
}
