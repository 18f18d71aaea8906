// Recording: each operation becomes an item appended to the current group, with the clip of the
// moment and the stroke and fill states it needs. A setter only marks its state changed; the next
// item that needs the state makes a record of the current values (a fill record pointing to the
// one before it), so a run of items drawn with one colour and pen shares one record.
#include "platform/linux/recording_context.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/strings/strings.h"
#include "graphics/context.h"
#include "graphics/image_limits.h"
#include "objects/appearance/geometry.h"
#include "stack/control/control.h"
#include "stack/drawing/path.h"

// One piece of the memory that records and items are cut from. Pieces are handed out from the
// front, `used` marking the end of the last, and none is given back before the whole recording
// goes.
struct RyRecordingContext::Block
{
    std::unique_ptr<Block> next;
    std::unique_ptr<char[]> bytes;
    size_t used = 0;
    size_t size = 0;
};

namespace
{

// A block holds at least this, the request and its header rounded up to it.
constexpr size_t kBlockSize = 4096;
// Counts in the rounding of a block's size alone; the bytes hold no header, so all of them can be
// handed out.
constexpr size_t kBlockHeader = 24;

bool SameColor(const RyColor &a, const RyColor &b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

bool IsEmpty(const RyRectangle &rect)
{
    return rect.width == 0 || rect.height == 0;
}

} // namespace

// The root group stays at the bottom of m_groups for the life of the recording, which is why
// m_groups.back() can be read everywhere without a check.
RyRecordingContext::RyRecordingContext(const RyRectangle &clip) : m_clip(clip)
{
    m_root.kind = kRyDisplayGroup;
    m_root.clip = clip;
    m_root.ink = kRyInkSrcCopy;
    m_root.opacity = 255;
    // The second value counts the Begin calls that opened no group of their own, so that End can
    // pair with them.
    m_groups.push_back({&m_root, 0});
    m_fill.color = GetBlack();
}

// Items lie in raw blocks and no destructor runs for them. What they hold a reference to is
// therefore listed in m_images, m_strings and m_paths, and released from there.
RyRecordingContext::~RyRecordingContext()
{
    for (RyGImageRef image : m_images)
        RyGImageRelease(image);
    for (RyStringRef string : m_strings)
        RyValueRelease(string);
    for (RyPath *path : m_paths)
        RyPath::Release(path);
    // The blocks go one after another, not by a chain of destructors as deep as the list.
    while (m_blocks != nullptr)
        m_blocks = std::move(m_blocks->next);
}

// Cuts a zeroed piece from the front block, so fields that a caller leaves alone are null, zero or
// false. Without memory it answers null and sets m_failed, which stays set and lets the whole card
// be refused later. With an alignment of 16, a request for 20 bytes takes 32.
void *RyRecordingContext::Allocate(size_t size)
{
    // Items hold pointers and doubles: every allocation keeps their alignment.
    size = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    // Only the newest block is tried; room left in older ones stays unused.
    if (m_blocks == nullptr || m_blocks->size - m_blocks->used < size)
    {
        // Rounds up to whole multiples of 4096: a request of 4064 bytes with the 24 added fits
        // one, while 4080 makes 4104 and gets 8192.
        size_t bytes = (size + kBlockHeader + kBlockSize - 1) / kBlockSize * kBlockSize;
        auto block = std::unique_ptr<Block>(new (std::nothrow) Block);
        if (block != nullptr) block->bytes.reset(new (std::nothrow) char[bytes]);
        if (block == nullptr || block->bytes == nullptr)
        {
            m_failed = true;
            return nullptr;
        }
        block->size = bytes;
        block->next = std::move(m_blocks);
        m_blocks = std::move(block);
    }
    void *room = m_blocks->bytes.get() + m_blocks->used;
    m_blocks->used += size;
    std::memset(room, 0, size);
    return room;
}

// Answers the shared record of the current pen, making one when there is none or a setter has
// changed something. A record is not altered once made, because earlier items point to it. After a
// failed allocation the changed mark stays, so the next item tries again.
const RyDisplayStroke *RyRecordingContext::CurrentStroke()
{
    if (m_stroke_state != nullptr && !m_stroke_changed) return m_stroke_state;
    auto *state = static_cast<RyDisplayStroke *>(Allocate(sizeof(RyDisplayStroke)));
    if (state == nullptr) return nullptr;
    *state = m_stroke;
    m_stroke_states++;
    m_stroke_changed = false;
    return m_stroke_state = state;
}

const RyDisplayFill *RyRecordingContext::CurrentFill()
{
    if (m_fill_state != nullptr && !m_fill_changed) return m_fill_state;
    auto *state = static_cast<RyDisplayFill *>(Allocate(sizeof(RyDisplayFill)));
    if (state == nullptr) return nullptr;
    *state = m_fill;
    // Set before m_fill_state moves on, so the chain runs from the newest record back to the
    // first, whose link is null.
    state->previous = m_fill_state;
    m_fill_states++;
    m_fill_changed = false;
    return m_fill_state = state;
}

// The background becomes a solid fill record of its own. It stays out of the chain of fills and
// out of their count, and has its own changed mark, so a new background does not split a run of
// items sharing a fill.
const RyDisplayFill *RyRecordingContext::CurrentBackground()
{
    if (m_background_state != nullptr && !m_background_changed) return m_background_state;
    auto *state = static_cast<RyDisplayFill *>(Allocate(sizeof(RyDisplayFill)));
    if (state == nullptr) return nullptr;
    *state = RyDisplayFill{kRyFillSolid, m_background, nullptr, 0, 0, nullptr, nullptr};
    m_background_changed = false;
    return m_background_state = state;
}

// Allocates an item and fills in what all kinds share. It is not in any group until Append, so a
// caller may drop it at no cost but its room. Any of the allocations failing gives null.
template <typename Item> Item *RyRecordingContext::Make(uint32_t kind, bool stroked, bool filled)
{
    // A filled shape gets no pen record even when stroked is true: a filled polygon has a null
    // stroke, an outlined one has both stroke and fill.
    const RyDisplayStroke *stroke = stroked && !filled ? CurrentStroke() : nullptr;
    const RyDisplayFill *fill = CurrentFill();
    auto *item = static_cast<Item *>(Allocate(sizeof(Item)));
    if (item == nullptr || fill == nullptr || (stroked && !filled && stroke == nullptr))
        return nullptr;
    item->kind = kind;
    item->clip = m_clip;
    item->stroke = stroke;
    item->fill = fill;
    item->filled = filled;
    return item;
}

// Links the item at the end of the innermost open group, in both directions, so that order of
// drawing is order in the list. An item belongs to one group and must be appended once.
void RyRecordingContext::Append(RyDisplayItem *item)
{
    RyDisplayGroup *group = m_groups.back().first;
    item->previous = group->last;
    if (group->last != nullptr)
        group->last->next = item;
    else
        group->first = item;
    group->last = item;
}

// Opens a group only when one is needed: on force, inside a group with effects, or when opacity or
// ink ask for it. Otherwise the call is just counted. Two plain calls raise the count to 2, two
// End calls bring it back to 0, and the next End closes the group itself.
bool RyRecordingContext::Begin(bool force)
{
    RyDisplayGroup *current = m_groups.back().first;
    if (!force && current->effects == nullptr && m_opacity == 255 &&
        (m_ink == kRyInkSrcCopy || m_ink == 29))
    {
        m_groups.back().second++;
        return true;
    }
    auto *group = Make<RyDisplayGroup>(kRyDisplayGroup, false, false);
    if (group == nullptr) return false;
    // Make sets a fill for every item; a group is drawn with none.
    group->fill = nullptr;
    group->ink = m_ink;
    group->opacity = m_opacity;
    group->area = m_clip;
    // Appended before it is pushed, while the back of m_groups is still the parent; the other way
    // round the group would contain itself.
    Append(group);
    m_groups.push_back({group, 0});
    return true;
}

// The effects may reach beyond the shape, so the area is the inflated shape cut to the clip. On
// false no group was opened, and the caller must not call End for it.
bool RyRecordingContext::BeginWithEffects(const RyBitmapEffects &effects, const RyRectangle &shape)
{
    RyRectangle area = RyRectangleIntersect(RyBitmapEffects::InflateRect(&effects, shape), m_clip);
    if (IsEmpty(area)) return false;
    auto *copy = static_cast<RyBitmapEffects *>(Allocate(sizeof(RyBitmapEffects)));
    // The copy's room is taken before the group opens, so that running out of memory cannot leave
    // a group open. The force makes sure that m_groups.back() below is a new group and not the
    // parent.
    if (copy == nullptr || !Begin(true)) return false;
    *copy = effects;
    RyDisplayGroup *group = m_groups.back().first;
    group->effects = copy;
    group->shape = shape;
    // Replaces the whole clip that Begin had put there.
    group->area = area;
    return true;
}

// Undoes the latest Begin: first the counted ones, then the group itself. A surplus call with only
// the root left does nothing.
void RyRecordingContext::End()
{
    if (m_groups.back().second != 0)
        m_groups.back().second--;
    else if (m_groups.size() > 1)
        m_groups.pop_back();
}

// A recording has no surface whose opaqueness could change, so the request is accepted and
// ignored.
bool RyRecordingContext::ChangeOpaque(bool)
{
    return true;
}

// Saves the clip alone: colours, pen, ink and opacity set after it remain in force after Restore.
void RyRecordingContext::Save()
{
    m_saved_clips.push_back(m_clip);
}

void RyRecordingContext::Restore()
{
    // A Restore without its Save leaves the clip as it is.
    if (m_saved_clips.empty()) return;
    m_clip = m_saved_clips.back();
    m_saved_clips.pop_back();
}

// Can only narrow the clip, while SetClipToDeviceRect replaces it and may widen it.
void RyRecordingContext::ClipToRect(const RyRectangle &rect)
{
    m_clip = RyRectangleIntersect(m_clip, rect);
}

void RyRecordingContext::SetClipToDeviceRect(const RyRectangle &rect)
{
    m_clip = rect;
}

void RyRecordingContext::ClearClip()
{
    // Goes back to the clip the innermost group was opened with, not to that of the whole card;
    // for the root they are the same.
    m_clip = m_groups.back().first->clip;
}

void RyRecordingContext::SetForeground(const RyColor &color)
{
    // Setting the colour already in force must not mark a change, or the next item would get a
    // needless record.
    if (SameColor(color, m_fill.color)) return;
    m_fill.color = color;
    m_fill_changed = true;
}

void RyRecordingContext::SetBackground(const RyColor &color)
{
    if (SameColor(color, m_background)) return;
    m_background = color;
    m_background_changed = true;
}

// Copies the lengths, as the caller's array may go before the replay. Records made earlier keep
// pointing to their own array. A count of zero stores a null pattern. Without memory the old
// dashes stay and m_failed is set.
void RyRecordingContext::SetDashes(uint16_t offset, const uint8_t *lengths, uint16_t count)
{
    auto *copy = count != 0 ? static_cast<uint8_t *>(Allocate(count)) : nullptr;
    if (count != 0 && copy == nullptr) return;
    if (count != 0) std::memcpy(copy, lengths, count);
    m_stroke.dashes = copy;
    m_stroke.dash_count = count;
    m_stroke.dash_offset = offset;
    m_stroke_changed = true;
}

void RyRecordingContext::SetFillStyle(uint16_t style, RyPattern *pattern, int16_t origin_x,
                                      int16_t origin_y)
{
    // A tiled fill without a pattern has nothing to tile, so it is recorded as solid, and
    // GetFillStyle then reports solid too.
    if (style == kRyFillTiled && pattern == nullptr) style = kRyFillSolid;
    m_fill.style = style;
    // Held as a bare pointer, without a reference of its own, so the pattern must live until the
    // items are replayed.
    m_fill.pattern = pattern;
    m_fill.origin_x = origin_x;
    m_fill.origin_y = origin_y;
    m_fill_changed = true;
}

// Reads the values last set, whether or not a record has been made of them yet.
void RyRecordingContext::GetFillStyle(uint16_t &r_style, RyPattern *&r_pattern, int16_t &r_origin_x,
                                      int16_t &r_origin_y) const
{
    r_style = m_fill.style;
    r_pattern = m_fill.pattern;
    r_origin_x = m_fill.origin_x;
    r_origin_y = m_fill.origin_y;
}

void RyRecordingContext::SetLineAttributes(uint16_t width, uint16_t style, uint16_t cap,
                                           uint16_t join)
{
    // All four must match for the call to be dropped; one difference makes a new record at the
    // next stroked item.
    if (width == m_stroke.width && style == m_stroke.style && cap == m_stroke.cap &&
        join == m_stroke.join)
        return;
    m_stroke.width = width;
    m_stroke.style = style;
    m_stroke.cap = cap;
    m_stroke.join = join;
    m_stroke_changed = true;
}

void RyRecordingContext::GetLineAttributes(uint16_t &r_width, uint16_t &r_style, uint16_t &r_cap,
                                           uint16_t &r_join) const
{
    r_width = m_stroke.width;
    r_style = m_stroke.style;
    r_cap = m_stroke.cap;
    r_join = m_stroke.join;
}

void RyRecordingContext::SetMiterLimit(double limit)
{
    if (limit == m_stroke.miter_limit) return;
    m_stroke.miter_limit = limit;
    m_stroke_changed = true;
}

void RyRecordingContext::SetGradientFill(const RyGradientFill *gradient)
{
    // Null leaves the former gradient in place. Gradients are compared by address, so one changed
    // in place is not noticed as new, and it must outlive the recording since no copy is made.
    if (gradient == nullptr || gradient == m_fill.gradient) return;
    m_fill.gradient = gradient;
    m_fill_changed = true;
}

void RyRecordingContext::DrawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    auto *item = Make<RyDisplayLine>(kRyDisplayLine, true, false);
    if (item == nullptr) return;
    item->x1 = x1;
    item->y1 = y1;
    item->x2 = x2;
    item->y2 = y2;
    Append(item);
}

