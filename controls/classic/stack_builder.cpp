// Building a stack from the records of a classic stack. Cards, backgrounds and pictures keep
// their ids; buttons and fields take the ids above the largest id of the file, which the reader
// has made sure cannot wrap; sounds become the stack's audio clips, which take the ids after
// those. Every reference the file makes (a page to a card, a card to its
// background) is looked up, and one that names nothing is skipped.
#include "controls/classic/stack_builder.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "controls/audio_clip.h"
#include "controls/classic/part_conversion.h"
#include "controls/classic/picture_conversion.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/io/hypercard_import.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/group/group.h"

namespace
{

constexpr uint32_t kStackImportFlags = 0x80000 | 0x400000 | 0x800000;
constexpr uint32_t kGroupSelectGrouped = 0x1000000, kGroupBackground = 0x40000000;
constexpr uint32_t kLayerCantDelete = 0x20000, kLayerDontSearch = 0x10000;
constexpr uint8_t kRecordCantDelete = 0x08, kRecordDontSearch = 0x40, kRecordHidePicture = 0x20;
constexpr uint16_t kPlainStyle = 0x55;

// The first 11 rows of the table of built-in icons; every other id gives 330.
constexpr struct
{
    int16_t from;
    uint16_t to;
} kBuiltInIcons[] = {
    {24694, 330}, {2002, 361}, {1000, 344}, {1001, 344}, {1002, 379}, {1003, 379},
    {1004, 342},  {1005, 343}, {1006, 359}, {1007, 335}, {1008, 336},
};
constexpr uint16_t kUnknownIcon = 330;

void SetName(RyObject &object, const std::string &name)
{
    if (!name.empty() && !object.SetNameFromCString(name.c_str())) RyErrorReset();
}

void SetScript(RyObject &object, const std::string &script)
{
    RyOwned<RyString> text;
    if (script.empty()) return;
    if (!RyStringCreateWithNativeChars(script.data(), uint32_t(script.size()), text.out()))
    {
        RyErrorReset();
        return;
    }
    object.SetScript(text.get());
}

uint32_t LayerFlags(uint32_t flags, uint8_t record_flags)
{
    if ((record_flags & kRecordCantDelete) != 0) flags |= kLayerCantDelete;
    if ((record_flags & kRecordDontSearch) != 0) flags |= kLayerDontSearch;
    return flags;
}

class Builder
{
  public:
    explicit Builder(RyHyperCardStack &record) : m_record(record), m_next_id(record.max_id) {}

    RyStack *Build()
    {
        auto *model = dynamic_cast<RyStack *>(RyTemplateGet(kRyTemplateStack));
        RyStack *stack = model != nullptr ? new (std::nothrow) RyStack(*model) : nullptr;
        if (stack == nullptr) return nullptr;
        m_stack = stack;
        stack->SetFlags(stack->GetFlags() | kStackImportFlags);
        size_t slash = m_record.file_name.rfind('/');
        SetName(*stack, slash == std::string::npos ? m_record.file_name
                                                   : m_record.file_name.substr(slash + 1));
        stack->SetRect({0, 0, m_record.width, m_record.height});
        SetHelvetica(*stack);
        stack->SetTextHeight(16);
        // Cards in page order, or in block order without pages; a page naming no card, or a
        // card named twice, is skipped.
        std::vector<std::pair<const RyHyperCardLayer *, bool>> cards;
        if (m_record.has_pages)
        {
            for (const RyHyperCardPageEntry &page : m_record.pages)
                if (const RyHyperCardLayer *card = TakeCard(page.card_id))
                    cards.push_back({card, page.marked});
        }
        else
            for (const RyHyperCardLayer &card : m_record.cards)
                cards.push_back({&card, false});
        // The cards' parts are numbered first, then the backgrounds' parts; the groups are
        // made first so that each card can refer to its own.
        uint32_t first_card_id = m_next_id;
        for (auto [card, marked] : cards)
            m_next_id += uint32_t(card->buttons.size() + card->fields.size());
        for (const RyHyperCardLayer &background : m_record.backgrounds)
            ConvertBackground(background);
        uint32_t last_id = m_next_id;
        m_next_id = first_card_id;
        for (auto [card, marked] : cards)
            ConvertCard(*card, marked);
        m_next_id = last_id;
        // The pictures no card or background took.
        for (size_t i = 0; i < m_record.bitmaps.size(); i++)
            if (!m_pictures_taken.contains(i))
                if (RyControl *image = RyHyperCardConvertPicture(m_record.bitmaps[i], stack))
                    stack->AppendControl(image);
        ConvertSheet(m_record.icons, "HC Icons");
        ConvertSheet(m_record.cursors, "HC cursors");
        stack->SetCurrentCard(stack->GetCards());
        stack->SetId(m_next_id);
        // Each clip added is announced to the stack: its script, which could answer, comes
        // after them.
        for (const RyHyperCardSound &sound : m_record.sounds)
            ConvertSound(sound);
        SetScript(*stack, m_record.script);
        return stack;
    }

