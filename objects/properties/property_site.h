// One place in a script that reads or writes one built-in property of objects, such as
// "the borderWidth of button 1" inside a loop. Every read and write there would look the
// property's row up again and convert the same constant again; the site remembers instead the
// row the class of the last object answered with, and the setter's form of the last constant
// value stored through it, so the next object of that class goes straight to the row's
// accessor. The result is the one the object's own GetProperty and SetProperty give: anything
// the site does not keep (keyed and extra-table rows, values that are not constant, forms
// other than flags, integers and custom payloads parsed from text) takes that general path.
// A colour read keeps the text of the last colour it had to format, as a colour given by
// number reads back the same text object after object.
#pragma once

#include <cstdint>
#include <memory>

#include "objects/object/object.h"
#include "objects/properties/plain_properties.h"
#include "script/exec_property_internal.h"
#include "script/property_table.h"

class RyPropertySite
{
  public:
    RyPropertySite(uint32_t property, bool effective) : m_property(property), m_effective(effective)
    {
    }
    ~RyPropertySite();
    RyPropertySite(const RyPropertySite &) = delete;
    RyPropertySite &operator=(const RyPropertySite &) = delete;
    bool IsEffective() const { return m_effective; }

    // As RyObject::GetProperty and SetProperty with no key. The usual case, an object of the
    // class met last and the constant stored last, is decided here in line; a flag or an
    // integer is read here too, and a row whose accessor only reads or writes a field of the
    // object (or its own colour) is done here without calling it.
    [[nodiscard]] bool Get(RyExecContext &context, RyObject &object, uint32_t part,
                           RyExecValue &r_value)
    {
        // Null until the object is first asked, and then the general path asks it.
        if (object.PeekKeptPropertyTable() != m_read_table)
            return GetOther(context, object, part, r_value);
        int32_t number;
        if (!RyObjectPlainGet(object, m_plain_get, number))
        {
            if (m_read == kReadFetch)
            {
                if (m_own_color != kNoColor && GetNamedOwnColor(object, r_value)) return true;
                RyPropertyTarget target = {&object, part, nullptr};
                m_fetch(*this, context, *m_row, target, r_value);
                return context.Succeeded();
            }
            RyPropertyScalar slot;
            slot.uint32 = 0;
            RyPropertyTarget target = {&object, part, nullptr};
            m_row->getter(context, target, &slot);
            if (context.HasError()) return false;
            number = Widen(m_read, slot);
        }
        RyExecValueRelease(r_value);
        if (m_read == kReadFlag)
        {
            r_value.flag = number != 0;
            r_value.type = kRyExecValueTypeBool;
        }
        else if (m_read == kReadInt16 || m_read == kReadInt32)
        {
            r_value.int_value = number;
            r_value.type = kRyExecValueTypeInt;
        }
        else
        {
            r_value.uint_value = uint32_t(number);
            r_value.type = kRyExecValueTypeUInt;
        }
        return true;
    }
    [[nodiscard]] bool Set(RyExecContext &context, RyObject &object, uint32_t part,
                           const RyExecValue &value)
    {
        if (object.PeekKeptPropertyTable() != m_table || value.value != m_source ||
            (uint32_t(value.type) != m_kept_type &&
             (value.type != m_source_type ||
              uint8_t(context.HasFlag(kRyExecFlagConvertOctals)) != m_kept_octals)))
            return SetOther(context, object, part, value);
        // A kept constant is the current row's, so the row's plain form applies to it.
        if (RyObjectPlainSet(object, m_plain_set, m_plain_value)) return true;
        RyPropertyTarget target = {&object, part, nullptr};
        if (m_custom != nullptr)
        {
            if (m_own_color_setter != kNoColor && SetOwnColor(object)) return true;
            return SetKeptCustom(context, *m_row, target);
        }
        RyPropertyScalar payload = m_scalar;
        m_row->setter(context, target, &payload);
        return context.Succeeded();
    }

  private:
    // How the row's value is read into a script's value: chosen once per row.
    using Fetch = void (*)(RyPropertySite &site, RyExecContext &context, const RyPropertyInfo &row,
                           const RyPropertyTarget &target, RyExecValue &r_value);

