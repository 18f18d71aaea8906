// A walk over objects with one hook per object class. Each class calls its own hook, whose
// default falls back to the more general one (a button's to the control's, a control's to the
// object's), so a visitor overrides only what it cares about. A hook answers false to stop the
// walk. The hooks take the object base; the class named by the hook is what the caller is.
#pragma once

#include <cstdint>

class RyObject;
class RyParagraph;
class RyBlock;

enum : uint32_t
{
    kRyVisitChildren = 1,
    kRyVisitChildrenFirst = 2,
};

class RyObjectVisitor
{
  public:
    virtual ~RyObjectVisitor() = default;
    virtual bool OnObject(RyObject *object);
    virtual bool OnControl(RyObject *control);
    virtual bool OnStack(RyObject *stack);
    virtual bool OnAudioClip(RyObject *clip);
    virtual bool OnVideoClip(RyObject *clip);
    virtual bool OnCard(RyObject *card);
    virtual bool OnGroup(RyObject *group);
    virtual bool OnField(RyObject *field);
    virtual bool OnButton(RyObject *button);
    virtual bool OnImage(RyObject *image);
    virtual bool OnScrollbar(RyObject *scrollbar);
    virtual bool OnPlayer(RyObject *player);
    virtual bool OnGraphic(RyObject *graphic);
    virtual bool OnEPS(RyObject *eps);
    virtual bool OnParagraph(RyParagraph *paragraph);
    virtual bool OnBlock(RyBlock *block);
    virtual bool OnStyledText(RyObject *text);
    virtual bool OnWidget(RyObject *widget);
};

// The lowest stack-file version that can hold every object walked: starts at 2400 and stops
// the walk once 8100, the highest, is reached.
class RyMinimumVersionVisitor : public RyObjectVisitor
{
  public:
    bool OnObject(RyObject *object) override;
    uint32_t GetVersion() const { return m_version; }

  private:
    uint32_t m_version = 2400;
};
