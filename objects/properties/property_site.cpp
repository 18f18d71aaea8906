#include "objects/properties/property_site.h"

#include <new>

#include "foundation/strings/strings.h"
#include "foundation/values/value.h"
#include "objects/properties/custom_types.h"
#include "objects/properties/property_table.h"

namespace
{

// A value whose address names its content for as long as it is held: numbers, names and
// strings that cannot change. Numbers and booleans in the slot itself are converted anew,
// which is cheap; other held values may change in place and are converted each time.
RyValueRef Constant(const RyExecValue &value)
{
    if (!RyExecValueIsValueRef(value.type) || value.value == nullptr) return nullptr;
    switch (RyValueGetTypeCode(value.value))
    {
    case kRyValueTypeCodeNumber:
    case kRyValueTypeCodeName:
        return value.value;
    case kRyValueTypeCodeString:
        return RyStringIsMutable(RyValueAs<RyString>(value.value)) ? nullptr : value.value;
    default:
        return nullptr;
    }
}

// Whether the constant converts alike with convertOctals set or not. Octal reading only
// changes a number written with a leading zero, so text in which no run of digits starts
// with 0 qualifies, and so does a number.
bool ReadsAlikeEitherWay(RyValueRef source)
{
    RyStringRef text;
    switch (RyValueGetTypeCode(source))
    {
    case kRyValueTypeCodeNumber:
        return true;
    case kRyValueTypeCodeName:
        text = RyNameGetString(RyValueAs<RyName>(source));
        break;
    case kRyValueTypeCodeString:
        text = RyValueAs<RyString>(source);
        break;
    default:
        return false;
    }
    bool after_digit = false;
    for (uint32_t i = 0, length = RyStringGetLength(text); i < length; i++)
    {
        char16_t unit = RyStringGetCharAtIndex(text, i);
        bool digit = unit >= u'0' && unit <= u'9';
        if (digit && !after_digit && unit == u'0') return false;
        after_digit = digit;
    }
    return true;
}

} // namespace

const RyPropertyTable RyPropertySite::kUnread = {nullptr, 0, nullptr, nullptr, 0, 0};

RyPropertySite::~RyPropertySite()
{
    if (m_custom != nullptr)
    {
        // Custom payloads free what they hold without looking at the context.
        RyExecContext scratch;
        Forget(scratch);
    }
    RyValueRelease(m_source);
    RyValueRelease(m_formatted_text);
}

namespace
{

void FetchGeneral(RyPropertySite &, RyExecContext &context, const RyPropertyInfo &row,
                  const RyPropertyTarget &target, RyExecValue &r_value)
{
    context.FetchProperty(row, target, r_value);
}

} // namespace

void RyPropertySite::FindRow(const RyPropertyTable *table)
{
    const RyPropertyInfo *row = nullptr;
    m_table = table;
    m_row = RyPropertyTableFind(table, m_property, m_effective, false, kRyPropertyModeObject, row)
                ? row
                : nullptr;
    m_fetch = nullptr;
    m_read = kReadNone;
    m_read_table = &kUnread;
    m_plain_get = m_plain_set = {kRyPlainPropertyNone, false, 0};
    UpdateKept();
    FindOwnColor();
    if (m_row == nullptr) return;
    m_plain_set = RyObjectPlainSetterOf(*m_row);
    if (m_row->getter == nullptr) return;
    switch (m_row->value_type)
    {
    case kRyPropertyTypeBool:
        m_read = kReadFlag;
        break;
    case kRyPropertyTypeInt16:
        m_read = kReadInt16;
        break;
    case kRyPropertyTypeInt32:
        m_read = kReadInt32;
        break;
    case kRyPropertyTypeUInt16:
        m_read = kReadUInt16;
        break;
    case kRyPropertyTypeUInt32:
    case kRyPropertyTypeUInt:
        m_read = kReadUInt32;
        break;
    case kRyPropertyTypeCustom:
        m_read = kReadFetch;
        if (m_row->type_info != &kRyNamedColorType)
            m_fetch = FetchGeneral;
        else
            m_fetch = m_own_color != kNoColor ? FetchOwnColor : FetchNamedColor;
        break;
    default:
        m_read = kReadFetch;
        m_fetch = FetchGeneral;
        break;
    }
    m_plain_get = RyObjectPlainGetterOf(*m_row);
    m_read_table = table;
}

