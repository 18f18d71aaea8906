// The stacks that object references are resolved against, by the reference tests and the fuzz
// target alike: the main stack "Main" of the three cards "A", "B" and "C", which share the
// background group "Bg"; "Bg" holds the group "Inner" with the button "Deep". Card A has the
// button "OnA" and the card group "Box" with the button "Boxed", card B the button "OnB",
// card C the field "Notes". Main holds the substacks "Sub1" (its card "S1" with the button
// "Inside") and "Twin" (its card "T"), the audio clip "ding", and the clip "beep" plays
// without being listed. "Other" is a second main stack with the card "O". Main is the
// default stack, at card A.
#pragma once

#include <vector>

#include "controls/audio_clip.h"
#include "controls/button/button.h"
#include "controls/field/field.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "stack/card/card.h"
#include "stack/core/current_sound.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

struct RyReferenceStacks
{
    RyStack *main = nullptr, *sub1 = nullptr, *twin = nullptr, *other = nullptr;
    RyCard *a = nullptr, *b = nullptr, *c = nullptr, *s1 = nullptr, *t = nullptr, *o = nullptr;
    RyGroup *background = nullptr, *inner = nullptr, *box = nullptr;
    RyButton *deep = nullptr, *on_a = nullptr, *boxed = nullptr, *on_b = nullptr;
    RyButton *inside = nullptr;
    RyField *notes = nullptr;
    RyAudioClip *ding = nullptr;
    // Playing, in no stack's list; the fixture owns it.
    RyAudioClip *beep = nullptr;

    static RyNameRef Name(const char *text)
    {
        RyNameRef name = nullptr;
        if (!RyNameCreateWithNativeChars(text, uint32_t(__builtin_strlen(text)), name))
            return nullptr;
        return name;
    }
    template <typename T> static T *Named(T *object, const char *text)
    {
        RyNameRef name = Name(text);
        object->SetName(name);
        RyValueRelease(name);
        return object;
    }
    static RyCard *NewCard(RyStack *stack, const char *name)
    {
        auto *card = Named(new RyCard, name);
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        return card;
    }
    template <typename T> static T *NewControl(RyStack *stack, const char *name)
    {
        auto *control = Named(new T, name);
        control->SetId(stack->NextObjectId());
        return control;
    }
    static RyStack *NewStack(const char *name, uint16_t alt_id)
    {
        auto *stack = Named(new RyStack, name);
        stack->SetAltId(alt_id);
        return stack;
    }

    // Builds the stacks into the dispatcher, which owns them from then on.
    void Build(RyDispatch &dispatch)
    {
        main = NewStack("Main", 10);
        dispatch.AppendStack(main);
        a = NewCard(main, "A");
        b = NewCard(main, "B");
        c = NewCard(main, "C");
        main->SetCurrentCard(a);
        background = NewControl<RyGroup>(main, "Bg");
        a->AttachControl(background, nullptr);
        (void)b->AddControlOnTop(background);
        (void)c->AddControlOnTop(background);
        background->SetOwner(a);
        inner = NewControl<RyGroup>(main, "Inner");
        background->AppendControl(inner);
        deep = NewControl<RyButton>(main, "Deep");
        inner->AppendControl(deep);
        on_a = NewControl<RyButton>(main, "OnA");
        a->AttachControl(on_a, nullptr);
        box = NewControl<RyGroup>(main, "Box");
        box->SetFlag(true, kRyGroupFlagNotBackground);
        a->AttachControl(box, nullptr);
        boxed = NewControl<RyButton>(main, "Boxed");
        box->AppendControl(boxed);
        on_b = NewControl<RyButton>(main, "OnB");
        b->AttachControl(on_b, nullptr);
        notes = NewControl<RyField>(main, "Notes");
        c->AttachControl(notes, nullptr);
        ding = Named(new RyAudioClip, "ding");
        main->AddAudioClip(ding);

        sub1 = NewStack("Sub1", 11);
        main->AppendSubstack(sub1);
        s1 = NewCard(sub1, "S1");
        inside = NewControl<RyButton>(sub1, "Inside");
        s1->AttachControl(inside, nullptr);
        twin = NewStack("Twin", 12);
        main->AppendSubstack(twin);
        t = NewCard(twin, "T");

        other = NewStack("Other", 13);
        dispatch.AppendStack(other);
        o = NewCard(other, "O");

        beep = Named(new RyAudioClip, "beep");
        RyCurrentSoundSet(beep, nullptr);
        RyObjectHandle::AssignFromObject(RyDefaultStack, main);
    }

    // The objects a reference may name.
    std::vector<RyObject *> All() const
    {
        return {main,  sub1, twin, other, a,     b,    c,      s1,    t,    o,   background,
                inner, box,  deep, on_a,  boxed, on_b, inside, notes, ding, beep};
    }

    void Release()
    {
        RyCurrentSoundSet(nullptr, nullptr);
        delete beep;
        beep = nullptr;
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
    }
};
