#include "statements/commands/import_export_statements.h"

#include "exec/engine/engine.h"
#include "exec/interface/interface.h"
#include "foundation/collections/array.h"
#include "foundation/values/owned.h"
#include "objects/object/object.h"
#include "script/error_numbers.h"
#include "script/token_scanner.h"
#include "statements/language/statement_words.h"

namespace
{

// Format ids of the format words, and the two the statements make.
constexpr uint32_t kFormatAudioClip = 1;
constexpr uint32_t kFormatEps = 3;
constexpr uint32_t kFormatGif = 4;
constexpr uint32_t kFormatPng = 7;
constexpr uint32_t kFormatSnapshot = 8;
constexpr uint32_t kFormatStack = 9;
constexpr uint32_t kFormatVideoClip = 10;
constexpr uint32_t kFormatRaw = 17;
constexpr uint32_t kFormatArgb = 18;
constexpr uint32_t kFormatBgra = 21;
constexpr uint32_t kFormatRawWithPalette = 26;
constexpr uint32_t kFormatWidget = 28;

// The palette kinds of the statement.
constexpr uint32_t kPaletteStandard = 1;
constexpr uint32_t kPaletteOptimized = 2;
constexpr uint32_t kPaletteGiven = 3;

bool IsFormat(int32_t id)
{
    return id != kRyStatementNoTableWord;
}

// The formats that take a palette: GIF, PNG and the raw ones.
bool TakesPalette(uint32_t format)
{
    return format == kFormatGif || format == kFormatPng ||
           (format >= kFormatRaw && format <= kFormatBgra) || format == kFormatRawWithPalette;
}

bool SkipPreposition(RyTokenScanner &scanner)
{
    return RyStatementSkipWord(scanner, {"in", "into", "of", "on", "onto", "to"});
}

// ["with" FORMATWORD EXPRESSION]: a mask file.
RyParseStatus ParseMask(RyTokenScanner &scanner, RyExpressionSlot &r_mask, uint16_t word_code,
                        uint16_t code)
{
    if (!RyStatementSkipWord(scanner, {"with"})) return kRyParseStatusNormal;
    if (!IsFormat(RyStatementSkipTableWord(scanner, kRyKeywordTableFormats)))
        return RyStatementFail(scanner, word_code);
    return RyStatementParseExpression(scanner, r_mask, code);
}

// An optional rectangle and size; false, with the code recorded, when either is not one.
[[nodiscard]] bool EvalArea(RyExecContext &context, const RySnapshotSource &source,
                            uint16_t rectangle_code, uint16_t size_code, RyRectangle &r_rectangle,
                            RyPoint &r_size, RySnapshotArea &r_area)
{
    r_area = {nullptr, nullptr};
    if (source.rectangle != nullptr)
    {
        if (!context.EvalExprAsRectangle(source.rectangle.get(), rectangle_code, r_rectangle))
            return false;
        r_area.rectangle = &r_rectangle;
    }
    if (source.size != nullptr)
    {
        if (!context.EvalExprAsPoint(source.size.get(), size_code, r_size)) return false;
        r_area.size = &r_size;
    }
    return true;
}

[[nodiscard]] bool EvalWindow(RyExecContext &context, const RySnapshotSource &source, uint16_t code,
                              RyStringRef &r_window, RyStringRef &r_display)
{
    return context.EvalExprAsString(source.window.get(), code, r_window) &&
           context.EvalOptionalExprAsNullableString(source.display.get(), code, r_display);
}

} // namespace

