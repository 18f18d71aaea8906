// The media settings' own value types: where sound is played ("external" or "internal") and the
// recorder's file format, whose text this engine neither reads nor writes (every text is refused
// and a format formats as empty), so only a number set by other engine code is kept.
#include <iterator>

#include "exec/interface/multimedia.h"
#include "script/enum_tables.h"
#include "script/property_table.h"

namespace
{

constexpr RyEnumElement kPlayDestination[] = {{"external", 0, false}, {"internal", 1, false}};

void ParseRecordFormat(RyExecContext &context, RyStringRef text, void *r_value)
{
    RyExecMultimedia::ParseRecordFormat(context, text, *static_cast<uint32_t *>(r_value));
}

void FormatRecordFormat(RyExecContext &context, const void *value, RyStringRef &r_text)
{
    RyExecMultimedia::FormatRecordFormat(context, *static_cast<const uint32_t *>(value), r_text);
}

void FreeRecordFormat(RyExecContext &context, void *value)
{
    RyExecMultimedia::FreeRecordFormat(context, *static_cast<uint32_t *>(value));
}

} // namespace

const RyEnumTable kRyMultimediaPlayDestinationEnum = {
    "Interface.PlayDestination", std::size(kPlayDestination), kPlayDestination};
const RyPropertyCustomInfo kRyMultimediaRecordFormatType = {"Multimedia.RecordFormat",
                                                            sizeof(uint32_t), ParseRecordFormat,
                                                            FormatRecordFormat, FreeRecordFormat};

void RyExecMultimedia::ParseRecordFormat(RyExecContext &context, RyStringRef, uint32_t &r_format)
{
    r_format = 0;
    context.SetStatus(kRyExecStatusError);
}

void RyExecMultimedia::FormatRecordFormat(RyExecContext &, uint32_t, RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
}

void RyExecMultimedia::FreeRecordFormat(RyExecContext &, uint32_t &) {}
