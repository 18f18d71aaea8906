// Runtime routines beside what they stand on, in the same run: go to the next card through
// 10,000 cards whose stack handles openCard and closeCard beside those messages sent directly
// (linear, at most 2 times); relayer to the front and back of
// a card of 100 and of 10,000 controls (the cost should not grow with the card); type of
// 100,000 characters with typingRate 0 beside the stack's own key calls for them (at most 1.3
// times); replace "a" with "aa" over 1 MiB of field text beside the string replace over the same
// text (linear, at most 2 times).
#include <benchmark/benchmark.h>

#include <string>

#include "controls/field/field.h"
#include "controls/field/paragraph.h"
#include "controls/register_kinds.h"
#include "exec/interface/interface.h"
#include "exec/text/strings.h"
#include "foundation/strings/mutable_strings.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/deletion_pool.h"
#include "script/chunk_level.h"
#include "stack/card/card.h"
#include "stack/card/data.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/engine_lists.h"
#include "stack/core/object_messages.h"
#include "stack/core/stack.h"
#include "statements/bench/bench_engine.h"
#include "statements/bench/default_stack_fixture.h"
#include "testing/bench_main.h"

namespace
{

// The default stack of the dispatch root with one card, its current card.
class Fixture : public RyBenchDefaultStack
{
  public:
    Fixture() : m_card(NewCard()) {}
    // A null from the factory stops at the check before AttachAsNew is reached. The caller gets a
    // pointer to use, not to delete.
    RyControl *AddButton()
    {
        RyControl *control = RyControlKindCreate(kRyKindButton);
        RyBenchRequire(control != nullptr && control->AttachAsNew(*m_card, Stack(), false));
        return control;
    }
    RyCard &Card() { return *m_card; }

