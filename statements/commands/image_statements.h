// The commands that change an image: a named one, or without a name the active image, whose
// paint selection is being edited.
#pragma once

#include "script/node_parts.h"
#include "statements/chunks/chunk.h"

// "crop" [image] ["to"] rectangle: without an image nothing is cropped.
class RyCropStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_rectangle;
    RyChunkSlot m_image;
};

// "flip" [image] direction: a named image flips whole; the active image's selection flips
// either way.
class RyFlipStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyChunkSlot m_image;
    bool m_horizontal = true;
};

// "rotate" [image] ["by"] angle: a named image, or the active image's selection.
class RyRotateStatement : public RyStatement
{
  public:
    RyParseStatus Parse(RyTokenScanner &scanner) override;
    void Exec(RyExecContext &context) override;

  private:
    RyExpressionSlot m_angle;
    RyChunkSlot m_image;
};
