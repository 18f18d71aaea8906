// Setting and reading ten base properties on every control of a card, once as a script does
// (text values through the object table's rows and their conversions) and once through the
// object's own accessors, in the same run so the ratio between the two shows the cost of the
// row machinery. Then reading and applying the properties array, which should grow linearly
// with the number of controls: on every control in turn, on each control of a card just made,
// and on each found by its number as a script names it, beside one plain property read of each
// control of a card just made as the linear baseline.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/properties/property_site.h"
#include "script/diagnostic_list.h"
#include "script/exec_context.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/tests/plain_control.h"
#include "testing/bench_main.h"

namespace
{

struct Fixture
{
    RyStack *stack = new RyStack;
    std::vector<RyControl *> controls;

    explicit Fixture(uint32_t n)
    {
        RyCard *card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        for (uint32_t i = 0; i < n; i++)
        {
            RyControl *control = new PlainControl;
            control->SetId(stack->NextObjectId());
            card->AttachControl(control, nullptr);
            controls.push_back(control);
        }
    }
    ~Fixture() { delete stack; }
};

RyStringRef Text(const char *text)
{
    RyStringRef string = nullptr;
    RyBenchRequire(RyStringCreateWithCString(text, string));
    return string;
}

// The ten properties and the text a script gives each.
struct Change
{
    uint32_t property;
    const char *text;
};
const Change kChanges[] = {{275, "3"},    {267, "5"},     {520, "20"},    {227, "false"},
                           {263, "true"}, {268, "false"}, {461, "false"}, {274, "50"},
                           {258, "10"},   {239, "red"}};

// One pass of each way over every control, kept out of line so that an instruction count of
// the pass alone (callgrind --toggle-collect='*Pass*') gives its cost per property.
[[gnu::noinline]] void ScriptPass(const Fixture &fixture, RyExecContext &context,
                                  const std::vector<RyStringRef> &texts)
{
    for (RyControl *control : fixture.controls)
        for (size_t i = 0; i < std::size(kChanges); i++)
        {
            RyExecValue value = RyExecValueEmpty();
            value.value = RyValueOf(texts[i]);
            value.type = kRyExecValueTypeStringRef;
            context.SetStatus(kRyExecStatusNormal);
            RyBenchRequire(
                control->SetProperty(context, 0, kChanges[i].property, nullptr, false, value));
            RyExecValue read = RyExecValueEmpty();
            RyBenchRequire(
                control->GetProperty(context, 0, kChanges[i].property, nullptr, false, read));
            RyExecValueRelease(read);
        }
}

void BM_PropertiesByScript(benchmark::State &state)
{
    Fixture fixture(uint32_t(state.range(0)));
    RyExecContext context;
    std::vector<RyStringRef> texts;
    for (const Change &change : kChanges)
        texts.push_back(Text(change.text));
    for (auto _ : state)
        ScriptPass(fixture, context, texts);
    for (RyStringRef text : texts)
        RyValueRelease(text);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 10);
}

// The same through the places of a script's set and get statements, as each runs once the
// object is found: the literal's value handed over as the literal holds it, without a
// reference of its own, as the set statement does with a literal.
using Sites = std::vector<std::unique_ptr<RyPropertySite>>;

[[gnu::noinline]] void SitesPass(const Fixture &fixture, RyExecContext &context,
                                 const std::vector<RyStringRef> &texts, const Sites &setters,
                                 const Sites &getters)
{
    for (RyControl *control : fixture.controls)
        for (size_t i = 0; i < std::size(kChanges); i++)
        {
            RyExecValue value = RyExecValueEmpty();
            value.value = RyValueOf(texts[i]);
            value.type = kRyExecValueTypeValueRef;
            context.SetStatus(kRyExecStatusNormal);
            RyBenchRequire(setters[i]->Set(context, *control, 0, value));
            RyExecValue read = RyExecValueEmpty();
            RyBenchRequire(getters[i]->Get(context, *control, 0, read));
            RyExecValueRelease(read);
        }
}

void BM_PropertiesBySites(benchmark::State &state)
{
    Fixture fixture(uint32_t(state.range(0)));
    RyExecContext context;
    std::vector<RyStringRef> texts;
    Sites setters, getters;
    for (const Change &change : kChanges)
    {
        texts.push_back(Text(change.text));
        setters.push_back(std::make_unique<RyPropertySite>(change.property, false));
        getters.push_back(std::make_unique<RyPropertySite>(change.property, false));
    }
    for (auto _ : state)
        SitesPass(fixture, context, texts, setters, getters);
    for (RyStringRef text : texts)
        RyValueRelease(text);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 10);
}

