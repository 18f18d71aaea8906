// What the image does when its content changes or is used: the rectangle follows the
// content's size about its centre, the first open arms an animation and the last close
// cancels its timer, the current frame is lent as a bitmap, and the objects that show the
// image hear of each change.
#include <new>

#include "controls/image/bitmap_scale.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "foundation/values/name.h"
#include "foundation/values/owned.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/object/handle.h"
#include "platform/interface/screen_context.h"

namespace
{

// Halving that rounds towards minus infinity, for differences of either sign.
int32_t HalfDown(int32_t value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

} // namespace

void RyImage::FitRectToContent()
{
    uint32_t width = 0, height = 0;
    if ((GetFlags() & kRyObjectFlagLockLocation) != 0 || !GetGeometry(width, height)) return;
    RyRectangle old = GetRect();
    if (width == old.width && height == old.height) return;
    RyRectangle rect = old;
    rect.x = int16_t(old.x + HalfDown(int32_t(old.width) - int32_t(width)));
    rect.y = int16_t(old.y + HalfDown(int32_t(old.height) - int32_t(height)));
    rect.width = uint16_t(width);
    rect.height = uint16_t(height);
    SetRect(rect);
    if (GetOwner() != nullptr) RedrawForRectChange(old, false);
}

void RyImage::ContentChanged()
{
    if (m_rep != nullptr)
    {
        FitRectToContent();
        if (m_rep->GetFrameCount() > 1)
        {
            if ((GetFlags() & kRyImageFlagRepeatCount) == 0) m_repeat_count = -1;
            SetState(true, kRyImageStateAnimationStart);
            m_repeats_left = m_repeat_count;
        }
    }
    if (GetOwner() != nullptr) RedrawAll();
}

void RyImage::OpenRep()
{
    if (m_rep_open_count++ != 0) return;
    // A name read from a stack file was looked for before the image knew its stack: beside
    // the stack's file it may be found now.
    if (m_rep == nullptr && (GetFlags() & kRyImageFlagFileReferenced) != 0 &&
        !RyStringIsEmpty(GetFileName()))
    {
        RyOwned<RyString> name(RyValueRetain(GetFileName()));
        (void)SetFileName(name);
    }
    uint32_t width, height;
    if (m_rep == nullptr || !m_rep->GetGeometry(width, height)) return;
    FitRectToContent();
    if (m_rep->GetFrameCount() > 1)
    {
        SetState(true, kRyImageStateAnimationStart);
        m_repeats_left = m_repeat_count;
    }
}

void RyImage::CloseRep()
{
    if (m_rep_open_count == 0) return;
    if (m_rep_open_count == 1 && RyEngineScreen != nullptr)
    {
        RyEngineScreen->CancelMessages(GetHandle(), kRyInternalName);
        m_frame_timer = false;
    }
    m_rep_open_count--;
}

bool RyImage::LockBitmap(RyBitmap *&r_bitmap)
{
    // A bitmap lent already stays the caller's until it is given back.
    if (m_lent_bitmap != nullptr || m_rep == nullptr) return false;
    uint32_t width = 0, height = 0;
    if (!m_rep->GetGeometry(width, height)) return false;
    const RyRectangle &rect = GetRect();
    uint32_t frame = m_current_frame > 0 ? uint32_t(m_current_frame) : 0;
    RyBitmap *bitmap = nullptr;
    if (!m_rep->LockBitmapFrame(frame, 1.0f, bitmap)) return false;
    bool identity = m_angle == 0 && m_flip_flags == 0 && bitmap->width == rect.width &&
                    bitmap->height == rect.height;
    if (identity)
    {
        m_lent_rep = m_rep->Retain();
        m_lent_frame = frame;
        m_lent_bitmap = r_bitmap = bitmap;
        return true;
    }
    RyBitmap *scaled = nullptr;
    bool made = rect.width != 0 && rect.height != 0 &&
                RyBitmapScale(bitmap, rect.width, rect.height, m_resize_quality, scaled);
    m_rep->UnlockBitmapFrame(frame, bitmap);
    if (!made) return false;
    if (m_flip_flags != 0) RyBitmapFlip(scaled, IsFlipped(true), IsFlipped(false));
    m_lent_bitmap = r_bitmap = scaled;
    return true;
}

void RyImage::UnlockBitmap(RyBitmap *bitmap)
{
    if (bitmap == nullptr || bitmap != m_lent_bitmap) return;
    if (m_lent_rep != nullptr)
    {
        m_lent_rep->UnlockBitmapFrame(m_lent_frame, bitmap);
        m_lent_rep->Release();
        m_lent_rep = nullptr;
    }
    else
        RyBitmapDestroy(bitmap);
    m_lent_bitmap = nullptr;
}

bool RyImage::AddReferrer(RyObject *object)
{
    for (Referrer *entry = m_referrers; entry != nullptr; entry = entry->next)
        if (RyObjectHandle::Get(entry->object) == object) return true;
    RyObjectHandle *handle = object != nullptr ? object->GetHandle() : nullptr;
    if (handle == nullptr) return false;
    auto *entry = new (std::nothrow) Referrer{RyObjectHandle::Retain(handle), m_referrers};
    if (entry == nullptr)
    {
        RyObjectHandle::Release(handle);
        return false;
    }
    m_referrers = entry;
    return true;
}

void RyImage::NotifyReferrers(bool going)
{
    Referrer **link = &m_referrers;
    while (Referrer *entry = *link)
    {
        RyObject *object = RyObjectHandle::Get(entry->object);
        if (object != nullptr && object->ImageChanged(this, going) && !going)
        {
            link = &entry->next;
            continue;
        }
        *link = entry->next;
        RyObjectHandle::Release(entry->object);
        delete entry;
    }
}

bool RyImage::SetBuiltInGIF(RyImage &image, const void *bytes, uint32_t length)
{
    if (bytes != nullptr)
    {
        if (!image.SetRepFromEncodedData(bytes, length)) return false;
    }
    else
        image.SetRep(nullptr);
    image.SetFlag(true, kRyImageCompressionGIF);
    image.SetId(1);
    return true;
}