// Serves outlines and fills alike. The points are copied into the recording's own memory because
// the caller's array need not outlive the call. No points, no item.
void RyRecordingContext::Polygon(const RyPoint *points, uint16_t count, bool closed, bool filled)
{
    if (count == 0) return;
    auto *copy = static_cast<RyPoint *>(Allocate(sizeof(RyPoint) * count));
    auto *item =
        copy != nullptr ? Make<RyDisplayPolygon>(kRyDisplayPolygon, true, filled) : nullptr;
    if (item == nullptr) return;
    std::memcpy(copy, points, sizeof(RyPoint) * count);
    item->points = copy;
    item->count = count;
    item->closed = closed;
    Append(item);
}

void RyRecordingContext::DrawLines(const RyPoint *points, uint16_t count, bool closed)
{
    Polygon(points, count, closed, false);
}

void RyRecordingContext::FillPolygon(const RyPoint *points, uint16_t count)
{
    Polygon(points, count, true, true);
}

void RyRecordingContext::DrawSegments(const RyPoint *points, uint16_t count)
{
    // The count is of segments, two points each, as every context reads it.
    for (uint16_t i = 0; i < count; i++)
        DrawLine(points[2 * i].x, points[2 * i].y, points[2 * i + 1].x, points[2 * i + 1].y);
}

