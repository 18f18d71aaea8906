// The tool-tip stack's life: made once, cleared between events, deleted at shut-down; and the
// tip's timing: the pointer resting on an object starts a delay, the delay's message shows it.
#include "stack/window/tool_tip.h"

#include <new>

#include "foundation/strings/string_compare.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"

#include "objects/dispatch/dispatch.h"
#include "platform/interface/screen_context.h"

RyObjectHandle *RyToolTipStack = nullptr;
uint16_t RyToolTipDelay = 500;

namespace
{

// The engine's own message that ends the delay; it goes to the tip stack only.
constexpr char kShowName[] = "showToolTip";

bool IsShowMessage(RyNameRef message)
{
    return RyStringIsEqualToCString(RyNameGetString(message), kShowName, kRyStringOptionCaseless);
}

} // namespace

RyToolTip::~RyToolTip()
{
    RyObjectHandle::Release(m_target);
}

void RyToolTip::TrackMouse(int16_t x, int16_t y, RyObject *object)
{
    m_x = x;
    m_y = y;
    if (object != nullptr && object == GetTarget()) return;
    Clear();
    if (object == nullptr || RyStringIsEmpty(object->GetTooltip()) || RyToolTipDelay == 0) return;
    RyObjectHandle::AssignFromObject(m_target, object);
    m_text.reset(RyValueRetain(object->GetTooltip()));
    StartDelay();
}

void RyToolTip::SetText(RyStringRef text)
{
    if (text == nullptr || RyStringIsEmpty(text))
    {
        Clear();
        return;
    }
    m_text.reset(RyValueRetain(text));
    if (m_showing)
        Show();
    else if (GetTarget() != nullptr)
        StartDelay();
}

void RyToolTip::Clear()
{
    RyScreenContextGet().CancelMessages(GetHandle(), nullptr);
    if (GetOpenCount() != 0) (void)Close();
    RyObjectHandle::AssignFromObject(m_target, nullptr);
    m_text.reset();
    m_showing = false;
}

void RyToolTip::ForgetObject(RyObject *object)
{
    if (object == nullptr) return;
    // A tip about something inside the object goes with it: a closing card takes the tips of
    // its controls along.
    for (RyObject *inside = GetTarget(); inside != nullptr; inside = inside->GetOwner())
        if (inside == object)
        {
            Clear();
            return;
        }
}

void RyToolTip::Show()
{
    if (GetTarget() == nullptr || RyStringIsEmpty(GetText()))
    {
        Clear();
        return;
    }
    m_showing = true;
}

RyExecStatus RyToolTip::HandleMessage(RyHandlerKind kind, RyNameRef message,
                                      RyParameter *parameters, RyObject *pass_from)
{
    if (kind == kRyHandlerKindCommand && (pass_from == nullptr || pass_from == this) &&
        IsShowMessage(message))
    {
        Show();
        return kRyExecStatusNormal;
    }
    return RyStack::HandleMessage(kind, message, parameters, pass_from);
}

void RyToolTip::StartDelay()
{
    RyOwned<RyName> name;
    if (!RyNameCreateWithNativeChars(kShowName, sizeof kShowName - 1, name.out()))
        return RyErrorReset();
    // Without its message the tip never shows, which loses nothing: the pointer moving on
    // starts it again.
    if (!RyScreenContextGet().DelayMessage(GetHandle(), name, RyToolTipDelay)) RyErrorReset();
}

bool RyToolTipCreate()
{
    RyToolTipFree();
    auto *tip = new (std::nothrow) RyToolTip;
    if (tip == nullptr) return false;
    RyObjectHandle::AssignFromObject(RyToolTipStack, tip);
    if (RyToolTipStack == nullptr)
    {
        delete tip;
        return false;
    }
    if (RyDispatcher != nullptr)
    {
        RyDispatcher->AppendInternalStack(tip);
        // The delay's message reaches only an object with an owner.
        tip->SetOwner(RyDispatcher);
    }
    return true;
}

RyToolTip *RyToolTipGet()
{
    return static_cast<RyToolTip *>(RyObjectHandle::Get(RyToolTipStack));
}

void RyToolTipClearCurrent()
{
    if (RyToolTip *tip = RyToolTipGet()) tip->Clear();
}

void RyToolTipFree()
{
    RyToolTip *tip = RyToolTipGet();
    RyObjectHandle::AssignFromObject(RyToolTipStack, nullptr);
    if (tip == nullptr) return;
    tip->Clear();
    if (RyDispatcher != nullptr && RyDispatcher->IsInternalStack(tip))
        RyDispatcher->RemoveInternalStack(tip);
    delete tip;
}
