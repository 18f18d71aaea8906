// Widget modules assembled for the tests and a card to host them. The recorder answers every
// handler the engine calls by telling the test (RyWidgetTestRecord and its kin, exported by the
// test program and bound by name): each call is logged with the widget it ran for and the
// router's target, and the test decides what an event handler answers, so that one module
// serves every test of bubbling. The container is a recorder whose "OnCreate" places two
// recorders inside it; the painter draws a red disc and a text; the popper pops up menus and
// widgets, tells whether it is popped up and closes its popup with a result.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/values/owned.h"
#include "modules/widget/host_control.h"
#include "modules/widget/kernel.h"
#include "script/tests/exec_script_support.h"
#include "vm/script.h"

class RyCard;
class RyStack;

// One handler call as the recorder saw it.
struct WidgetCall
{
    RyCustomValueRef widget;
    std::string event;
    // The target the handler saw: "none" outside dispatch, "null", or the widget's name.
    RyValueRef target;
    std::string argument;
};

struct WidgetRecorder
{
    std::vector<WidgetCall> calls;
    // What an event handler answers, by widget and event; false when not listed.
    std::map<std::pair<RyCustomValueRef, std::string>, bool> passes;
    // Run inside the handler, by event, before it answers.
    std::map<std::string, std::function<void(RyCustomValueRef)>> actions;
    // What "OnSave" leaves in its argument (null: nothing).
    RyValueRef saved_state = nullptr;
    // Fail these handlers.
    std::vector<std::string> failing;
};
extern WidgetRecorder *g_widget_recorder;

// Assembles and reads the module text; null on failure. The caller releases it.
RyScriptModuleRef LoadWidgetModule(const std::string &text);

// The module texts.
std::string RecorderModule(const std::string &name, const std::string &extra_create = "");
std::string ContainerModule();
std::string PainterModule();
std::string PopperModule();

class WidgetTest : public ScriptRunTest
{
  protected:
    RyStack *stack = nullptr;
    RyCard *card = nullptr;
    WidgetRecorder recorder;
    std::vector<RyScriptModuleRef> modules;

    void SetUp() override;
    void TearDown() override;

    // Assembles and loads the module text; it stays loaded until the test ends.
    void LoadModule(const std::string &text);
    // A widget control on the card at the rectangle, bound to the kind (not opened).
    RyWidget *AddWidget(const char *kind, RyRectangle rect = {100, 100, 200, 150});
    // The calls as "event" lines, each prefixed by the widget's name from names (or "?").
    std::vector<std::string> Log(const std::map<RyCustomValueRef, std::string> &names,
                                 bool with_targets = false) const;
    static std::vector<RyCustomValueRef> Children(RyCustomValueRef widget);
};