// Records a copy of just the range, so later changes to the string cannot reach the item. An empty
// range records nothing, not even a background box.
void RyRecordingContext::Text(float x, int16_t y, RyStringRef string, RyRange range, RyFont *font,
                              bool box, bool segmented, bool right_to_left, bool opaque_box)
{
    if (range.length == 0) return;
    RyStringRef copy = nullptr;
    if (!RyStringCopySubstring(string, range, copy))
    {
        m_failed = true;
        return;
    }
    // Listed for release at once, so the copy is not lost when one of the allocations below fails.
    m_strings.push_back(copy);
    auto *item = Make<RyDisplayText>(kRyDisplayText, false, true);
    // Without a box the background stays null, which tells the replay that there is none to paint.
    const RyDisplayFill *background = box ? CurrentBackground() : nullptr;
    if (item == nullptr || (box && background == nullptr)) return;
    item->background = background;
    item->font = font;
    item->x = x;
    item->y = y;
    item->string = copy;
    item->segmented = segmented;
    item->right_to_left = right_to_left;
    item->opaque_box = opaque_box;
    Append(item);
}

void RyRecordingContext::DrawText(float x, int16_t y, RyStringRef string, RyFont *font, bool box,
                                  bool segmented, bool right_to_left, bool opaque_box)
{
    Text(x, y, string, RyRange{0, RyStringGetLength(string)}, font, box, segmented, right_to_left,
         opaque_box);
}

