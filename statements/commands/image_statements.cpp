#include "statements/commands/image_statements.h"

#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "script/error_numbers.h"
#include "script/token_scanner.h"
#include "statements/language/statement_words.h"

namespace
{

// The image chunk when the next word begins one; the word is given back to the chunk.
RyParseStatus ParseImage(RyTokenScanner &scanner, RyChunkSlot &r_image, uint16_t code)
{
    if (!RyStatementSkipWord(scanner, {"image", "img"})) return kRyParseStatusNormal;
    (void)scanner.Backup();
    return RyStatementParseChunk(scanner, r_image, false, code);
}

// The image the chunk names; false, with the code recorded, for none or another object.
[[nodiscard]] bool ResolveImage(RyExecContext &context, RyChunk *chunk, uint16_t missing,
                                uint16_t not_image, RyObject *&r_image)
{
    RyObjectPart found;
    if (!RyStatementResolveObject(context, chunk, missing, found)) return false;
    if (found.object->GetType() != kRyTypeImage)
    {
        context.Throw(not_image);
        return false;
    }
    r_image = found.object;
    return true;
}

} // namespace

RyParseStatus RyCropStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseImage(scanner, m_image, kRyParseErrorCropImage) != kRyParseStatusNormal)
        return kRyParseStatusError;
    (void)RyStatementSkipWord(scanner, {"to"});
    return RyStatementParseExpression(scanner, m_rectangle, kRyParseErrorCropRectangle);
}

void RyCropStatement::Exec(RyExecContext &context)
{
    if (m_image == nullptr) return RyExecInterface::ExecCropImage(context, nullptr, nullptr);
    RyObject *image = nullptr;
    RyRectangle rectangle;
    if (!ResolveImage(context, m_image.get(), kRyExecErrorCropImage, kRyExecErrorCropImage,
                      image) ||
        !context.EvalExprAsRectangle(m_rectangle.get(), kRyExecErrorCropRectangle, rectangle))
        return;
    RyExecInterface::ExecCropImage(context, image, &rectangle);
}

namespace
{

// 1 horizontal, 2 vertical, 0 for any other word, which is given back.
uint32_t SkipDirection(RyTokenScanner &scanner)
{
    if (RyStatementSkipWord(scanner, {"horizontal", "left", "right"})) return 1;
    if (RyStatementSkipWord(scanner, {"vertical", "up", "down"})) return 2;
    return 0;
}

} // namespace

RyParseStatus RyFlipStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    uint32_t direction = SkipDirection(scanner);
    if (direction == 0)
    {
        if (RyStatementParseChunk(scanner, m_image, false, kRyParseErrorFlipImage) !=
            kRyParseStatusNormal)
            return kRyParseStatusError;
        direction = SkipDirection(scanner);
        if (direction == 0) return RyStatementFail(scanner, kRyParseErrorFlipDirection);
    }
    m_horizontal = direction == 1;
    return kRyParseStatusNormal;
}

void RyFlipStatement::Exec(RyExecContext &context)
{
    if (m_image != nullptr)
    {
        RyObject *image = nullptr;
        if (!ResolveImage(context, m_image.get(), kRyExecErrorFlipObject, kRyExecErrorFlipImage,
                          image))
            return;
        RyExecInterface::ExecFlipImage(context, image, m_horizontal);
        if (context.HasError()) return;
    }
    RyExecInterface::ExecFlipSelection(context, m_horizontal);
}

RyParseStatus RyRotateStatement::Parse(RyTokenScanner &scanner)
{
    InitPosition(scanner);
    if (ParseImage(scanner, m_image, kRyParseErrorRotateImage) != kRyParseStatusNormal)
        return kRyParseStatusError;
    (void)RyStatementSkipWord(scanner, {"by"});
    return RyStatementParseExpression(scanner, m_angle, kRyParseErrorRotateAngle);
}

void RyRotateStatement::Exec(RyExecContext &context)
{
    RyObject *image = nullptr;
    if (m_image != nullptr && !ResolveImage(context, m_image.get(), kRyExecErrorRotateImage,
                                            kRyExecErrorRotateImage, image))
        return;
    int32_t angle = 0;
    if (!context.EvalExprAsInt(m_angle.get(), kRyExecErrorRotateAngle, angle)) return;
    if (image != nullptr)
        RyExecInterface::ExecRotateImage(context, image, angle);
    else
        RyExecInterface::ExecRotateSelection(context, angle);
}
