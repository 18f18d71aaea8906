#include "objects/object/visitor.h"

#include "objects/object/object.h"

bool RyObjectVisitor::OnObject(RyObject *)
{
    return true;
}

bool RyObjectVisitor::OnControl(RyObject *control)
{
    return OnObject(control);
}

bool RyObjectVisitor::OnStack(RyObject *stack)
{
    return OnObject(stack);
}

bool RyObjectVisitor::OnAudioClip(RyObject *clip)
{
    return OnObject(clip);
}

bool RyObjectVisitor::OnVideoClip(RyObject *clip)
{
    return OnObject(clip);
}

bool RyObjectVisitor::OnCard(RyObject *card)
{
    return OnObject(card);
}

bool RyObjectVisitor::OnGroup(RyObject *group)
{
    return OnControl(group);
}

bool RyObjectVisitor::OnField(RyObject *field)
{
    return OnControl(field);
}

bool RyObjectVisitor::OnButton(RyObject *button)
{
    return OnControl(button);
}

bool RyObjectVisitor::OnImage(RyObject *image)
{
    return OnControl(image);
}

bool RyObjectVisitor::OnScrollbar(RyObject *scrollbar)
{
    return OnControl(scrollbar);
}

bool RyObjectVisitor::OnPlayer(RyObject *player)
{
    return OnControl(player);
}

bool RyObjectVisitor::OnGraphic(RyObject *graphic)
{
    return OnControl(graphic);
}

bool RyObjectVisitor::OnEPS(RyObject *eps)
{
    return OnControl(eps);
}

bool RyObjectVisitor::OnParagraph(RyParagraph *)
{
    return true;
}

bool RyObjectVisitor::OnBlock(RyBlock *)
{
    return true;
}

bool RyObjectVisitor::OnStyledText(RyObject *text)
{
    return OnObject(text);
}

bool RyObjectVisitor::OnWidget(RyObject *widget)
{
    return OnControl(widget);
}

namespace
{

enum : uint32_t
{
    kNewestFileVersion = 8100,
};

} // namespace

bool RyMinimumVersionVisitor::OnObject(RyObject *object)
{
    uint32_t required = object->GetRequiredFileVersion();
    if (required > m_version) m_version = required;
    return m_version < kNewestFileVersion;
}