void RyRecordingContext::DrawTextSubstring(float x, int16_t y, RyStringRef string, RyRange range,
                                           RyFont *font, bool box, bool segmented,
                                           bool right_to_left, bool opaque_box)
{
    Text(x, y, string, range, font, box, segmented, right_to_left, opaque_box);
}

// The one inset flag carries `inside` for an outline and `adjust` for a fill; the item's filled
// flag tells which is meant.
void RyRecordingContext::Rectangle(uint32_t kind, const RyRectangle &rect, bool inset, bool filled)
{
    auto *item = Make<RyDisplayRectangle>(kind, true, filled);
    if (item == nullptr) return;
    item->rect = rect;
    item->inset = inset;
    Append(item);
}

void RyRecordingContext::DrawRect(const RyRectangle &rect, bool inside)
{
    Rectangle(kRyDisplayRectangle, rect, inside, false);
}

void RyRecordingContext::FillRect(const RyRectangle &rect, bool adjust)
{
    Rectangle(kRyDisplayRectangle, rect, adjust, true);
}

void RyRecordingContext::FillRects(const RyRectangle *rects, uint32_t count)
{
    // Each rectangle becomes an item of its own, all sharing one fill record.
    for (uint32_t i = 0; i < count; i++)
        FillRect(rects[i], false);
}

