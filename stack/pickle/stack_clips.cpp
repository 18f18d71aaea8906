// The stack's audio and video clips: two rings of objects that are not controls, appended as
// they come and found by place, id or name the way chunk expressions name them.
#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/utilities/numbers.h"
#include "objects/utilities/utilities.h"
#include "script/random_generator.h"
#include "stack/card/card.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"

namespace
{

void AddClip(RyStack &stack, RyObject *clip, RyObject *&x_head, const char *message)
{
    clip->SetId(stack.NextObjectId());
    clip->SetOwner(&stack);
    RyDListNode *head = x_head;
    RyDListNode::AppendTo(clip, head);
    x_head = static_cast<RyObject *>(head);
    RyObjectSend(*clip, message);
}

void RemoveClip(RyObject *clip, RyObject *&x_head, const char *message)
{
    // Only a clip of this list leaves it: the message may not go to a stranger.
    RyObject *walk = x_head;
    if (walk != nullptr) do
        {
            if (walk == clip) break;
            walk = static_cast<RyObject *>(walk->Next());
        } while (walk != x_head);
    if (walk != clip) return;
    RyObjectSend(*clip, message);
    // The message's handler may have taken the clip out already.
    walk = x_head;
    if (walk != nullptr) do
        {
            if (walk == clip)
            {
                RyDListNode *head = x_head;
                RyDListNode::RemoveFrom(clip, head);
                x_head = static_cast<RyObject *>(head);
                return;
            }
            walk = static_cast<RyObject *>(walk->Next());
        } while (walk != x_head);
}

// The clip at the place (from 1) in the list, or null.
RyObject *ClipAt(RyObject *head, uint32_t place)
{
    if (place == 0 || head == nullptr) return nullptr;
    RyObject *clip = head;
    do
    {
        if (--place == 0) return clip;
        clip = static_cast<RyObject *>(clip->Next());
    } while (clip != head);
    return nullptr;
}

// The place a text names when it is a 16-bit number, rounding a fraction; 0 when it is not
// one or names no place.
uint32_t PlaceOf(RyStringRef value)
{
    int16_t number = 0;
    return RyParseRoundedInt16(value, number) && number > 0 ? uint32_t(number) : 0;
}

} // namespace

void RyStack::AddAudioClip(RyObject *clip)
{
    AddClip(*this, clip, m_audio_clips, "newAudioclip");
}

void RyStack::RemoveAudioClip(RyObject *clip)
{
    RemoveClip(clip, m_audio_clips, "deleteAudioclip");
}

void RyStack::AddVideoClip(RyObject *clip)
{
    AddClip(*this, clip, m_video_clips, "newVideoclip");
}

void RyStack::RemoveVideoClip(RyObject *clip)
{
    RemoveClip(clip, m_video_clips, "deleteVideoclip");
}

uint32_t RyStack::CountClips(uint32_t type) const
{
    RyObject *head = GetClips(type);
    uint32_t count = 0;
    if (RyObject *clip = head) do
        {
            count++;
            clip = static_cast<RyObject *>(clip->Next());
        } while (clip != head);
    return count;
}

RyObject *RyStack::FindClip(uint32_t kind, RyStringRef value, uint32_t type)
{
    RyObject *head = GetClips(type);
    if (kind >= kRyOrdinalFirst && kind <= kRyOrdinalTenth)
        return ClipAt(head, kind - kRyOrdinalFirst + 1);
    uint32_t count = CountClips(type);
    switch (kind)
    {
    case kRyOrdinalLast:
        return ClipAt(head, count);
    case kRyOrdinalMiddle:
        return ClipAt(head, count / 2 + 1);
    case kRyOrdinalAny:
        return count == 0 ? nullptr : ClipAt(head, RyRandomInteger(count) + 1);
    case kRyOrdinalById:
    {
        uint32_t id = 0;
        return RyParseUInt32(value, id) ? FindClipById(type, id) : nullptr;
    }
    case kRyOrdinalByExpression:
    {
        if (uint32_t place = PlaceOf(value)) return ClipAt(head, place);
        RyOwned<RyName> name;
        if (!RyNameCreate(value, name.out()))
        {
            RyErrorReset();
            return nullptr;
        }
        RyObject *clip = nullptr;
        return FindClipByName(type, name, clip) ? clip : nullptr;
    }
    default:
        return nullptr;
    }
}

RyObject *RyStack::FindClipById(uint32_t type, uint32_t id)
{
    RyObject *head = GetClips(type);
    if (RyObject *clip = head) do
        {
            if (clip->GetId() == id) return clip;
            clip = static_cast<RyObject *>(clip->Next());
        } while (clip != head);
    return nullptr;
}

bool RyStack::FindClipByName(uint32_t type, RyNameRef name, RyObject *&r_clip)
{
    RyObject *head = GetClips(type);
    RyObject *found = nullptr;
    if (uint32_t place = PlaceOf(RyNameGetString(name)))
        found = ClipAt(head, place);
    else if (RyObject *clip = head)
        do
        {
            if (RyMatchObjectName(RyNameGetString(name), type, RyNameGetString(clip->GetName())))
            {
                found = clip;
                break;
            }
            clip = static_cast<RyObject *>(clip->Next());
        } while (clip != head);
    if (found == nullptr) return false;
    r_clip = found;
    return true;
}
