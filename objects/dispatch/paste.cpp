// Pasting from the main clipboard: styled or plain text into the field that has the keyboard
// focus, a picture into the image being edited, else, under the pointer tool or when forced,
// the clipboard's objects onto the default stack, each the way its kind joins a stack, or a new
// image of its picture when it holds no objects.
#include <new>

#include "foundation/values/error.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/handle.h"
#include "objects/system/clipboard.h"
#include "stack/card/card.h"
#include "stack/card/click_records.h"
#include "stack/control/control.h"
#include "stack/control/field_control.h"
#include "stack/control/image_control.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/pickle/object_pickle.h"
#include "stack/window/engine_view.h"

namespace
{

bool PasteIntoField(RyClipboard &board)
{
    RyFieldControl *field = RyFieldGetSelected();
    if (field == nullptr || !board.HasTextOrCompatible()) return false;
    RyDListNode *paragraphs = board.CopyAsParagraphs(*field);
    if (paragraphs == nullptr)
    {
        RyErrorReset();
        return false;
    }
    return field->PasteParagraphs(paragraphs, true);
}

bool PasteIntoImage(RyClipboard &board)
{
    auto *image = dynamic_cast<RyImageControl *>(RyActiveImageGet());
    if (image == nullptr || !board.HasImage()) return false;
    RyOwned<RyData> data;
    if (!board.CopyAsImage(data.out()))
    {
        RyErrorReset();
        return false;
    }
    return image->PasteImageData(data);
}

// No objects on the clipboard but a picture: a new image showing it, centred on the card.
RyControl *ImageFromPicture(RyClipboard &board, RyStack &stack)
{
    RyCard *card = stack.GetCurrentCard();
    if (card == nullptr || !board.HasImage()) return nullptr;
    RyOwned<RyData> data;
    if (!board.CopyAsImage(data.out()))
    {
        RyErrorReset();
        return nullptr;
    }
    auto *image = static_cast<RyImageControl *>(RyControlKindCreate(kRyKindImage));
    if (image == nullptr) return nullptr;
    if (!image->TakeImageData(data))
    {
        delete image;
        return nullptr;
    }
    RyRectangle at = image->GetRect();
    const RyRectangle &area = card->GetRect();
    at.x = int16_t(area.x + (int32_t(area.width) - at.width) / 2);
    at.y = int16_t(area.y + (int32_t(area.height) - at.height) / 2);
    image->SetRect(at);
    return image;
}

// The clipboard's objects, read into the stack, or failing them the new image of its picture;
// false with none made when it holds neither or the objects do not read whole.
bool ReadObjects(RyClipboard &board, RyStack &stack, RyObject **&r_objects, uint32_t &r_count)
{
    if (!board.Lock()) return false;
    RyOwned<RyData> pickle;
    bool read = board.CopyAsObjects(pickle.out());
    if (read)
        read = RyObjectPickleRead(pickle, &stack, r_objects, r_count);
    else
    {
        RyErrorReset();
        RyControl *image = ImageFromPicture(board, stack);
        r_objects = image != nullptr ? new (std::nothrow) RyObject *[1] : nullptr;
        read = r_objects != nullptr;
        if (read)
        {
            r_objects[0] = image;
            r_count = 1;
        }
        else
            delete image;
    }
    (void)board.Unlock();
    if (!read) RyErrorReset();
    return read && r_count != 0;
}

// The object joins the stack the way its kind does; false when it found no place there (the
// caller then deletes it).
bool Place(RyObject &object, RyStack &stack)
{
    switch (object.GetType())
    {
    case kRyTypeStack:
    {
        // A stack becomes a main stack of its own under a free name.
        auto &pasted = static_cast<RyStack &>(object);
        pasted.AttachPasted();
        return RyDispatcher != nullptr && RyDispatcher->IsMainStack(&pasted);
    }
    case kRyTypeCard:
    {
        // A card joins the stack with new ids; one the stack cannot take is dropped.
        auto &card = static_cast<RyCard &>(object);
        card.Paste();
        return card.GetOwner() == &stack;
    }
    default:
    {
        RyCard *card = stack.GetCurrentCard();
        if (card == nullptr || object.GetType() < kRyTypeGroup) return false;
        auto &control = static_cast<RyControl &>(object);
        // In a window being edited the control lands where it can be seen, selected; anywhere
        // else it joins the current card as it is.
        bool editing = stack.GetOpenCount() != 0 && stack.GetMode() == kRyStackModeEditable;
        if (!(editing ? control.AttachAfterPaste() : control.AttachAsNew(*card, stack, false)))
            return false;
        if (RyGroup *group = RyObjectAsGroup(&control)) group->AssignMissingIds();
        return true;
    }
    }
}

} // namespace

bool RyDispatch::Paste(bool force, RyObject *&r_out)
{
    r_out = nullptr;
    if (RyMainClipboard == nullptr) return false;
    if (PasteIntoField(*RyMainClipboard) || PasteIntoImage(*RyMainClipboard)) return true;
    RyObject *target = RyObjectHandle::Get(RyDefaultStack);
    if (target == nullptr || target->GetType() != kRyTypeStack) return false;
    auto *stack = static_cast<RyStack *>(target);
    if (!force && stack->GetEffectiveTool(stack) != kRyToolPointer) return false;
    RyObject **objects = nullptr;
    uint32_t count = 0;
    if (!ReadObjects(*RyMainClipboard, *stack, objects, count)) return false;
    if (RySelection != nullptr) RySelection->Clear(false);
    for (uint32_t i = 0; i < count; i++)
    {
        RyObject *object = objects[i];
        if (Place(*object, *stack))
            r_out = object;
        else
            RyObjectPickleDiscard(object);
    }
    delete[] objects;
    return r_out != nullptr;
}