void RyRecordingContext::DrawRoundRect(const RyRectangle &rect, uint16_t corner, bool inside)
{
    auto *item = Make<RyDisplayRoundRect>(kRyDisplayRoundRect, true, false);
    if (item == nullptr) return;
    item->rect = rect;
    item->inset = inside;
    item->corner = corner;
    Append(item);
}

void RyRecordingContext::FillRoundRect(const RyRectangle &rect, uint16_t corner, bool adjust)
{
    auto *item = Make<RyDisplayRoundRect>(kRyDisplayRoundRect, true, true);
    if (item == nullptr) return;
    item->rect = rect;
    item->inset = adjust;
    item->corner = corner;
    Append(item);
}

// One kind of item serves three calls, told apart by two flags: DrawArc sets neither, DrawSegment
// sets segment, and FillSegment sets segment and filled.
void RyRecordingContext::Arc(const RyRectangle &rect, uint16_t start, uint16_t angle, bool inset,
                             bool segment, bool filled)
{
    auto *item = Make<RyDisplayArc>(kRyDisplayArc, true, filled);
    if (item == nullptr) return;
    item->rect = rect;
    item->inset = inset;
    item->start = start;
    item->angle = angle;
    item->segment = segment;
    Append(item);
}

void RyRecordingContext::DrawArc(const RyRectangle &rect, uint16_t start, uint16_t angle,
                                 bool inside)
{
    Arc(rect, start, angle, inside, false, false);
}

void RyRecordingContext::DrawSegment(const RyRectangle &rect, uint16_t start, uint16_t angle,
                                     bool inside)
{
    Arc(rect, start, angle, inside, true, false);
}

void RyRecordingContext::FillSegment(const RyRectangle &rect, uint16_t start, uint16_t angle,
                                     bool adjust)
{
    Arc(rect, start, angle, adjust, true, true);
}