    bool GetOther(RyExecContext &context, RyObject &object, uint32_t part, RyExecValue &r_value);
    bool SetOther(RyExecContext &context, RyObject &object, uint32_t part,
                  const RyExecValue &value);
    // The row of the object's class table, or null when only the general path finds one.
    const RyPropertyInfo *Row(const RyObject &object)
    {
        const RyPropertyTable *table = object.GetKeptPropertyTable();
        if (table != m_table) FindRow(table);
        return m_row;
    }
    void FindRow(const RyPropertyTable *table);
    // Whether the value stored last is this one, converted in the same way. The value held
    // was constant when it was remembered and stays so, so its address is enough.
    bool Remembers(const RyPropertyInfo &row, const RyExecValue &value, bool octals) const
    {
        return m_source != nullptr && value.value == m_source && &row == m_source_row &&
               value.type == m_source_type && (octals == m_source_octals || m_source_any_octals);
    }
    void Remember(const RyPropertyInfo &row, RyExecValueType type, RyValueRef source, bool octals);
    void Forget(RyExecContext &context);
    // Hands the kept custom payload to the setter, the site marked busy meanwhile.
    bool SetKeptCustom(RyExecContext &context, const RyPropertyInfo &row,
                       const RyPropertyTarget &target);
    // A named colour read as text: its name, or the colour formatted, or empty.
    static void FetchNamedColor(RyPropertySite &site, RyExecContext &context,
                                const RyPropertyInfo &row, const RyPropertyTarget &target,
                                RyExecValue &r_value);
    // The same for a row that is the object's own colour of number m_own_color: the colour
    // the object sets is read straight from it, and only an effective read of a colour it
    // does not set asks the row.
    static void FetchOwnColor(RyPropertySite &site, RyExecContext &context,
                              const RyPropertyInfo &row, const RyPropertyTarget &target,
                              RyExecValue &r_value);
    void HandOnColor(RyExecContext &context, RyNamedColor &color, RyExecValue &r_value);
    // The object's own colour of number m_own_color when it has one under a name: that name
    // is what every read of it gives, so it is handed on as it stands. False otherwise.
    bool GetNamedOwnColor(const RyObject &object, RyExecValue &r_value) const
    {
        RyColor color;
        RyStringRef name = nullptr;
        if (!object.GetColor(m_own_color, color, name) || name == nullptr) return false;
        RyExecValueRelease(r_value);
        r_value.value = RyValueOf(RyValueRetain(name));
        r_value.type = kRyExecValueTypeStringRef;
        return true;
    }
    // The kept colour set as the object's own colour setter sets it, when that comes down to
    // storing it: it is a colour, not the empty value, and no pattern holds its number.
    bool SetOwnColor(RyObject &object) const
    {
        const auto &color = *static_cast<const RyNamedColor *>(static_cast<void *>(m_custom.get()));
        uint32_t n = m_own_color_setter;
        if (color.empty || (object.GetColorPatternMask() & (0x100u << n)) != 0) return false;
        // Storing the colour the object has under the same name changes nothing.
        RyColor now;
        RyStringRef name = nullptr;
        if (!object.GetColor(n, now, name) || name != color.name || now.red != color.color.red ||
            now.green != color.color.green || now.blue != color.color.blue)
            object.SetColor(n, color.color, color.name);
        RyObjectRedrawIfOpen(object);
        return true;
    }
    // Which colour number the row reads and writes when its accessors are the object's own
    // colour accessors, found once per row.
    void FindOwnColor();
    // Parses the text into a custom payload the site keeps; false when the parse failed.
    bool ParseCustom(RyExecContext &context, const RyPropertyInfo &row, RyExecValueType type,
                     RyValueRef source);

    // How Get reads the row: not at all (the general path), through m_fetch, or as a flag or
    // an integer of the row's width.
    enum Read : uint8_t
    {
        kReadNone,
        kReadFetch,
        kReadFlag,
        kReadInt16,
        kReadInt32,
        kReadUInt16,
        kReadUInt32,
    };
    // The getter's slot, read in the width of the row the read is for, widened.
    static int32_t Widen(Read read, const RyPropertyScalar &slot)
    {
        switch (read)
        {
        case kReadFlag:
            return slot.flag;
        case kReadInt16:
            return slot.int16;
        case kReadUInt16:
            return slot.uint16;
        default:
            return slot.int32;
        }
    }
    // The same for the setter's form of a value of the row's type.
    static int32_t Widen(RyPropertyValueType type, const RyPropertyScalar &slot);
    // When Set may use the kept constant as it stands (it was converted for the current row
    // and the site is not busy): its slot type if it reads alike under either convertOctals
    // setting, else the setting it was converted for. A value no type or setting has
    // otherwise.
    static constexpr uint8_t kNotKept = 0xFF;
    static constexpr uint32_t kNotKeptType = UINT32_MAX;
    void UpdateKept()
    {
        m_kept_type = kNotKeptType;
        m_kept_octals = kNotKept;
        if (m_source == nullptr || m_row == nullptr || m_source_row != m_row || m_busy) return;
        if (m_source_any_octals)
            m_kept_type = m_source_type;
        else
            m_kept_octals = uint8_t(m_source_octals);
    }

    uint32_t m_property;
    bool m_effective;
    Read m_read = kReadNone;
    uint8_t m_kept_octals = kNotKept;
    uint32_t m_kept_type = kNotKeptType;
    const RyPropertyTable *m_table = nullptr;
    // The same when Get reads the row itself, else the address of a table no object has:
    // never null, which is what an object not yet asked holds.
    static const RyPropertyTable kUnread;
    const RyPropertyTable *m_read_table = &kUnread;
    const RyPropertyInfo *m_row = nullptr;
    // For kReadFetch.
    Fetch m_fetch = nullptr;
    // The row's getter and setter when they only read or write a field of the object, and the
    // kept constant in the setter's form, widened.
    RyPlainProperty m_plain_get = {kRyPlainPropertyNone, false, 0};
    RyPlainProperty m_plain_set = {kRyPlainPropertyNone, false, 0};
    int32_t m_plain_value = 0;
    // The colour number the row's getter and setter reach through the object's colour
    // accessors, and whether the getter reads the effective colour; kNoColor when the row
    // has accessors of its own.
    static constexpr uint8_t kNoColor = 0xFF;
    uint8_t m_own_color = kNoColor;
    uint8_t m_own_color_setter = kNoColor;
    bool m_own_color_effective = false;

    // The constant last stored (held, so that its address names it alone), the row, the slot's
    // type and the octal setting it was converted for, and the setter's form: a scalar or a custom
    // payload.
    RyValueRef m_source = nullptr;
    const RyPropertyInfo *m_source_row = nullptr;
    RyExecValueType m_source_type = kRyExecValueTypeNone;
    bool m_source_octals = false;
    bool m_source_any_octals = false;
    RyPropertyScalar m_scalar = {};
    std::unique_ptr<std::max_align_t[]> m_custom;
    const RyPropertyCustomInfo *m_custom_info = nullptr;
    // While a setter holds the kept payload.
    bool m_busy = false;

    // The colour last formatted by a read and its text (null until then).
    RyColor m_formatted_color = {};
    RyStringRef m_formatted_text = nullptr;
};
