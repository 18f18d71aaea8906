// A styled run of a paragraph and its record in stack files: tag 13, or 27 with a length when
// it carries metadata, the flags, a logical font index, colours, a text shift, link text, an
// image source and the metadata, then its range. The run keeps what it read so that it writes
// the same record again; it is not drawn yet.
#pragma once

#include <cstdint>

#include "foundation/strings/strings.h"
#include "foundation/values/owned.h"
#include "objects/io/handle.h"
#include "objects/object/dlist_node.h"
#include "platform/interface/screen_types.h"

class RyObject;

// Run flag bits as kept in memory; in the file bits 24-26 are inverted behind bit 3.
enum : uint32_t
{
    kRyBlockFontReference = 0x8,
    kRyBlockForeground = 0x4000,
    kRyBlockMetadata = 0x8000,
    kRyBlockShift = 0x10000,
    kRyBlockBackground = 0x20000,
    kRyBlockForegroundName = 0x40000,
    kRyBlockLineSegment = 0x80000,
    kRyBlockBackgroundName = 0x100000,
    kRyBlockLink = 0x200000,
    kRyBlockImageSource = 0x400000,
    kRyBlockFlagged = 0x800000,
    kRyBlockFontName = 0x1000000,
    kRyBlockFontSize = 0x2000000,
    kRyBlockFontStyle = 0x4000000,
    kRyBlockOwnFont = 0x7000000,
    kRyBlockVisited = 0x10000000,
    kRyBlockUnicode = 0x20000000,
};

class RyBlock : public RyDListNode
{
  public:
    RyBlock() = default;
    RyBlock(const RyBlock &) = delete;
    RyBlock &operator=(const RyBlock &) = delete;

    // Past the tag byte; extended tells a tag-27 record. The range is left as stored: byte or
    // doubled unit offsets, which the paragraph turns into its own.
    RyIOStatus Load(RyIOHandle *handle, uint32_t version, bool extended);
    // The whole record, its tag first. unicode says the paragraph's text is not native; the
    // field fills the font attributes the run does not set itself.
    RyIOStatus Save(RyIOHandle *handle, uint32_t version, bool unicode, RyObject *field) const;
    // The lowest stack-file version whose record holds the run: before 8100 the range is kept in
    // 16 bits of doubled units.
    uint32_t MinimumStackFileVersion() const;
    // A run of the same attributes and range; null when memory ran out.
    RyBlock *Copy() const;
    // Whether the two runs write the same record in the version, their ranges aside, so that
    // they read back as runs of the same style.
    bool SameRecord(const RyBlock &other, uint32_t version, bool unicode, RyObject *field) const;
    // The font the record names: the run's own attributes and the field's for the rest.
    void GetEffectiveFont(RyObject *field, RyNameRef &r_name, uint16_t &r_style,
                          uint16_t &r_size) const;

    uint32_t GetFlags() const { return m_flags; }
    uint32_t GetStart() const { return m_start; }
    uint32_t GetLength() const { return m_length; }
    void SetRange(uint32_t start, uint32_t length)
    {
        m_start = start;
        m_length = length;
    }
    // The font attributes the run sets itself: the name when not null, the size when not 0 and
    // the style when not 0; the others stay the field's.
    void SetFont(RyNameRef name, uint16_t size, uint16_t style)
    {
        if (name != nullptr)
        {
            m_font_name.reset(RyValueRetain(name));
            m_flags |= kRyBlockFontName;
        }
        if (size != 0) m_font_size = size, m_flags |= kRyBlockFontSize;
        if (style != 0) m_font_style = style, m_flags |= kRyBlockFontStyle;
    }
    RyNameRef GetFontName() const { return m_font_name.get(); }
    uint16_t GetFontStyle() const { return m_font_style; }
    uint16_t GetFontSize() const { return m_font_size; }
    RyColor GetForeground() const { return m_foreground; }
    RyColor GetBackground() const { return m_background; }
    int16_t GetShift() const { return m_shift; }
    // Never null: what the run does not carry reads as empty.
    RyStringRef GetLinkText() const { return Text(m_link); }
    RyStringRef GetImageSource() const { return Text(m_image_source); }
    RyStringRef GetMetadata() const { return Text(m_metadata); }
    RyBlock *GetNext() const { return static_cast<RyBlock *>(Next()); }

  private:
    // The flags the record holds in the version, as Save writes them.
    uint32_t StoredFlags(uint32_t version, bool unicode) const;
    static RyStringRef Text(const RyOwned<RyString> &text)
    {
        return text != nullptr ? text.get() : kRyEmptyString;
    }
    // Fields 3 to 10 of the record: the flags as written to the font, colours and strings.
    RyIOStatus SaveAttributes(RyIOHandle *handle, uint32_t version, uint32_t flags,
                              RyObject *field) const;

    uint32_t m_flags = 0;
    uint32_t m_start = 0;
    uint32_t m_length = 0;
    RyOwned<RyName> m_font_name;
    uint16_t m_font_style = 0;
    uint16_t m_font_size = 0;
    RyColor m_foreground{};
    RyColor m_background{};
    int16_t m_shift = 0;
    RyOwned<RyString> m_link;
    RyOwned<RyString> m_image_source;
    RyOwned<RyString> m_metadata;
};