void RyRecordingContext::Path(const RyPath *path, bool filled, bool even_odd)
{
    if (path == nullptr) return;
    auto *item = Make<RyDisplayPath>(kRyDisplayPath, true, filled);
    if (item == nullptr) return;
    // Retained after the item is made, so a failed Make leaves nothing to give back. The cast is
    // there because Retain takes a path that is not const.
    item->path = RyPath::Retain(const_cast<RyPath *>(path));
    m_paths.push_back(item->path);
    item->even_odd = even_odd;
    Append(item);
}

void RyRecordingContext::DrawPath(const RyPath *path)
{
    Path(path, false, false);
}

void RyRecordingContext::FillPath(const RyPath *path, bool even_odd)
{
    Path(path, true, even_odd);
}

// With copy false the item points at the caller's bytes, which must then stay in place and
// unchanged until the replay. With copy true they are taken into the recording.
void RyRecordingContext::DrawPicture(const uint8_t *data, uint32_t length, bool copy,
                                     const RyRectangle &destination, const RyRectangle &source)
{
    auto *bytes = copy ? static_cast<uint8_t *>(Allocate(length)) : const_cast<uint8_t *>(data);
    auto *item =
        bytes != nullptr ? Make<RyDisplayPicture>(kRyDisplayPicture, false, false) : nullptr;
    if (item == nullptr) return;
    if (copy) std::memcpy(bytes, data, length);
    // A picture is recorded without a fill, so the one Make set is taken off.
    item->fill = nullptr;
    item->data = bytes;
    item->length = length;
    item->destination = destination;
    item->source = source;
    Append(item);
}

void RyRecordingContext::DrawImage(const RyImageDescriptor &image, int16_t source_x,
                                   int16_t source_y, uint16_t width, uint16_t height,
                                   int16_t destination_x, int16_t destination_y)
{
    // Only an opaque image drawn plainly needs no group of its own.
    bool grouped = !RyGImageIsOpaque(image.image) || m_ink != kRyInkSrcCopy || m_opacity != 255;
    // The forced group carries the ink and opacity for the image. Nothing has been changed yet, so
    // leaving here needs no undoing.
    if (grouped && !Begin(true)) return;
    RyRectangle clip = m_clip;
    // Make takes the item's clip from m_clip, so it is narrowed to the image's place for that
    // moment. A clip of 100 by 100 at the origin and a 50 by 50 image at (80,80) give the item a
    // clip of 20 by 20 at (80,80).
    m_clip = RyRectangleIntersect(m_clip, RyRectangle{destination_x, destination_y, width, height});
    auto *item = Make<RyDisplayImage>(kRyDisplayImage, false, false);
    if (item != nullptr)
    {
        item->fill = nullptr;
        item->image = image;
        // The descriptor was copied bitwise or by member without a new reference being taken here,
        // so the item gets its own, and m_images gives it back.
        item->image.image = RyGImageRetain(image.image);
        m_images.push_back(item->image.image);
        item->source_x = source_x;
        item->source_y = source_y;
        item->width = width;
        item->height = height;
        item->destination_x = destination_x;
        item->destination_y = destination_y;
        Append(item);
    }
    // Reached with or without an item: the clip must come back and the group must close, or later
    // items would be cut to this image or land in its group.
    m_clip = clip;
    if (grouped) End();
}

void RyRecordingContext::DrawLink(RyStringRef link, const RyRectangle &rect)
{
    uint32_t length = RyStringGetLength(link);
    // A UTF-16 unit takes at most three bytes in UTF-8, and a pair of units four, so three per
    // unit and one for the ending NUL are enough: two units get 7 bytes.
    auto *target = static_cast<char *>(Allocate(size_t(length) * 3 + 1));
    auto *item = target != nullptr ? Make<RyDisplayLink>(kRyDisplayLink, false, false) : nullptr;
    if (item == nullptr) return;
    const char *utf8 = RyStringGetCString(link);
    // Stops before the last byte, which Allocate has zeroed, so the target ends with a NUL even
    // when every other byte is filled.
    std::strncpy(target, utf8 != nullptr ? utf8 : "", size_t(length) * 3);
    item->fill = nullptr;
    item->target = target;
    item->area = rect;
    Append(item);
}

