// Copying and cutting objects to a destination: controls onto a card, a group or a stack's
// current card, cards and clips into a stack. Every object is checked against the destination
// before anything changes. A cut copies, then deletes what it copied, so that cards and
// controls move as clips do; a clip itself changes stacks. "it" names the last copy.
#include <cstring>
#include <memory>
#include <new>

#include "controls/audio_clip.h"
#include "controls/video_clip.h"
#include "exec/interface/interface.h"
#include "foundation/values/error.h"
#include "objects/object/owned_handle.h"
#include "script/chunk_level.h"
#include "script/error_numbers.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

namespace
{

bool IsClip(uint32_t type)
{
    return type == kRyTypeAudioClip || type == kRyTypeVideoClip;
}

// Controls go to a stack, a card or a group; anything else only to a stack.
bool Fits(uint32_t type, uint32_t destination)
{
    if (type > kRyTypeCard)
        return destination == kRyTypeStack || destination == kRyTypeCard ||
               destination == kRyTypeGroup;
    return destination == kRyTypeStack;
}

bool CanBeCut(RyObject &object)
{
    uint32_t type = object.GetType();
    if (IsClip(type)) return true;
    if (type == kRyTypeCard) return static_cast<RyCard &>(object).CanDelete(true);
    return object.CanDelete();
}

// A clip with the source's sound or frames, format and settings, under its name; null when
// memory ran out.
RyObject *CopyClip(RyObject &source)
{
    if (source.GetType() == kRyTypeAudioClip)
    {
        auto &audio = static_cast<RyAudioClip &>(source);
        std::unique_ptr<RyAudioClip> copy(new (std::nothrow) RyAudioClip);
        if (copy == nullptr) return nullptr;
        std::unique_ptr<uint8_t[]> samples;
        if (audio.GetSamples() != nullptr)
        {
            samples.reset(new (std::nothrow) uint8_t[audio.GetByteCount()]);
            if (samples == nullptr) return nullptr;
            std::memcpy(samples.get(), audio.GetSamples(), audio.GetByteCount());
        }
        copy->SetSamples(std::move(samples),
                         audio.GetSamples() != nullptr ? audio.GetByteCount() : 0,
                         audio.GetFormat(), audio.GetChannels(), audio.GetWidth(), audio.GetRate());
        (void)copy->SetLoudness(audio.GetLoudness());
        copy->SetName(audio.GetName());
        return copy.release();
    }
    auto &video = static_cast<RyVideoClip &>(source);
    std::unique_ptr<RyVideoClip> copy(new (std::nothrow) RyVideoClip);
    if (copy == nullptr) return nullptr;
    RyOwned<RyString> data;
    if (!video.GetText(data.out()) || !copy->SetText(data)) return nullptr;
    copy->SetScale(video.GetScale());
    uint16_t rate = 0;
    if (video.GetFrameRate(rate)) copy->SetFrameRate(&rate);
    copy->SetName(video.GetName());
    return copy.release();
}

// The clip, or its copy, becomes the stack's newest clip with a new id; null when it did not
// get there (a delete handler took the cut clip away, or memory ran out).
RyObject *CutCopyClip(RyObject &clip, RyStack &destination, bool cut)
{
    bool audio = clip.GetType() == kRyTypeAudioClip;
    RyObject *moved = &clip;
    if (cut)
    {
        auto *owner = static_cast<RyStack *>(clip.GetOwner());
        RyOwnedHandle held = RyOwnedHandle::Retaining(clip.GetHandle());
        if (owner != nullptr && owner->GetType() == kRyTypeStack)
        {
            if (audio)
                owner->RemoveAudioClip(&clip);
            else
                owner->RemoveVideoClip(&clip);
        }
        if (!held.IsValid()) return nullptr;
    }
    else if ((moved = CopyClip(clip)) == nullptr)
        return nullptr;
    if (audio)
        destination.AddAudioClip(moved);
    else
        destination.AddVideoClip(moved);
    return moved;
}

// A copy of the card, with its controls under new ids, after the stack's current card; the
// stack is the default stack meanwhile.
RyObject *CopyCard(RyCard &card, RyStack &destination)
{
    RyObject *before = RyObjectHandle::Get(RyDefaultStack);
    RyOwnedHandle saved =
        RyOwnedHandle::Retaining(before != nullptr ? before->GetHandle() : nullptr);
    RyObjectHandle::AssignFromObject(RyDefaultStack, &destination);
    destination.SetEditingGroup(nullptr);
    RyCard *copy = card.Clone(true, true, &destination);
    if (saved.IsValid()) RyObjectHandle::AssignFromObject(RyDefaultStack, saved.Resolve());
    return copy;
}

RyObject *CopyControl(RyControl &control, RyObject &destination)
{
    RyStack *stack = RyStackOf(&destination);
    if (stack == nullptr) return nullptr;
    RyControl *copy = control.Clone(false, 0, false);
    if (copy == nullptr) return nullptr;
    if (!copy->AttachAsNew(destination, *stack, false))
    {
        delete copy;
        return nullptr;
    }
    if (RyGroup *group = RyObjectAsGroup(copy)) group->AssignMissingIds();
    return copy;
}

void ReportLast(RyExecContext &context, const RyOwnedHandle &last)
{
    RyObject *object = last.Resolve();
    if (object == nullptr) return;
    RyOwned<RyString> id;
    if (!object->FormatNameProperty(kRyPropertyLongId, 0, id.out()))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
        return;
    }
    context.SetItToValue(RyValueOf(id.get()));
}

