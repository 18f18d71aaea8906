// Reading a stack row, a card row and a control row through the property machinery, beside
// reading the object table's "name" of the same object in the same run: the class tables are
// indexed, so their rows cost what the base rows cost. Then a card's "controlIds" over 1,000
// and 10,000 controls in groups of 100, beside the list builder joining the same ids, which
// should both grow linearly.
#include <benchmark/benchmark.h>

#include <vector>

#include "foundation/collections/list.h"
#include "foundation/strings/format.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "script/property_ids.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"
#include "stack/tests/plain_control.h"
#include "testing/bench_main.h"

namespace
{

// Builds the objects that the benchmarks below read: one stack owning one card, with the controls
// spread over groups on that card. Construction happens before a benchmark's timed loop, so only
// the reads or joins are measured. The fixture is handed around by reference, since its destructor
// deletes the stack and a copy would delete the same one again.
struct Fixture
{
    RyStack *stack = new RyStack;
    RyCard *card = new RyCard;
    // Group ids as well as control ids, each group ahead of its members: 1,000 controls give 10
    // groups and 1,010 ids.
    std::vector<uint32_t> ids;

    // Controls in groups of 100 each, the groups on the card.
    explicit Fixture(uint32_t controls)
    {
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        RyGroup *group = nullptr;
        for (uint32_t i = 0; i < controls; i++)
        {
            // True at 0, so a group exists before the first AppendControl; with 250 controls, new
            // groups start at 0, 100 and 200, and the last one holds 50.
            if (i % 100 == 0)
            {
                group = new RyGroup;
                group->SetId(stack->NextObjectId());
                card->AttachControl(group, nullptr);
                ids.push_back(group->GetId());
            }
            RyControl *control = new PlainControl;
            control->SetId(stack->NextObjectId());
            group->AppendControl(control);
            ids.push_back(control->GetId());
        }
    }
    // Only the stack is deleted, so the card has to be added to it, and the groups to the card,
    // for them to go with it.
    ~Fixture() { delete stack; }
};

// Times one property read per iteration. The object is picked once, before the loop, so finding it
// adds nothing to the row's cost.
void ReadRow(benchmark::State &state, uint32_t property, RyObject *(*pick)(Fixture &))
{
    Fixture fixture(100);
    RyObject *object = pick(fixture);
    RyExecContext context;
    for (auto _ : state)
    {
        RyExecValue value = RyExecValueEmpty();
        RyBenchRequire(object->GetProperty(context, 0, property, nullptr, false, value));
        // The value is released inside the loop because the next iteration starts from a fresh
        // empty one.
        RyExecValueRelease(value);
    }
    state.SetItemsProcessed(state.iterations());
}

RyObject *TheStack(Fixture &fixture)
{
    return fixture.stack;
}
RyObject *TheCard(Fixture &fixture)
{
    return fixture.card;
}
RyObject *AControl(Fixture &fixture)
{
    return fixture.stack->GetControls();
}

void BM_StackStyle(benchmark::State &state)
{
    ReadRow(state, kRyPropertyStyle, TheStack);
}
void BM_StackName(benchmark::State &state)
{
    ReadRow(state, kRyPropertyName, TheStack);
}
void BM_CardMark(benchmark::State &state)
{
    ReadRow(state, kRyPropertyMark, TheCard);
}
void BM_CardName(benchmark::State &state)
{
    ReadRow(state, kRyPropertyName, TheCard);
}
void BM_ControlLayerMode(benchmark::State &state)
{
    ReadRow(state, kRyPropertyLayerMode, AControl);
}
void BM_ControlName(benchmark::State &state)
{
    ReadRow(state, kRyPropertyName, AControl);
}

void BM_CardControlIds(benchmark::State &state)
{
    Fixture fixture(uint32_t(state.range(0)));
    RyExecContext context;
    for (auto _ : state)
    {
        RyStringRef text = nullptr;
        RyBenchRequire(fixture.card->GetStringProp(context, 0, kRyPropertyControlIds, false, text));
        RyValueRelease(text);
    }
    // Counts controls, not ids: the group ids in the text are left out here and in the list
    // builder's run alike, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same ids formatted and joined by the foundation's list builder.
void BM_ListBuilderJoin(benchmark::State &state)
{
    Fixture fixture(uint32_t(state.range(0)));
    for (auto _ : state)
    {
        // A new list for each iteration, so its creation and growth are timed along with the
        // formatting.
        RyListRef list = nullptr;
        RyBenchRequire(RyListCreateMutable('\n', list));
        for (uint32_t id : fixture.ids)
        {
            RyStringRef item = nullptr;
            RyBenchRequire(RyStringFormat(item, "%d", int(id)));
            RyBenchRequire(RyListAppend(list, RyValueOf(item)));
            RyValueRelease(item);
        }
        RyStringRef text = nullptr;
        RyBenchRequire(RyListCopyAsString(list, text));
        RyValueRelease(text);
        RyValueRelease(list);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_StackStyle);
BENCHMARK(BM_StackName);
BENCHMARK(BM_CardMark);
BENCHMARK(BM_CardName);
BENCHMARK(BM_ControlLayerMode);
BENCHMARK(BM_ControlName);
// Linear growth shows as about ten times the time from 1,000 to 10,000, with the items per second
// staying level.
BENCHMARK(BM_CardControlIds)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListBuilderJoin)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            // The names are initialized only if the globals succeeded; the teardown below runs in
            // the opposite order, with the diagnostic lists deleted last.
            RyBenchRequire(RyEngineGlobalsInitialize() && RyPredefinedNamesInitialize());
        },
        []
        {
            RyPredefinedNamesFinalize();
            RyEngineGlobalsFinalize();
            delete RyParseErrors;
            delete RyExecErrors;
        });
}
