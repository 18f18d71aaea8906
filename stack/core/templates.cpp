// The templates, made with their kinds' defaults: the stack through the mode's stack factory,
// cards and groups by this layer, the controls and the clips through the classes registered for
// their stack-file kinds.
#include "stack/core/templates.h"

#include <new>

#include "foundation/values/error.h"
#include "objects/modes/variant_factories.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

namespace
{

constexpr uint32_t kFirstTemplate = kRyTemplateAudioClip;
constexpr uint32_t kLastTemplate = kRyTemplateVideoClip;

RyObject *s_templates[kLastTemplate - kFirstTemplate + 1] = {};

// The stack-file kind of the controls made through the control kind table; 0 for the others.
uint8_t ControlKindOf(uint32_t index)
{
    switch (index)
    {
    case kRyTemplateButton:
        return kRyKindButton;
    case kRyTemplateEps:
        return kRyKindEps;
    case kRyTemplateField:
        return kRyKindField;
    case kRyTemplateGraphic:
        return kRyKindGraphic;
    case kRyTemplateImage:
        return kRyKindImage;
    case kRyTemplatePlayer:
        return kRyKindPlayer;
    case kRyTemplateScrollbar:
        return kRyKindScrollbar;
    default:
        return 0;
    }
}

// The clips' kinds: their classes register in the clip kind table, apart from the controls.
uint8_t ClipKindOf(uint32_t index)
{
    switch (index)
    {
    case kRyTemplateAudioClip:
        return kRyKindAudioClip;
    case kRyTemplateVideoClip:
        return kRyKindVideoClip;
    default:
        return 0;
    }
}

RyObject *Make(uint32_t index)
{
    RyObject *made = nullptr;
    if (index == kRyTemplateStack)
    {
        RyStack *stack = nullptr;
        if (RyModeCreateStack(stack)) made = stack;
    }
    else if (index == kRyTemplateCard)
        made = new (std::nothrow) RyCard;
    else if (index == kRyTemplateGroup)
        made = new (std::nothrow) RyGroup;
    else if (uint8_t kind = ControlKindOf(index); kind != 0)
        made = RyControlKindCreate(kind);
    else if (uint8_t clip_kind = ClipKindOf(index); clip_kind != 0)
        made = RyClipKindCreate(clip_kind);
    // A kind without a template is no failure of start-up.
    if (made == nullptr) RyErrorReset();
    return made;
}

RyObject *&Slot(uint32_t index)
{
    return s_templates[index - kFirstTemplate];
}

bool IsTemplateIndex(uint32_t index)
{
    return index >= kFirstTemplate && index <= kLastTemplate;
}

} // namespace

void RyTemplatesCreate()
{
    for (uint32_t index = kFirstTemplate; index <= kLastTemplate; index++)
        if (Slot(index) == nullptr) Slot(index) = Make(index);
}

void RyTemplatesFree()
{
    for (uint32_t index = kFirstTemplate; index <= kLastTemplate; index++)
    {
        delete Slot(index);
        Slot(index) = nullptr;
    }
}

RyObject *RyTemplateGet(uint32_t index)
{
    return IsTemplateIndex(index) ? Slot(index) : nullptr;
}

bool RyTemplateReset(uint32_t index)
{
    if (!IsTemplateIndex(index)) return false;
    delete Slot(index);
    Slot(index) = Make(index);
    return Slot(index) != nullptr;
}