  private:
    RyCard *m_card;
};

// The stack's script handles the card messages, as a stack whose cards do something on
// arriving and leaving would.
void GiveCardHandlers(RyStack &stack)
{
    const char script[] = "on openCard\nadd 1 to gOpened\nend openCard\n"
                          "on closeCard\nadd 1 to gClosed\nend closeCard\n";
    RyOwned<RyString> text;
    // One less than the array size leaves out the terminating zero, which is not part of the
    // script.
    RyBenchRequire(RyStringCreateWithNativeChars(script, uint32_t(sizeof script - 1), text.out()));
    stack.SetScript(text);
    RyBenchRequire(stack.ParseScript());
}

// The count includes the card the fixture already has, so 1,000 adds 999. That first card is made
// current again at the end and returned, so both navigation benchmarks walk from the same place.
RyCard *AddCards(Fixture &fixture, int64_t count)
{
    RyCard *first = &fixture.Card();
    for (int64_t i = 1; i < count; i++)
    {
        auto *card = new RyCard;
        card->SetId(fixture.Stack().NextObjectId());
        fixture.Stack().AddCard(card);
    }
    fixture.Stack().SetCurrentCard(first);
    return first;
}

// Walks the whole stack once per pass through the go command. Next on the last card gives the
// first, so 1,000 steps over 1,000 cards end where they began, which the check after the loop
// confirms. Cards and handlers are in place before the stack opens.
void GoNextCard(benchmark::State &state)
{
    Fixture fixture;
    (void)AddCards(fixture, state.range(0));
    GiveCardHandlers(fixture.Stack());
    (void)fixture.Stack().Open();
    RyExecContext context;
    for (auto _ : state)
        for (int64_t i = 0; i < state.range(0); i++)
        {
            RyCard *next = static_cast<RyCard *>(fixture.Stack().GetCurrentCard()->Next());
            RyExecInterface::ExecGoCard(context, next, kRyStackModeClosed, 0, false);
        }
    RyBenchRequire(!context.HasError() && fixture.Stack().GetCurrentCard() == &fixture.Card());
    fixture.Stack().Close();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(GoNextCard)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Follows the cards by pointer and never changes the stack's current card, so the messages are
// timed without the navigation. closeCard goes to the card being left, then preOpenCard and
// openCard to the next one. The script given to the stack has no preOpenCard handler, so that
// message finds none there.
void CardMessagesSentDirectly(benchmark::State &state)
{
    Fixture fixture;
    RyCard *first = AddCards(fixture, state.range(0));
    GiveCardHandlers(fixture.Stack());
    (void)fixture.Stack().Open();
    for (auto _ : state)
    {
        RyCard *card = first;
        for (int64_t i = 0; i < state.range(0); i++)
        {
            auto *next = static_cast<RyCard *>(card->Next());
            (void)RyObjectSend(*card, "closeCard");
            (void)RyObjectSend(*next, "preOpenCard");
            (void)RyObjectSend(*next, "openCard");
            card = next;
        }
    }
    fixture.Stack().Close();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CardMessagesSentDirectly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

constexpr uint32_t kRelationFront = 3;
constexpr uint32_t kRelationBack = 4;

// Moves one button to the front and then to the back, so each pass ends in the order it started
// with and the button is first in the card's control list. The filling loop starts at 1 because
// the moved button is part of the count: 100 gives 99 others.
void RelayerToFrontAndBack(benchmark::State &state)
{
    Fixture fixture;
    RyControl *moved = fixture.AddButton();
    for (int64_t i = 1; i < state.range(0); i++)
        (void)fixture.AddButton();
    RyExecContext context;
    RyObjectPart part{moved, 0};
    for (auto _ : state)
    {
        RyExecInterface::ExecRelayerRelativeToOwner(context, kRelationFront, part);
        RyExecInterface::ExecRelayerRelativeToOwner(context, kRelationBack, part);
    }
    RyBenchRequire(!context.HasError() && fixture.Card().GetControls()->GetControl() == moved);
}
BENCHMARK(RelayerToFrontAndBack)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Letters, digits and punctuation in lines, about one character in eight an "a".
RyOwned<RyString> TypedText(uint32_t length)
{
    // 38 characters with the newline, 7 of them a lower-case a and none a capital A. At 1,048,576
    // characters the text holds 193,160 of them, so replacing "a" with "aa" lengthens it to
    // 1,241,736.
    const std::string line = "Banana bread, 42 apples; a quiet day.\n";
    std::string text;
    while (text.size() < length)
        text += line;
    // Whole lines overshoot: a length of 10,000 takes 264 lines, or 10,032 characters, and the cut
    // may fall inside a line.
    text.resize(length);
    RyOwned<RyString> string;
    RyBenchRequire(RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

void TypeCommand(benchmark::State &state)
{
    Fixture fixture;
    (void)fixture.Stack().Open();
    RyOwned<RyString> text = TypedText(uint32_t(state.range(0)));
    RyExecContext context;
    // A global, so it is set before the first call. At 0 the figure is the work of the keys and
    // not of waiting between them.
    RyTypingRate = 0;
    for (auto _ : state)
        RyExecInterface::ExecType(context, text, 0);
    RyBenchRequire(!context.HasError());
    fixture.Stack().Close();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(TypeCommand)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Feeds the same text straight to the stack, with one focus call per pass and then a press and a
// release for each character. Like TypeCommand it adds no control to the card, so both measure the
// same situation.
void StackKeyCalls(benchmark::State &state)
{
    Fixture fixture;
    (void)fixture.Stack().Open();
    RyOwned<RyString> text = TypedText(uint32_t(state.range(0)));
    uint32_t length = RyStringGetLength(text);
    for (auto _ : state)
    {
        fixture.Stack().KeyFocusIn();
        for (uint32_t i = 0; i < length; i++)
        {
            uint32_t unit = RyStringGetCharAtIndex(text, i);
            // One byte and a terminator are enough because the text is plain ASCII. "B" is sent as
            // that text with key 66, while a newline is sent as empty text with key 0xFF0D.
            char utf8[2] = {char(unit), 0};
            uint32_t key = unit == '\n' ? 0xFF0D : unit;
            fixture.Stack().KeyDown(unit == '\n' ? "" : utf8, key);
            fixture.Stack().KeyUp(unit == '\n' ? "" : utf8, key);
        }
    }
    fixture.Stack().Close();
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StackKeyCalls)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void ReplaceInField(benchmark::State &state)
{
    Fixture fixture;
    auto *field = new RyField;
    RyBenchRequire(field->AttachAsNew(fixture.Card(), fixture.Stack(), false));
    RyOwned<RyString> text = TypedText(uint32_t(state.range(0)));
    RyOwned<RyString> a, aa;
    RyBenchRequire(RyStringCreateWithNativeChars("a", 1, a.out()) &&
                   RyStringCreateWithNativeChars("aa", 2, aa.out()));
    RyExecContext context;
    RyObjectTextChunk chunk;
    chunk.object = field;
    for (auto _ : state)
    {
        state.PauseTiming();
        // Puts the original text back with the clock stopped. Otherwise each pass would start from
        // the last result, with 14 letters "a" in a full line after one pass and 28 after two.
        RyBenchRequire(field->SetText(0, text, false));
        state.ResumeTiming();
        RyExecInterface::ExecReplaceInField(context, a, aa, chunk, false);
    }
    RyBenchRequire(!context.HasError());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReplaceInField)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

void StringReplace(benchmark::State &state)
{
    RyOwned<RyString> text = TypedText(uint32_t(state.range(0)));
    RyOwned<RyString> a, aa;
    RyBenchRequire(RyStringCreateWithNativeChars("a", 1, a.out()) &&
                   RyStringCreateWithNativeChars("aa", 2, aa.out()));
    RyExecContext context;
    for (auto _ : state)
    {
        state.PauseTiming();
        // ExecReplace changes the string it is given, so each pass gets its own mutable copy and
        // the source text stays as it was. The copy is made off the clock but freed at the end of
        // the pass, when the clock is running again.
        RyOwned<RyString> target;
        RyBenchRequire(RyStringMutableCopy(text, target.out()));
        state.ResumeTiming();
        RyExecStrings::ExecReplace(context, a, aa, target);
    }
    RyBenchRequire(!context.HasError());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(StringReplace)->Arg(1 << 18)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace

// The paragraph operations are registered once the default stack has started and cleared with a
// null before it stops, so teardown undoes setup in reverse order.
int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyDefaultStackBenchStart();
            RyParagraphRegisterOperations();
        },
        []
        {
            RyParagraphOperationsRegister(nullptr);
            RyDefaultStackBenchStop();
        });
}
