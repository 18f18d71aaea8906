// The video clip object: its visitor hook.
#include "controls/video_clip.h"

#include "objects/object/visitor.h"

bool RyVideoClip::Accept(RyObjectVisitor &visitor)
{
    return visitor.OnVideoClip(this);
}