  private:
    uint32_t NewId() { return ++m_next_id; }

    void SetHelvetica(RyObject &object)
    {
        RyOwned<RyString> text;
        RyOwned<RyName> font;
        if (!RyStringCreateWithCString("helvetica", text.out()) ||
            !RyNameCreate(text.get(), font.out()))
        {
            RyErrorReset();
            return;
        }
        object.SetFontAttributes(7, font.get(), 12, kPlainStyle);
    }

    // Signed one-byte mono samples, as the file holds them.
    void ConvertSound(const RyHyperCardSound &sound)
    {
        auto samples = std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[sound.samples.size()]);
        auto *clip = new (std::nothrow) RyAudioClip;
        if (samples == nullptr || clip == nullptr || !m_stack->HasIdsLeft(1))
        {
            delete clip;
            return;
        }
        std::copy(sound.samples.begin(), sound.samples.end(), samples.get());
        clip->SetSamples(std::move(samples), uint32_t(sound.samples.size()), kRyAudioFormatLinear,
                         1, 1, sound.rate);
        SetName(*clip, sound.name);
        m_stack->AddAudioClip(clip);
    }

    // A card named by a page, once: a page naming it twice gives it once.
    const RyHyperCardLayer *TakeCard(uint32_t id)
    {
        for (RyHyperCardLayer &card : m_record.cards)
            if (card.id == id && !m_taken.contains(id))
            {
                m_taken.insert(id);
                return &card;
            }
        return nullptr;
    }

    // The picture of a card or background, shown unless the layer hides it; null when the
    // id names no picture or one already taken.
    RyControl *TakePicture(uint32_t id, uint8_t layer_flags, RyObject *owner)
    {
        if (id == 0) return nullptr;
        for (size_t i = 0; i < m_record.bitmaps.size(); i++)
            if (m_record.bitmaps[i].id == id && !m_pictures_taken.contains(i))
            {
                m_pictures_taken.insert(i);
                m_record.bitmaps[i].visible = (layer_flags & kRecordHidePicture) == 0;
                return RyHyperCardConvertPicture(m_record.bitmaps[i], owner);
            }
        return nullptr;
    }

    RyGroup *NewGroup()
    {
        auto *model = dynamic_cast<RyGroup *>(RyTemplateGet(kRyTemplateGroup));
        RyGroup *group = model != nullptr ? new (std::nothrow) RyGroup(*model, false) : nullptr;
        if (group == nullptr) return nullptr;
        group->SetOwner(m_stack);
        group->SetFlags((group->GetFlags() & ~kGroupSelectGrouped) | kGroupBackground);
        return group;
    }

    // Icons or cursors as images in a group of their own.
    void ConvertSheet(const std::vector<RyHyperCardBitmap> &pictures, const char *name)
    {
        if (pictures.empty()) return;
        RyGroup *group = NewGroup();
        if (group == nullptr) return;
        group->SetId(++m_next_id);
        SetName(*group, name);
        for (const RyHyperCardBitmap &picture : pictures)
            if (RyControl *image = RyHyperCardConvertPicture(picture, group))
                group->AppendControl(image);
        m_stack->AppendControl(group);
    }