// Records the theme part in a group of its own, which is closed again even when the item could not
// be made. False means that nothing of it will be drawn.
bool RyRecordingContext::DrawTheme(uint32_t type, const RyThemeDrawInfo &info)
{
    if (!Begin(true)) return false;
    auto *item = Make<RyDisplayTheme>(kRyDisplayTheme, false, false);
    if (item != nullptr)
    {
        item->fill = nullptr;
        item->type = type;
        item->state = info.state;
        std::memcpy(item->words, info.words, sizeof item->words);
        item->control = info.control;
        item->range = info.range;
        Append(item);
    }
    End();
    return item != nullptr;
}

// Lends out a pixel context covering the current clip, for drawing that cannot be recorded as
// items; UnlockGraphicsContext turns the result into an image item. One may be lent at a time. An
// empty clip is refused without failing the recording, as nothing would show.
bool RyRecordingContext::LockGraphicsContext(RyGContext *&r_context)
{
    if (m_locked != nullptr || IsEmpty(m_clip)) return false;
    // A raster past the image limits is refused rather than asked for: the page would lack it,
    // so the card fails.
    if (!RyImageSizeIsAllowed(m_clip.width, m_clip.height, 1))
    {
        m_failed = true;
        return false;
    }
    m_locked_pixels = std::calloc(size_t(m_clip.width) * m_clip.height, 4);
    if (m_locked_pixels == nullptr ||
        !RyGContextCreateWithPixels(m_clip.width, m_clip.height, uint32_t(m_clip.width) * 4,
                                    m_locked_pixels, true, m_locked))
    {
        // Freeing null does nothing, so this covers both failures. Clearing both members lets a
        // later call try again.
        std::free(m_locked_pixels);
        m_locked_pixels = nullptr;
        m_failed = true;
        m_locked = nullptr;
        return false;
    }
    // Lets the borrower draw in card coordinates: with the clip at (30,40), the card's point
    // (35,50) falls on pixel (5,10).
    RyGContextTranslateCTM(m_locked, -float(m_clip.x), -float(m_clip.y));
    // The pixels' place and size must be remembered, since the borrower may change m_clip before
    // unlocking.
    m_locked_clip = m_clip;
    Save();
    r_context = m_locked;
    return true;
}

void RyRecordingContext::UnlockGraphicsContext(RyGContext *context)
{
    // A context that is not the one lent out is ignored, and so is a second unlock of the same
    // one.
    if (context == nullptr || context != m_locked) return;
    // Pairs with the Save at locking, so the image below is recorded under the clip that was in
    // force then.
    Restore();
    // The context draws into the pixels, so it is let go before the image receives them.
    RyGContextRelease(m_locked);
    m_locked = nullptr;
    RyGImageRef image = nullptr;
    RyGRaster raster{kRyGRasterFormatARGB, m_locked_clip.width, m_locked_clip.height,
                     uint32_t(m_locked_clip.width) * 4, m_locked_pixels};
    // The image takes the pixels over, made or not.
    bool made = RyGImageCreateWithRasterAndRelease(raster, image);
    if (!made) std::free(m_locked_pixels);
    m_locked_pixels = nullptr;
    if (made)
    {
        RyImageDescriptor descriptor{};
        descriptor.image = image;
        // Goes through DrawImage pixel for pixel, so the current ink and opacity apply as to any
        // other image.
        DrawImage(descriptor, 0, 0, m_locked_clip.width, m_locked_clip.height, m_locked_clip.x,
                  m_locked_clip.y);
        // DrawImage kept a reference of its own for the item; this gives up the one from the
        // creation.
        RyGImageRelease(image);
    }
    else
        m_failed = true;
}

// Items are recorded in card coordinates, so the transform is the identity; any scaling to a page
// is applied at the replay.
RyGAffineTransform RyRecordingContext::GetDeviceTransform() const
{
    return RyGAffineTransform{1, 0, 0, 1, 0, 0};
}
