// Animated content plays on a chain of "internal" messages the image queues to itself: each
// frame stays for its own duration, the sequence wraps or bounces, and the repeat count limits
// the passes. There is no ticker: an image nobody sees, and that nothing else shows, lets its
// chain run out and starts again when it is drawn or shown.
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "foundation/values/name.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "platform/interface/screen_context.h"

namespace
{

uint32_t FrameCount(RyImageRep *rep)
{
    return rep != nullptr ? rep->GetFrameCount() : 0;
}

} // namespace

void RyImage::SetCurrentFrame(int32_t index)
{
    uint32_t count = FrameCount(m_rep);
    if (count < 2)
    {
        m_current_frame = 0;
        return;
    }
    if (index < 0) index = 0;
    if (uint32_t(index) >= count) index = int32_t(count - 1);
    if (index == m_current_frame) return;
    m_current_frame = int16_t(index);
    NotifyReferrers(false);
    if (GetOwner() != nullptr) RedrawAll();
}

void RyImage::AdvanceFrame()
{
    uint32_t count = FrameCount(m_rep);
    if (count < 2) return;
    bool backwards = (GetState() & kRyImageStateBackwards) != 0;
    int32_t next = m_current_frame + (backwards ? -1 : 1);
    if (next >= 0 && uint32_t(next) < count)
    {
        SetCurrentFrame(next);
        return;
    }
    if (m_repeats_left > 0) m_repeats_left--;
    if (m_repeats_left == 0) return;
    if ((GetFlags() & kRyImageFlagPalindromeFrames) != 0)
    {
        SetState(!backwards, kRyImageStateBackwards);
        SetCurrentFrame(backwards ? 1 : int32_t(count) - 2);
    }
    else
        SetCurrentFrame(backwards ? int32_t(count) - 1 : 0);
}

bool RyImage::QueueFrameTimer()
{
    uint32_t duration = 0;
    if (m_rep == nullptr || RyEngineScreen == nullptr ||
        !m_rep->GetFrameDuration(uint32_t(m_current_frame), duration))
        return false;
    m_frame_timer = RyEngineScreen->DelayMessage(GetHandle(), kRyInternalName, duration);
    return m_frame_timer;
}

void RyImage::StartAnimationIfArmed()
{
    if ((GetState() & kRyImageStateAnimationStart) == 0) return;
    SetState(false, kRyImageStateAnimationStart);
    if (!m_frame_timer) (void)QueueFrameTimer();
}

void RyImage::Timer(RyNameRef message, RyParameter *parameters)
{
    if (RyNameIsEqualTo(message, kRyInternal2Name, kRyStringOptionCaseless))
    {
        MagnifyTimer();
        return;
    }
    if (!RyNameIsEqualTo(message, kRyInternalName, kRyStringOptionCaseless))
    {
        RyImageControl::Timer(message, parameters);
        return;
    }
    // While a paint selection shows, the timer marches its ants instead.
    if (StepSelectionAnts()) return;
    if (m_repeats_left == 0 || FrameCount(m_rep) < 2) return;
    m_frame_timer = false;
    // Unseen, the chain ends here; showing the image redraws it, and that draw starts it again
    // from the frame it stopped on.
    if (!IsVisible(true) && m_referrers == nullptr)
    {
        SetState(true, kRyImageStateAnimationStart);
        return;
    }
    AdvanceFrame();
    if (m_repeats_left == 0) return;
    (void)QueueFrameTimer();
}

void RyImage::SetRepeatCount(int16_t count)
{
    SetFlag(count >= 0, kRyImageFlagRepeatCount);
    m_repeat_count = m_repeats_left = count;
    uint32_t frames = FrameCount(m_rep);
    if (GetOpenCount() == 0 || frames < 2 || count == 0) return;
    int32_t next = m_current_frame + 1;
    SetCurrentFrame(uint32_t(next) == frames ? 0 : next);
    (void)QueueFrameTimer();
}
