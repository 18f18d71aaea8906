// The screen context's base: the services every screen gives whether or not it has opened a
// window: its colour operations (the screen palette, and the parsing of colour strings), the
// abort key, and the list of timed messages that the waits deliver when they fall due.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "objects/object_handle.h"
#include "platform/windows/screen_types.h"

// The colour space an image file declares, for a transform to the screen's.
enum RyColorSpaceKind : uint32_t
{
    kRyColorSpaceCalibrated = 1,
    kRyColorSpaceStandard = 2,
    kRyColorSpaceICC = 3,
};

struct RyColorSpaceInfo
{
    RyColorSpaceKind kind;
    // Calibrated: white point, red, green and blue chromaticities (x, y each), then gamma.
    double white_x, white_y, red_x, red_y, green_x, green_y, blue_x, blue_y, gamma;
    // Standard: the rendering intent.
    uint32_t intent;
    // ICC: the profile's bytes.
    const void *profile;
    uint32_t profile_length;
};

// Opaque to callers: what a screen with colour management makes.
struct RyColorTransform;

// The list speaks of objects through their handles alone, so the screen needs nothing of the
// object model but the handle's own inline reference counting.

// A message due to an object at a time; the list holds a handle, a name and the parameters
// (a value, or null for none), each with a reference of its own.
struct RyTimedMessage
{
    RyObjectHandle *target;
    RyNameRef message;
    RyValueRef parameters;
    // Milliseconds from the list's own clock, which only the waits advance.
    double due;
    uint32_t id;
};

class RyScreenContext
{
  public:
    RyScreenContext() = default;
    virtual ~RyScreenContext() { ClearTimedMessages(); }
    RyScreenContext(const RyScreenContext &) = delete;
    RyScreenContext &operator=(const RyScreenContext &) = delete;

    // The screen palette's entry; black for an index above 255.
    RyColor GetPaletteColor(uint32_t index) const;
    // A hexadecimal form ("#" and 3, 6, 9 or 12 digits) or a colour name; false when it is
    // neither.
    [[nodiscard]] bool LookupColor(RyStringRef text, RyColor &r_color) const;
    // "red,green,blue", a script-palette index, or what LookupColor reads; a name or
    // hexadecimal form is also handed back as the text itself when a name output is given.
    [[nodiscard]] bool ParseColorWithName(RyStringRef text, RyColor &r_color,
                                          RyStringRef *r_name) const;
    [[nodiscard]] bool ParseColor(RyStringRef text, RyColor &r_color) const
    {
        return ParseColorWithName(text, r_color, nullptr);
    }
    // Whether Ctrl+C or Ctrl+. was pressed while interrupts are allowed; the answer lowers the
    // flag, so one press stops one script.
    static bool AbortKeyPressed();

    // Colour management of decoded pixels (0xAARRGGBB words). A screen without it, like this
    // base, makes no transform, and images keep the colours their files hold.
    virtual RyColorTransform *CreateColorTransform(const RyColorSpaceInfo &) { return nullptr; }
    [[nodiscard]] virtual bool TransformImageColors(RyColorTransform *, void *, uint32_t, uint32_t,
                                                    uint32_t)
    {
        return false;
    }
    virtual void DestroyColorTransform(RyColorTransform *) {}
    // Raised by the platform's key handling.
    static void SetAbortKeyPressed();

    // Queues the message for the object after the delay in milliseconds; messages due at the
    // same time keep the order they were queued in. False, with the out-of-memory error
    // pending, when the list cannot grow; nothing is queued for a dead object.
    [[nodiscard]] bool DelayMessage(RyObjectHandle *target, RyNameRef message,
                                    RyValueRef parameters, double delay, uint32_t &r_id);
    [[nodiscard]] bool PostMessageNow(RyObjectHandle *target, RyNameRef message,
                                      RyValueRef parameters)
    {
        uint32_t id;
        return DelayMessage(target, message, parameters, 0, id);
    }
    // Removes the pending messages of the object's handle with that name (caselessly), or all
    // of them for a null name.
    void CancelMessages(RyObjectHandle *target, RyNameRef message);
    uint32_t PendingMessageCount() const { return uint32_t(m_timed.size()); }
    // The pending messages, earliest first.
    const std::vector<RyTimedMessage> &GetTimedMessages() const { return m_timed; }
    void ClearTimedMessages();

  private:
    std::vector<RyTimedMessage> m_timed;
    uint32_t m_last_id = 0;
};

// The screen the engine draws on; until a platform screen opens, a base that answers without
// a window.
RyScreenContext &RyScreenContextGet();