int32_t RyPropertySite::Widen(RyPropertyValueType type, const RyPropertyScalar &slot)
{
    switch (type)
    {
    case kRyPropertyTypeBool:
        return slot.flag;
    case kRyPropertyTypeInt16:
        return slot.int16;
    case kRyPropertyTypeUInt16:
        return slot.uint16;
    default:
        return slot.int32;
    }
}

void RyPropertySite::FindOwnColor()
{
    m_own_color = kNoColor;
    m_own_color_setter = kNoColor;
    m_own_color_effective = false;
    if (m_row == nullptr || m_row->value_type != kRyPropertyTypeCustom ||
        m_row->type_info != &kRyNamedColorType)
        return;
    // The colour rows are numbered from the foreground's on; a synonym shares the accessors
    // of the row it names, so the accessor alone says which colour it is.
    constexpr uint32_t kFirstColor = 239;
    for (uint32_t n = 0; n < 8; n++)
    {
        if (m_row->getter != nullptr)
        {
            if (m_row->getter == RyObjectPropertyGetter(kFirstColor + n, false, false))
                m_own_color = uint8_t(n);
            else if (m_row->getter == RyObjectPropertyGetter(kFirstColor + n, true, false))
            {
                m_own_color = uint8_t(n);
                m_own_color_effective = true;
            }
        }
        if (m_row->setter != nullptr &&
            m_row->setter == RyObjectPropertySetter(kFirstColor + n, false, false, true))
            m_own_color_setter = uint8_t(n);
    }
}

bool RyPropertySite::GetOther(RyExecContext &context, RyObject &object, uint32_t part,
                              RyExecValue &r_value)
{
    if (Row(object) == nullptr || m_read == kReadNone)
        return object.GetProperty(context, part, m_property, nullptr, m_effective, r_value);
    return Get(context, object, part, r_value);
}

void RyPropertySite::FetchNamedColor(RyPropertySite &site, RyExecContext &context,
                                     const RyPropertyInfo &row, const RyPropertyTarget &target,
                                     RyExecValue &r_value)
{
    RyNamedColor color = {nullptr, {0, 0, 0}, false};
    row.getter(context, target, &color);
    site.HandOnColor(context, color, r_value);
}

void RyPropertySite::FetchOwnColor(RyPropertySite &site, RyExecContext &context,
                                   const RyPropertyInfo &row, const RyPropertyTarget &target,
                                   RyExecValue &r_value)
{
    RyNamedColor color = {nullptr, {0, 0, 0}, false};
    RyStringRef name = nullptr;
    if (target.object->GetColor(site.m_own_color, color.color, name))
        color.name = name != nullptr ? RyValueRetain(name) : nullptr;
    else if (site.m_own_color_effective)
        row.getter(context, target, &color);
    else
        color.empty = true;
    site.HandOnColor(context, color, r_value);
}

void RyPropertySite::HandOnColor(RyExecContext &context, RyNamedColor &color, RyExecValue &r_value)
{
    if (context.HasError())
    {
        RyValueRelease(color.name);
        return;
    }
    RyStringRef text;
    if (color.empty)
    {
        RyValueRelease(color.name);
        text = RyValueRetain(kRyEmptyString);
    }
    else if (color.name != nullptr)
        text = color.name; // the getter's reference, handed on
    else
    {
        const RyColor &kept = m_formatted_color;
        if (m_formatted_text == nullptr || kept.red != color.color.red ||
            kept.green != color.color.green || kept.blue != color.color.blue)
        {
            RyStringRef formatted = nullptr;
            if (!context.FormatColor(color.color, formatted))
            {
                context.SetStatus(kRyExecStatusError);
                return;
            }
            RyValueRelease(m_formatted_text);
            m_formatted_text = formatted;
            m_formatted_color = color.color;
        }
        text = RyValueRetain(m_formatted_text);
    }
    RyExecValueRelease(r_value);
    r_value.value = RyValueOf(text);
    r_value.type = kRyExecValueTypeStringRef;
}