void CutCopyObjects(RyExecContext &context, const RyObjectPart *objects, uint32_t count,
                    const RyObjectPart &destination, bool cut)
{
    for (uint32_t i = 0; i < count; i++)
        if (!Fits(objects[i].object->GetType(), destination.object->GetType()))
            return context.Throw(kRyExecErrorCopyDestination);
    // A cut copies nothing that will not then be deleted.
    for (uint32_t i = 0; cut && i < count; i++)
        if (!CanBeCut(*objects[i].object))
            return context.Throw(kRyExecErrorCannotDelete,
                                 RyValueOf(objects[i].object->GetLongName()));
    // Handlers run on the way (clip and delete messages): what went meanwhile is passed over.
    std::unique_ptr<RyOwnedHandle[]> held(new (std::nothrow) RyOwnedHandle[count]);
    if (held == nullptr && count != 0) return context.Throw(kRyExecErrorOutOfMemory);
    for (uint32_t i = 0; i < count; i++)
        held[i] = RyOwnedHandle::Retaining(objects[i].object->GetHandle());
    // Clips and cards go to the destination itself, a stack; controls to the card a stack
    // stands for, from the first control on.
    RyOwnedHandle target = RyOwnedHandle::Retaining(destination.object->GetHandle());
    RyOwnedHandle control_target = RyOwnedHandle::Retaining(destination.object->GetHandle());
    RyOwnedHandle last;
    for (uint32_t i = 0; i < count; i++)
    {
        RyObject *object = held[i].Resolve();
        RyObject *into = target.Resolve();
        if (object == nullptr) continue;
        if (into == nullptr) break;
        uint32_t type = object->GetType();
        RyObject *copy = nullptr;
        if (IsClip(type))
        {
            copy = CutCopyClip(*object, static_cast<RyStack &>(*into), cut);
            if (copy != nullptr) last = RyOwnedHandle::Retaining(copy->GetHandle());
            continue;
        }
        if (type == kRyTypeCard)
            copy = CopyCard(static_cast<RyCard &>(*object), static_cast<RyStack &>(*into));
        else if (type >= kRyTypeGroup && type <= kRyTypeField && type != kRyTypeMagnifier)
        {
            RyObject *onto = control_target.Resolve();
            if (onto == nullptr) break;
            if (onto->GetType() == kRyTypeStack)
            {
                onto = static_cast<RyStack *>(onto)->GetCurrentCard();
                if (onto == nullptr) return context.Throw(kRyExecErrorCopyKind);
                control_target = RyOwnedHandle::Retaining(onto->GetHandle());
            }
            copy = CopyControl(static_cast<RyControl &>(*object), *onto);
        }
        else
        {
            ReportLast(context, last);
            return context.Throw(kRyExecErrorCopyKind);
        }
        if (copy == nullptr) continue;
        last = RyOwnedHandle::Retaining(copy->GetHandle());
        if (!cut) continue;
        RyObject *original = object;
        RyExecInterface::ExecDeleteObjects(context, &original, 1);
        if (context.HasError()) break;
    }
    ReportLast(context, last);
}

} // namespace

void RyExecInterface::ExecCopyObjectsToContainer(RyExecContext &context,
                                                 const RyObjectPart *objects, uint32_t count,
                                                 const RyObjectPart &destination)
{
    CutCopyObjects(context, objects, count, destination, false);
}

void RyExecInterface::ExecCutObjectsToContainer(RyExecContext &context, const RyObjectPart *objects,
                                                uint32_t count, const RyObjectPart &destination)
{
    CutCopyObjects(context, objects, count, destination, true);
}