RyParseStatus RySnapshotSource::Parse(RyTokenScanner &scanner, bool metadata_may_follow)
{
    if (RyStatementSkipWord(scanner, {"from"}))
    {
        bool whole = true;
        if (RyStatementSkipWord(scanner, {"rect", "rectangle"}))
        {
            if (RyStatementParseExpression(scanner, rectangle, kRyParseErrorImportSource) !=
                kRyParseStatusNormal)
                return kRyParseStatusError;
            whole = RyStatementSkipWord(scanner, {"of", "on"});
        }
        if (whole && RyStatementSkipWord(scanner, {"window"}))
        {
            if (RyStatementParseExpression(scanner, window, kRyParseErrorImportSource) !=
                kRyParseStatusNormal)
                return kRyParseStatusError;
            (void)RyStatementSkipWord(scanner, {"of", "on"});
            if (RyStatementSkipWord(scanner, {"display"}) &&
                RyStatementParseExpression(scanner, display, kRyParseErrorImportSource) !=
                    kRyParseStatusNormal)
                return kRyParseStatusError;
        }
        else if (whole)
        {
            if (RyStatementParseChunk(scanner, object, false, kRyParseErrorImportSource) !=
                kRyParseStatusNormal)
                return kRyParseStatusError;
            bool with = RyStatementSkipWord(scanner, {"with"});
            if (with && metadata_may_follow && RyStatementSkipWord(scanner, {"metadata"}))
            {
                // Both words belong to the export's metadata.
                (void)scanner.Backup();
                (void)scanner.Backup();
            }
            else if (with || RyStatementSkipWord(scanner, {"without"}))
            {
                if (!RyStatementSkipWord(scanner, {"effects"}))
                    return RyStatementFail(scanner, kRyParseErrorImportSource);
                with_effects = with;
            }
        }
    }
    if (RyStatementSkipWord(scanner, {"at"}))
    {
        if (!RyStatementSkipWord(scanner, {"size"}))
            return RyStatementFail(scanner, kRyParseErrorImportSource);
        return RyStatementParseExpression(scanner, size, kRyParseErrorImportSource);
    }
    return kRyParseStatusNormal;
}

