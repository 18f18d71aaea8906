// A video clip: the bytes of a movie file a stack keeps beside its cards, not a control, with a
// playback scale. The stack's video clip list owns it and gives it its id. So far a clip is a
// named object: importing a movie, playing it and its stack-file record come later.
#pragma once

#include <cstdint>

#include "objects/object/object.h"

class RyVideoClip final : public RyObject
{
  public:
    // An empty clip at scale 1.
    RyVideoClip() = default;
    RyVideoClip(const RyVideoClip &) = delete;
    RyVideoClip &operator=(const RyVideoClip &) = delete;

    uint32_t GetType() const override { return 44; }
    const char *GetTypeName() const override { return "videoclip"; }
    bool Accept(RyObjectVisitor &visitor) override;

    uint32_t GetByteCount() const { return m_byte_count; }
    double GetScale() const { return m_scale; }

  private:
    double m_scale = 1.0;
    uint32_t m_byte_count = 0;
};
