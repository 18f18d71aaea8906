// Opening and closing a stack's window whose card holds 100 or 1,000 controls that handle
// nothing, beside the baseline of the same run: the same eight open and four close messages
// sent to the card and the card opened and closed directly. The opening's own work (the mode,
// the lists, the locks, the window shown and hidden) should stay within 1.3 times the
// baseline, and both should grow linearly with the controls.
#include <benchmark/benchmark.h>

#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "platform/interface/screen_context.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "stack/tests/plain_control.h"
#include "testing/bench_main.h"

namespace
{

struct Fixture
{
    RyScreenContext screen;
    RyStack *stack = new RyStack;
    RyCard *card = new RyCard;

    explicit Fixture(int64_t controls)
    {
        RyScreenContextSet(&screen);
        stack->SetRect({0, 0, 400, 300});
        stack->SetFlags(stack->GetFlags() | kRyObjectFlagVisible);
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        for (int64_t i = 0; i < controls; i++)
        {
            RyControl *control = new PlainControl;
            control->SetId(stack->NextObjectId());
            stack->AppendControl(control);
            card->AddControlOnTop(control);
        }
    }
    ~Fixture()
    {
        delete stack;
        RyScreenContextSet(nullptr);
    }
};

void BM_OpenAndCloseTheWindow(benchmark::State &state)
{
    Fixture fixture(state.range(0));
    for (auto _ : state)
    {
        RyBenchRequire(fixture.stack->OpenWindow(fixture.stack->GetRect(), kRyStackModeTopLevel,
                                                 nullptr, 0, 0) == 1);
        fixture.stack->CloseWindow();
    }
    state.SetItemsProcessed(state.iterations());
}

// The baseline: what an opening and a closing cannot do without.
void BM_SendTheMessagesAndOpenTheCard(benchmark::State &state)
{
    Fixture fixture(state.range(0));
    RyCard &card = *fixture.card;
    for (auto _ : state)
    {
        (void)card.Open();
        (void)RyObjectSend(card, "preOpenStack");
        (void)card.OpenBackgrounds(true, nullptr);
        (void)RyObjectSend(card, "preOpenCard");
        (void)card.OpenCardGroups(true);
        (void)RyObjectSend(card, "openStack");
        (void)card.OpenBackgrounds(false, nullptr);
        (void)RyObjectSend(card, "openCard");
        (void)card.OpenCardGroups(false);
        (void)card.CloseCardGroups();
        (void)RyObjectSend(card, "closeCard");
        (void)card.CloseBackgrounds(nullptr);
        (void)RyObjectSend(card, "closeStack");
        (void)card.Close();
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_OpenAndCloseTheWindow)->Arg(100)->Arg(1000)->Iterations(10000);
BENCHMARK(BM_SendTheMessagesAndOpenTheCard)->Arg(100)->Arg(1000)->Iterations(10000);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            RyBenchRequire(RyEngineGlobalsInitialize() && RyPredefinedNamesInitialize() &&
                           RyEngineListsCreate());
        },
        []
        {
            RyEngineListsFree();
            RyPredefinedNamesFinalize();
            RyEngineGlobalsFinalize();
            delete RyParseErrors;
            delete RyExecErrors;
        });
}