    // The contents of a part: a card's own parts take the card's contents for card parts, a
    // background's parts take contents of background parts from every card and its own.
    std::vector<const RyHyperCardContent *> ContentsOf(const RyHyperCardLayer &layer,
                                                       const RyHyperCardPart &part, bool card) const
    {
        std::vector<const RyHyperCardContent *> found;
        auto collect = [&](const RyHyperCardLayer &from, bool card_part)
        {
            for (const RyHyperCardContent &content : from.contents)
                if (content.part_id == part.id && content.card_part == card_part)
                    found.push_back(&content);
        };
        if (card)
            collect(layer, true);
        else
        {
            collect(layer, false);
            for (const RyHyperCardLayer &c : m_record.cards)
                if (c.background_id == layer.id) collect(c, false);
        }
        return found;
    }

    // Fields first, then buttons, as the parts with that id are searched.
    template <typename Append>
    void ConvertParts(const RyHyperCardLayer &layer, bool card, RyObject *owner, Append append)
    {
        for (const RyHyperCardPart &part : layer.fields)
            if (RyControl *c = RyHyperCardConvertField(
                    m_record, part, ContentsOf(layer, part, card), owner, NewId()))
                append(c);
        for (const RyHyperCardPart &part : layer.buttons)
            if (RyControl *c = RyHyperCardConvertButton(
                    m_record, part, ContentsOf(layer, part, card), owner, NewId()))
                append(c);
    }

    void ConvertBackground(const RyHyperCardLayer &background)
    {
        RyGroup *group = NewGroup();
        if (group == nullptr) return;
        group->SetId(background.id);
        SetName(*group, background.name);
        SetScript(*group, background.script);
        group->SetFlags(LayerFlags(group->GetFlags(), background.flags));
        if (RyControl *image = TakePicture(background.bitmap_id, background.flags, group))
            group->AppendControl(image);
        ConvertParts(background, false, group,
                     [&](RyControl *control) { group->AppendControl(control); });
        // Each child added recomputes the group's rectangle, and the group's own setter would
        // move the children with it: a background covers the card whatever its children hold.
        group->RyObject::SetRect({0, 0, m_record.width, m_record.height});
        m_stack->AppendControl(group);
        m_groups.push_back({background.id, group});
    }

    void ConvertCard(const RyHyperCardLayer &record, bool marked)
    {
        auto *model = dynamic_cast<RyCard *>(RyTemplateGet(kRyTemplateCard));
        RyCard *card = model != nullptr ? model->Clone(false, false, m_stack) : nullptr;
        if (card == nullptr) return;
        card->SetId(record.id);
        SetName(*card, record.name);
        SetScript(*card, record.script);
        card->SetFlags(LayerFlags(card->GetFlags(), record.flags));
        card->SetMarked(marked);
        card->SetOwner(m_stack);
        m_stack->AddCard(card);
        for (auto [id, group] : m_groups)
            if (id == record.background_id) (void)card->AddControlOnTop(group);
        if (RyControl *image = TakePicture(record.bitmap_id, record.flags, m_stack))
        {
            m_stack->AppendControl(image);
            (void)card->AddControlOnTop(image);
        }
        ConvertParts(record, true, m_stack,
                     [&](RyControl *control)
                     {
                         m_stack->AppendControl(control);
                         (void)card->AddControlOnTop(control);
                     });
    }

    RyHyperCardStack &m_record;
    RyStack *m_stack = nullptr;
    uint32_t m_next_id;
    std::set<uint32_t> m_taken;
    std::set<size_t> m_pictures_taken;
    std::vector<std::pair<uint32_t, RyGroup *>> m_groups;
};

} // namespace

uint16_t RyHyperCardConvertStyle(uint16_t style)
{
    if (style == 0xFFFF) return kPlainStyle;
    uint16_t converted = kPlainStyle;
    if ((style & 0x100) != 0) converted = uint16_t((converted & ~0xF) | 7);
    if ((style & 0x200) != 0) converted |= 0x100;
    if ((style & 0x400) != 0) converted |= 0x1000;
    if ((style & 0x8000) != 0) converted |= 0x4000;
    return converted;
}

uint32_t RyHyperCardMapIcon(const RyHyperCardStack &record, uint16_t id)
{
    if (id == 0) return 0;
    for (const RyHyperCardBitmap &icon : record.icons)
        if (icon.id == id) return id;
    for (const auto &row : kBuiltInIcons)
        if (row.from == int16_t(id)) return row.to;
    return kUnknownIcon;
}

RyStack *RyHyperCardBuildStack(RyHyperCardStack &record)
{
    return Builder(record).Build();
}