// The same changes through the typed accessors; with ReadColour the colour is read back too,
// as a script's get of it does, instead of only the mask of the colours set.
template <bool ReadColour>
[[gnu::noinline]] void AccessorsPass(const Fixture &fixture, RyStringRef name)
{
    RyColor red = {0xFFFF, 0, 0};
    for (RyControl *control : fixture.controls)
    {
        control->SetBorderWidth(3);
        control->SetShadowOffset(5);
        control->SetOpacity(80);
        control->SetFlag(false, 0x20);
        control->SetFlag(true, 0x40);
        control->SetFlag(false, 0x100);
        control->SetFlag(false, 0x2000);
        RyRectangle rect = control->GetRect();
        rect.width = 50;
        rect.x = 10;
        control->SetRect(rect);
        control->SetColor(0, red, name);
        uint32_t colour = control->GetColorPatternMask();
        if constexpr (ReadColour)
        {
            RyColor color;
            RyStringRef color_name = nullptr;
            colour = control->GetColor(0, color, color_name) ? color.red : 0;
            benchmark::DoNotOptimize(color_name);
        }
        benchmark::DoNotOptimize(control->GetBorderWidth() + control->GetShadowOffset() +
                                 control->GetOpacity() + control->GetFlags() +
                                 control->GetRect().x + colour);
    }
}

template <bool ReadColour> void PropertiesByAccessors(benchmark::State &state)
{
    Fixture fixture(uint32_t(state.range(0)));
    RyStringRef name = Text("red");
    for (auto _ : state)
        AccessorsPass<ReadColour>(fixture, name);
    RyValueRelease(name);
    state.SetItemsProcessed(state.iterations() * state.range(0) * 10);
}

void BM_PropertiesByAccessors(benchmark::State &state)
{
    PropertiesByAccessors<false>(state);
}

void BM_PropertiesByAccessorsWithColour(benchmark::State &state)
{
    PropertiesByAccessors<true>(state);
}

void BM_PropertiesArrayReadAndApply(benchmark::State &state)
{
    Fixture fixture(uint32_t(state.range(0)));
    RyExecContext context;
    // The first lookup of each id fills the stack's id cache, a walk of the stack's list per
    // control; measured here is every later read.
    uint16_t count = 0;
    fixture.stack->GetCards()->CountControls(kRyTypeAnyControl, 0, nullptr, count, false);
    for (auto _ : state)
        for (RyControl *control : fixture.controls)
        {
            RyArrayRef array = nullptr;
            RyBenchRequire(control->GetPropertiesArray(context, 0, false, array));
            control->SetPropertiesArray(context, 0, array);
            RyValueRelease(array);
        }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The first read of every control's array on a card just made, the id cache cold, as a script
// that asks each object for its properties once meets it; the items per second should be the
// same for 1,000 and 10,000 controls.
void BM_PropertiesArrayFirstRead(benchmark::State &state)
{
    RyExecContext context;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>(uint32_t(state.range(0)));
        state.ResumeTiming();
        for (RyControl *control : fixture->controls)
        {
            RyArrayRef array = nullptr;
            RyBenchRequire(control->GetPropertiesArray(context, 0, false, array));
            RyValueRelease(array);
        }
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The same through the card, each control named by its number, as "the properties of button
// i" finds it.
void BM_PropertiesArrayByNumber(benchmark::State &state)
{
    RyExecContext context;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>(uint32_t(state.range(0)));
        RyCard *card = fixture->stack->GetCards();
        state.ResumeTiming();
        for (int32_t i = 1; i <= int32_t(state.range(0)); i++)
        {
            RyControl *control = card->FindControlByNumber(i, kRyTypeButton, 0);
            RyBenchRequire(control != nullptr);
            RyArrayRef array = nullptr;
            RyBenchRequire(control->GetPropertiesArray(context, 0, false, array));
            RyValueRelease(array);
        }
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The baseline of the same run: one property read of every control on a card just made.
void BM_OnePropertyFirstRead(benchmark::State &state)
{
    RyExecContext context;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>(uint32_t(state.range(0)));
        state.ResumeTiming();
        for (RyControl *control : fixture->controls)
        {
            RyExecValue read = RyExecValueEmpty();
            RyBenchRequire(
                control->GetProperty(context, 0, kChanges[0].property, nullptr, false, read));
            RyExecValueRelease(read);
        }
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_PropertiesByScript)->Arg(10000);
BENCHMARK(BM_PropertiesBySites)->Arg(10000);
BENCHMARK(BM_PropertiesByAccessors)->Arg(10000);
BENCHMARK(BM_PropertiesByAccessorsWithColour)->Arg(10000);
BENCHMARK(BM_PropertiesArrayReadAndApply)->Arg(1000)->Arg(10000);
BENCHMARK(BM_OnePropertyFirstRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertiesArrayFirstRead)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropertiesArrayByNumber)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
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