bool RyPropertySite::SetOther(RyExecContext &context, RyObject &object, uint32_t part,
                              const RyExecValue &value)
{
    const RyPropertyInfo *row = Row(object);
    if (row == nullptr || row->setter == nullptr)
        return object.SetProperty(context, part, m_property, nullptr, m_effective, value);
    RyPropertyTarget target = {&object, part, nullptr};
    // Text reads as a number differently with convertOctals set, so the setting is part of
    // what a remembered conversion stands for.
    bool octals = context.HasFlag(kRyExecFlagConvertOctals);
    if (!m_busy && Remembers(*row, value, octals))
    {
        if (m_custom == nullptr)
        {
            RyPropertyScalar payload = m_scalar;
            row->setter(context, target, &payload);
            return context.Succeeded();
        }
        return SetKeptCustom(context, *row, target);
    }
    // A setter that runs a script may come back here while the kept payload is in its hands:
    // such a nested run keeps nothing and takes nothing kept.
    RyValueRef source = m_busy ? nullptr : Constant(value);
    if (RyExecIsScalarProperty(row->value_type))
    {
        RyPropertyScalar payload;
        if (!RyExecConvertScalarProperty(context, *row, value, payload)) return false;
        if (source != nullptr)
        {
            Forget(context);
            m_scalar = payload;
            m_plain_value = Widen(row->value_type, payload);
            Remember(*row, value.type, source, octals);
        }
        row->setter(context, target, &payload);
        return context.Succeeded();
    }
    if (row->value_type == kRyPropertyTypeCustom && row->type_info != nullptr &&
        source != nullptr && RyValueGetTypeCode(source) == kRyValueTypeCodeString)
    {
        if (!ParseCustom(context, *row, value.type, source)) return false;
        return SetKeptCustom(context, *row, target);
    }
    context.StoreProperty(*row, target, value);
    return context.Succeeded();
}

bool RyPropertySite::SetKeptCustom(RyExecContext &context, const RyPropertyInfo &row,
                                   const RyPropertyTarget &target)
{
    // The object's own colour setter runs no script, so the kept colour is handed to the
    // object itself without marking the site busy.
    if (m_own_color_setter != kNoColor && &row == m_row)
    {
        target.object->SetColor(
            context, m_own_color_setter,
            *static_cast<const RyNamedColor *>(static_cast<void *>(m_custom.get())));
        return context.Succeeded();
    }
    m_busy = true;
    UpdateKept();
    row.setter(context, target, m_custom.get());
    m_busy = false;
    UpdateKept();
    return context.Succeeded();
}

void RyPropertySite::Remember(const RyPropertyInfo &row, RyExecValueType type, RyValueRef source,
                              bool octals)
{
    RyValueRelease(m_source);
    m_source = RyValueRetain(source);
    m_source_row = &row;
    m_source_type = type;
    m_source_octals = octals;
    m_source_any_octals = ReadsAlikeEitherWay(source);
    UpdateKept();
}

void RyPropertySite::Forget(RyExecContext &context)
{
    if (m_custom != nullptr) m_custom_info->free(context, m_custom.get());
    m_custom.reset();
    m_custom_info = nullptr;
    RyValueRelease(m_source);
    m_source = nullptr;
    m_source_row = nullptr;
    UpdateKept();
}

bool RyPropertySite::ParseCustom(RyExecContext &context, const RyPropertyInfo &row,
                                 RyExecValueType type, RyValueRef source)
{
    Forget(context);
    auto info = static_cast<const RyPropertyCustomInfo *>(row.type_info);
    size_t units = (info->size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    std::unique_ptr<std::max_align_t[]> payload(new (std::nothrow) std::max_align_t[units]());
    if (payload == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return false;
    }
    // A custom row parses the text the value is; a string value is its own text.
    info->parse(context, RyValueAs<RyString>(source), payload.get());
    if (context.HasError()) return false;
    m_custom = std::move(payload);
    m_custom_info = info;
    Remember(row, type, source, context.HasFlag(kRyExecFlagConvertOctals));
    return true;
}