RyParseStatus RyImportStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorImportNothing);
    int32_t format = RyStatementSkipTableWord(scanner, kRyKeywordTableFormats);
    if (IsFormat(format))
        m_format = uint32_t(format);
    else if (RyStatementSkipWord(scanner, {"widget"}))
        m_format = kFormatWidget;
    else
        return RyStatementFail(scanner, kRyParseErrorImportFormat);
    if (m_format == kFormatSnapshot) return m_snapshot.Parse(scanner, false);
    if (!RyStatementSkipWord(scanner, {"from"}))
        return RyStatementFail(scanner, kRyParseErrorImportFrom);
    if (RyStatementSkipWord(scanner, {"array"}))
    {
        if (RyStatementParseExpression(scanner, m_source, kRyParseErrorImportArray) !=
            kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    else
    {
        if (RyStatementSkipTableWord(scanner, kRyKeywordTableStreamKinds) ==
            kRyStatementNoTableWord)
            return RyStatementFail(scanner, kRyParseErrorImportStreamKind);
        if (RyStatementParseExpression(scanner, m_source, kRyParseErrorImportSource) !=
                kRyParseStatusNormal ||
            ParseMask(scanner, m_mask, kRyParseErrorImportMaskFormat,
                      kRyParseErrorImportMaskFile) != kRyParseStatusNormal)
            return kRyParseStatusError;
    }
    if (!SkipPreposition(scanner)) return kRyParseStatusNormal;
    return RyStatementParseChunk(scanner, m_container, false, kRyParseErrorCreateContainer);
}

bool RyImportStatement::ResolveContainer(RyExecContext &context, RyObject *&r_container)
{
    r_container = nullptr;
    if (m_container == nullptr) return true;
    RyObjectPart found;
    if (!RyStatementResolveObject(context, m_container.get(), kRyExecErrorBadContainer, found))
        return false;
    uint32_t type = found.object->GetType();
    if (type != kRyTypeGroup && type != kRyTypeCard)
    {
        context.Throw(kRyExecErrorBadContainer);
        return false;
    }
    r_container = found.object;
    return true;
}

void RyImportStatement::Exec(RyExecContext &context)
{
    if (m_format == kFormatSnapshot) return ExecSnapshot(context);
    if (m_format != kFormatWidget) return ExecFile(context);
    RyOwned<RyArray> array;
    RyObject *container;
    if (!context.EvalExprAsArray(m_source.get(), kRyExecErrorImportArray, array.out()) ||
        !ResolveContainer(context, container))
        return;
    RyExecInterface::ExecImportWidget(context, array, container);
}

void RyImportStatement::ExecSnapshot(RyExecContext &context)
{
    RyRectangle rectangle;
    RyPoint size;
    RySnapshotArea area;
    if (!EvalArea(context, m_snapshot, kRyExecErrorImportOperand, kRyExecErrorImportSize, rectangle,
                  size, area))
        return;
    if (m_snapshot.object != nullptr)
    {
        RyObjectPart object;
        if (!RyStatementResolveObject(context, m_snapshot.object.get(), kRyExecErrorImportOperand,
                                      object))
            return;
        return RyExecInterface::ExecImportObjectSnapshot(context, object.object, area,
                                                         m_snapshot.with_effects);
    }
    if (m_snapshot.window == nullptr) return RyExecInterface::ExecImportSnapshot(context, area);
    RyOwned<RyString> window, display;
    if (!EvalWindow(context, m_snapshot, kRyExecErrorImportOperand, window.out(), display.out()))
        return;
    RyExecInterface::ExecImportSnapshotOfWindow(context, window, display, area);
}

void RyImportStatement::ExecFile(RyExecContext &context)
{
    RyOwned<RyString> path;
    if (!context.EvalOptionalExprAsString(m_source.get(), kRyEmptyString, kRyExecErrorImportOperand,
                                          path.out()))
        return;
    switch (m_format)
    {
    case kFormatAudioClip:
        return RyExecInterface::ExecImportAudioClip(context, path);
    case kFormatEps:
        return RyExecInterface::ExecImportEps(context, path);
    case kFormatStack:
        return RyExecInterface::ExecImportHyperCardStack(context, path);
    case kFormatVideoClip:
        return RyExecInterface::ExecImportVideoClip(context, path);
    default:
        break;
    }
    RyObject *container;
    RyOwned<RyString> mask;
    if (!ResolveContainer(context, container) ||
        !context.EvalOptionalExprAsNullableString(m_mask.get(), kRyExecErrorImportOperand,
                                                  mask.out()))
        return;
    RyExecInterface::ExecImportImageFile(context, path, mask, container);
}

RyParseStatus RyExportStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (RyStatementAtEnd(scanner)) return RyStatementFail(scanner, kRyParseErrorExportNothing);
    int32_t format = RyStatementSkipTableWord(scanner, kRyKeywordTableFormats);
    if (IsFormat(format))
        m_format = m_source_format = uint32_t(format);
    else if (RyStatementParseChunk(scanner, m_object, false, kRyParseErrorExportFormat) !=
             kRyParseStatusNormal)
        return kRyParseStatusError;
    if (m_source_format == kFormatSnapshot &&
        m_snapshot.Parse(scanner, true) != kRyParseStatusNormal)
        return kRyParseStatusError;
    RyTokenScanner::Mark before_metadata = scanner.GetMark();
    if (RyStatementSkipWord(scanner, {"with", "and"}))
    {
        if (RyStatementSkipWord(scanner, {"metadata"}))
        {
            if (RyStatementParseExpression(scanner, m_metadata, kRyParseErrorImportSource) !=
                kRyParseStatusNormal)
                return kRyParseStatusError;
        }
        else
            scanner.ReturnTo(before_metadata);
    }
    if (ParseTarget(scanner) != kRyParseStatusNormal ||
        ParseMask(scanner, m_mask, kRyParseErrorExportMaskFormat, kRyParseErrorExportMaskFile) !=
            kRyParseStatusNormal)
        return kRyParseStatusError;
    return ParseFormat(scanner);
}

