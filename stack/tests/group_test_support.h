// What the group tests add to the stack fixture: a scrollbar that records how its group sets
// it up, registered for the scrollbar kind, and helpers that build groups of test controls;
// and for tests whose objects measure and draw text, the graphics library and a dispatch root.
#pragma once

#include <initializer_list>
#include <vector>

#include "graphics/library.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "stack/control/kinds.h"
#include "stack/control/scrollbar_control.h"
#include "stack/group/group.h"
#include "stack_test_support.h"

class TestScrollbar : public RyScrollbarControl
{
  public:
    TestScrollbar() = default;
    double thumb = 0, thumb_size = 0, line = 0, end = 0;
    bool embedded = false;

    double GetThumbPos() const override { return thumb; }
    void SetThumbPos(double position) override { thumb = position; }
    void Configure(double position, double size, double line_increment, double last) override
    {
        thumb = position;
        thumb_size = size;
        line = line_increment;
        end = last;
    }
    void SetEmbedded(bool on) override { embedded = on; }
    void Draw(RyContext &, const RyRectangle &, bool, bool) override {}
    RyControl *Clone(bool, uint32_t, bool) override { return new TestScrollbar(*this); }

  private:
    TestScrollbar(const TestScrollbar &source)
        : RyScrollbarControl(source), thumb(source.thumb), thumb_size(source.thumb_size),
          line(source.line), end(source.end)
    {
    }
};

class GroupFixture : public StackFixture
{
  protected:
    RyControlConstructor m_scrollbar_kind = nullptr;

    void SetUp() override
    {
        StackFixture::SetUp();
        m_scrollbar_kind = RyControlKindRegister(kRyKindScrollbar,
                                                 []() -> RyControl * { return new TestScrollbar; });
    }
    void TearDown() override
    {
        // The scrollbar class the test program registered, if any, comes back for later tests.
        RyControlKindRegister(kRyKindScrollbar, m_scrollbar_kind);
        StackFixture::TearDown();
    }
    // A group with a new id on top of the card.
    RyGroup *AddGroup(RyCard *on = nullptr)
    {
        RyGroup *group = new RyGroup;
        group->SetId(stack->NextObjectId());
        (on != nullptr ? on : card)->AttachControl(group, nullptr);
        return group;
    }
    // A test control with a new id and the rectangle, appended to the group.
    TestControl *AddChild(RyGroup *group, RyRectangle rect, uint32_t type = kRyTypeButton)
    {
        TestControl *control = new TestControl(type);
        control->SetId(stack->NextObjectId());
        control->SetRect(rect);
        group->AppendControl(control);
        return control;
    }
    // A nested group with a new id, appended to the group.
    RyGroup *AddNestedGroup(RyGroup *group)
    {
        RyGroup *nested = new RyGroup;
        nested->SetId(stack->NextObjectId());
        group->AppendControl(nested);
        return nested;
    }
    static bool Same(const RyRectangle &a, const RyRectangle &b)
    {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
    static std::string Show(const RyRectangle &r)
    {
        return std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.width) +
               "," + std::to_string(r.height);
    }
};

// Groups whose objects find their fonts: the graphics library and the predefined names set up,
// a dispatch root at the top of the ownership chain, and the objects a test opened closed again
// in the reverse order.
class FontFixture : public GroupFixture
{
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(RyGInitialize()); }
    static void TearDownTestSuite() { RyGFinalize(); }
    void SetUp() override
    {
        GroupFixture::SetUp();
        ASSERT_TRUE(RyPredefinedNamesInitialize());
        RyDispatcher = &m_platform;
    }
    void TearDown() override
    {
        for (RyObject *object : m_opened)
            while (object->GetOpenCount() != 0)
                (void)object->Close();
        GroupFixture::TearDown();
        RyDispatcher = nullptr;
        RyPredefinedNamesFinalize();
    }
    void OpenInOrder(std::initializer_list<RyObject *> objects)
    {
        for (RyObject *object : objects)
        {
            (void)object->Open();
            m_opened.insert(m_opened.begin(), object);
        }
    }

    RyDispatch m_platform;

  private:
    std::vector<RyObject *> m_opened;
};
