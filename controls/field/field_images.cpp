// The images shown in field text: a run's source names an image by id or by the name of an
// image control, the field opens it for the run and hears of its changes, and a change lays
// the text out again while an image going away leaves its runs showing nothing.
#include "controls/field/block.h"
#include "controls/field/field.h"
#include "controls/image/image.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/object/type_codes.h"
#include "objects/utilities/numbers.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/core/stack.h"

namespace
{

// An image control by name: on the card the field shows, then through its stack's search.
RyObject *FindImageByName(RyField &field, RyStringRef source)
{
    RyOwned<RyName> name;
    if (!RyNameCreate(source, name.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    auto *stack = dynamic_cast<RyStack *>(field.GetStack());
    if (stack == nullptr) return nullptr;
    RyCard *card = field.GetCard() != nullptr ? field.GetCard() : stack->GetCurrentCard();
    if (card != nullptr)
        if (RyControl *found = card->FindControlByName(name, kRyTypeImage, 0)) return found;
    return stack->FindObjectByName(kRyTypeImage, name);
}

} // namespace

RyImage *RyField::OpenParagraphImage(RyStringRef source)
{
    if (source == nullptr || RyStringIsEmpty(source)) return nullptr;
    uint32_t id = 0;
    RyObject *found =
        RyParseUInt32(source, id) ? ResolveImageById(id) : FindImageByName(*this, source);
    auto *image = dynamic_cast<RyImage *>(found);
    if (image == nullptr) return nullptr;
    // Without a place on its list of referrers the field would not hear of the image going,
    // so it does not show it.
    if (!image->AddReferrer(this))
    {
        RyErrorReset();
        return nullptr;
    }
    (void)image->Open();
    return image;
}

bool RyField::ImageChanged(RyObject *image, bool going)
{
    auto *changed = dynamic_cast<RyImage *>(image);
    if (changed == nullptr) return false;
    // Every card's text, not only the shown one: a background field gone on to another card
    // still holds open the runs it showed before.
    bool shown = false;
    if (RyCardData *record = m_card_data) do
        {
            auto *first = static_cast<RyParagraph *>(record->PeekParagraphs());
            if (RyParagraph *paragraph = first) do
                {
                    if (RyBlock *runs = paragraph->GetBlocks())
                    {
                        RyBlock *run = runs;
                        do
                        {
                            shown |= run->DropImage(changed, going);
                            run = run->GetNext();
                        } while (run != runs);
                    }
                    paragraph = paragraph->GetNext();
                } while (paragraph != first);
            record = record->GetNext();
        } while (record != m_card_data);
    if (!shown) return false;
    Relayout(true);
    RedrawAll();
    return true;
}