RyParseStatus RyExportStatement::ParseTarget(RyTokenScanner &scanner)
{
    if (!RyStatementSkipWord(scanner, {"to"}))
        return RyStatementFail(scanner, kRyParseErrorExportTo);
    if (m_metadata == nullptr && RyStatementSkipWord(scanner, {"array"}))
    {
        m_format = m_source_format = kFormatWidget;
        return RyStatementParseChunk(scanner, m_destination, true, kRyParseErrorExportArray);
    }
    if (RyStatementSkipTableWord(scanner, kRyKeywordTableStreamKinds) != kRyStatementNoTableWord)
        return RyStatementParseExpression(scanner, m_file, kRyParseErrorExportFile);
    return RyStatementParseChunk(scanner, m_destination, true, kRyParseErrorExportDestination);
}

RyParseStatus RyExportStatement::ParseFormat(RyTokenScanner &scanner)
{
    if (!RyStatementSkipWord(scanner, {"as"})) return kRyParseStatusNormal;
    int32_t format = RyStatementSkipTableWord(scanner, kRyKeywordTableFormats);
    if (!IsFormat(format)) return RyStatementFail(scanner, kRyParseErrorExportFormat);
    m_format = uint32_t(format);
    if (m_format == kFormatRaw)
    {
        int32_t order = RyStatementSkipTableWord(scanner, kRyKeywordTableFormats);
        if (order >= int32_t(kFormatArgb) && order <= int32_t(kFormatBgra))
            m_format = uint32_t(order);
        else if (order != kRyStatementNoTableWord)
            (void)scanner.Backup();
    }
    if (TakesPalette(m_format) && RyStatementSkipWord(scanner, {"with"}))
    {
        if (RyStatementSkipWord(scanner, {"palette"}))
        {
            m_palette_kind = kPaletteGiven;
            if (RyStatementParseExpression(scanner, m_palette, kRyParseErrorExportPalette) !=
                kRyParseStatusNormal)
                return kRyParseStatusError;
        }
        else if (RyStatementSkipWord(scanner, {"standard"}))
            m_palette_kind = kPaletteStandard;
        else if (RyStatementSkipWord(scanner, {"optimized"}))
            m_palette_kind = kPaletteOptimized;
        else
        {
            // "N color [optimized] palette": the count is a single factor, so that the word
            // "color" stays out of it.
            RyExpression *count = nullptr;
            RyParseStatus status = scanner.ParseExpression(true, false, count);
            m_color_count.reset(count);
            if (status != kRyParseStatusNormal || !RyStatementSkipWord(scanner, {"color"}))
                return RyStatementFail(scanner, kRyParseErrorExportPalette);
            (void)RyStatementSkipWord(scanner, {"optimized"});
            m_palette_kind = kPaletteOptimized;
        }
        if (m_palette_kind != kPaletteGiven && !RyStatementSkipWord(scanner, {"palette"}))
            return RyStatementFail(scanner, kRyParseErrorExportPalette);
        if (m_format == kFormatRaw && m_palette_kind == kPaletteGiven)
            m_format = kFormatRawWithPalette;
    }
    if (m_format == kFormatRaw) m_format = kFormatArgb;
    return kRyParseStatusNormal;
}

void RyExportStatement::ExecToArray(RyExecContext &context)
{
    if (m_object == nullptr) return context.Throw(kRyExecErrorExportNoImage);
    RyObjectPart object;
    if (!RyStatementResolveObject(context, m_object.get(), kRyExecErrorExportOperand, object))
        return;
    RyArrayRef array = nullptr;
    RyExecInterface::ExecExportWidget(context, object.object, array);
    if (context.HasError() || array == nullptr) return;
    RyExecValue value;
    value.value = RyValueOf(array);
    value.type = kRyExecValueTypeArrayRef;
    if (!m_destination->SetExecValue(context, kRyPutInto, value, false))
        context.Throw(kRyExecErrorExportPut);
}

void RyExportStatement::Exec(RyExecContext &context)
{
    if (m_source_format == kFormatWidget) return ExecToArray(context);
    RyOwned<RyString> path, mask;
    RyOwned<RyArray> metadata;
    if (!context.EvalOptionalExprAsNullableString(m_file.get(), kRyExecErrorExportFileName,
                                                  path.out()) ||
        !context.EvalOptionalExprAsNullableString(m_mask.get(), kRyExecErrorExportFileName,
                                                  mask.out()))
        return;
    if (m_metadata != nullptr)
    {
        if (!context.EvalExprAsArray(m_metadata.get(), kRyExecErrorExportOperand, metadata.out()))
            return;
    }
    else if (!RyArrayCreateMutable(metadata.out()))
        return context.SetStatus(kRyExecStatusError);
    RyObject *object = nullptr;
    if (m_object != nullptr)
    {
        RyObjectPart found;
        if (!RyStatementResolveObject(context, m_object.get(), kRyExecErrorExportOperand, found))
            return;
        object = found.object;
    }
    RyExecPalette palette = {0, nullptr, 0};
    if (m_palette_kind == kPaletteStandard)
        RyExecInterface::SetStandardPalette(context, palette);
    else if (m_palette_kind == kPaletteOptimized)
    {
        uint32_t count = 0;
        if (m_color_count != nullptr &&
            !context.EvalExprAsUInt(m_color_count.get(), kRyExecErrorExportColorCount, count))
            return;
        RyExecInterface::SetOptimizedPalette(context, m_color_count != nullptr ? &count : nullptr,
                                             palette);
    }
    else if (m_palette_kind == kPaletteGiven)
    {
        RyOwned<RyString> colors;
        if (!context.EvalExprAsString(m_palette.get(), kRyExecErrorExportColors, colors.out()))
            return;
        RyExecInterface::SetCustomPalette(context, colors, palette);
    }
    if (context.HasError()) return;
    RyExportEncoding encoding = {m_format, m_palette_kind != 0 ? &palette : nullptr, metadata};
    RyOwned<RyData> data;
    if (m_source_format == kFormatSnapshot)
        ExecSnapshot(context, encoding, path, mask, data.out());
    else if (path != nullptr)
        RyExecInterface::ExecExportImageToFile(context, object, encoding, path, mask);
    else
        RyExecInterface::ExecExportImage(context, object, encoding, data.out());
    RyExecInterface::FreePaletteRecord(palette);
    if (context.HasError() || data == nullptr || m_destination == nullptr) return;
    RyExecValue value;
    value.value = RyValueRetain(RyValueOf(data.get()));
    value.type = kRyExecValueTypeDataRef;
    if (!m_destination->SetExecValue(context, kRyPutInto, value, true))
        context.Throw(kRyExecErrorExportPut);
}

void RyExportStatement::ExecSnapshot(RyExecContext &context, const RyExportEncoding &encoding,
                                     RyStringRef path, RyStringRef mask, RyDataRef &r_data)
{
    RyRectangle rectangle;
    RyPoint size;
    RySnapshotArea area;
    if (!EvalArea(context, m_snapshot, kRyExecErrorImportOperand, kRyExecErrorExportOperand,
                  rectangle, size, area))
        return;
    if (m_snapshot.object != nullptr)
    {
        RyObjectPart source;
        if (!RyStatementResolveObject(context, m_snapshot.object.get(), kRyExecErrorExportOperand,
                                      source))
            return;
        if (path != nullptr)
            return RyExecInterface::ExecExportObjectSnapshotToFile(
                context, source.object, area, m_snapshot.with_effects, encoding, path, mask);
        return RyExecInterface::ExecExportObjectSnapshot(context, source.object, area,
                                                         m_snapshot.with_effects, encoding, r_data);
    }
    if (m_snapshot.window == nullptr)
    {
        if (path != nullptr)
            return RyExecInterface::ExecExportSnapshotToFile(context, area, encoding, path, mask);
        return RyExecInterface::ExecExportSnapshot(context, area, encoding, r_data);
    }
    RyOwned<RyString> window, display;
    if (!EvalWindow(context, m_snapshot, kRyExecErrorExportOperand, window.out(), display.out()))
        return;
    if (path != nullptr)
        return RyExecInterface::ExecExportWindowSnapshotToFile(context, window, display, area,
                                                               encoding, path, mask);
    RyExecInterface::ExecExportWindowSnapshot(context, window, display, area, encoding, r_data);
}
