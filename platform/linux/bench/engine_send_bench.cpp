// Sends to a script object from compiled code: 10^5 "ping" messages to a card through the engine
// module, beside the same sends written as a script handler's repeat loop, measured in the same
// run. The goal is to stay within twice the script's time.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/engine/engine_module.h"
#include "modules/extension/extension_registry.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "script/parameter.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "statements/statements_install.h"
#include "testing/bench_main.h"
#include "vm/assembler/assembler.h"
#include "vm/script.h"

namespace
{

// Times 100000 sends of one message to one card, from an assembled module's loop and from a loop
// in the card's own script. Both share a single world, built on first use: a dispatch root, a
// stack with one card, the parsed card script and an instance of the module. Each iteration enters
// a handler once and the handler does the repeating, so the entry cost hardly shows in the
// figures. The world depends on the libraries that main's first function starts, and has to be
// gone before its second function shuts them down.
constexpr int kSends = 100000;

// The card is resolved once, ahead of the loop, and the same object serves each SendTo. Register
// %10 holds the constant false handed to SendTo on each pass, and %11 takes a result that is not
// read. The loop runs until RepeatCounted leaves "more" false.
const char kModule[] = R"(module bench.engine.send
use __builtin__
use com.vantrel.engine
import string = __builtin__ type string
import uint = __builtin__ type uint
import bool = __builtin__ type bool
import undefined = __builtin__ type undefined
import ScriptObject = com.vantrel.engine type ScriptObject
import RepeatCounted = __builtin__ handler RepeatCounted
import Resolve = com.vantrel.engine handler ResolveScriptObject
import SendTo = com.vantrel.engine handler SendToScriptObject

handler SendMany(in times as uint, in ref as string, in message as string) returns undefined
  local object as ScriptObject
  local count as uint
  local more as bool
  invoke Resolve, object, ref
  assign count, times
  assignconst %10, false
again:
  invoke RepeatCounted, more, count
  jumpiffalse more, done
  invoke SendTo, %11, %10, message, object
  jump again
done:
  return
end handler

export SendMany
)";

// The card answers "ping"; its "sendMany" is the script's side of the comparison.
const char kCardScript[] = "on ping\n"
                           "end ping\n"
                           "on sendMany n\n"
                           "  repeat n times\n"
                           "    send \"ping\" to card 1\n"
                           "  end repeat\n"
                           "end sendMany\n";

// The root is a plain member, so it is destroyed after the destructor's body has run; the globals
// that point to it or to the stack are cleared in that body.
struct World
{
    RyDispatch root;
    RyStack *stack = new RyStack;
    RyCard *card = new RyCard;
    RyScriptModuleRef module = nullptr;
    RyScriptInstanceRef instance = nullptr;

    World()
    {
        // The dispatcher is set before the stack and card are linked up. The order below goes from
        // the outside in: the stack joins the root, then the card takes its id from the stack and
        // joins it.
        RyDispatcher = &root;
        RyOwned<RyName> name;
        RyBenchRequire(RyNameCreate(RySTR("Bench"), name.out()));
        stack->SetName(name);
        stack->SetOwner(&root);
        root.AppendStack(stack);
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        stack->SetCurrentCard(card);
        // Both sides say "card 1" without naming a stack, so the stack that holds the card is made
        // the default one.
        RyObjectHandle::AssignFromObject(RyDefaultStack, stack);
        card->SetScript(RySTR(kCardScript));
        // Parsed here, so the benchmarks do not time it, and a mistake in the script text stops
        // the run before anything is measured.
        RyBenchRequire(card->ParseScript());

        std::vector<uint8_t> image;
        std::string error;
        RyOwned<RyData> data;
        // Prints the assembler's message first, as the check that follows tests only whether there
        // is an image and does not carry the cause.
        if (!RyAssembleModule(kModule, "engine_send.vma", image, error))
            std::fprintf(stderr, "%s\n", error.c_str());
        RyBenchRequire(!image.empty() &&
                       RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data.out()));
        RyBenchRequire(RyScriptCreateModuleFromData(data, module) &&
                       RyScriptEnsureModuleIsUsable(module) &&
                       RyScriptCreateInstanceOfModule(module, instance));
    }
    ~World()
    {
        // The instance goes before the module it was made from.
        RyScriptReleaseInstance(instance);
        RyScriptReleaseModule(module);
        RyObjectHandle::AssignFromObject(RyDefaultStack, nullptr);
        RyDispatcher = nullptr;
    }
};

std::unique_ptr<World> s_world;

// Made on the first call and not as a static object, because a static's constructor would run
// before main has started the libraries. Later calls get the same world, so its set-up is paid
// once, outside the timed loops.
World &TheWorld()
{
    if (s_world == nullptr) s_world = std::make_unique<World>();
    return *s_world;
}

void BM_CompiledSends(benchmark::State &state)
{
    World &world = TheWorld();
    RyOwned<RyName> handler;
    RyOwned<RyNumber> times;
    RyBenchRequire(RyNameCreate(RySTR("SendMany"), handler.out()) &&
                   RyNumberCreateWithInteger(kSends, times.out()));
    // In the order of SendMany's parameters: times, ref, message. The handler turns the text "card
    // 1" into the object itself.
    RyValueRef arguments[] = {RyValueOf(times.get()), RyValueOf(RySTR("card 1")),
                              RyValueOf(RySTR("ping"))};
    for (auto _ : state)
    {
        RyValueRef result = nullptr;
        if (!RyScriptCallHandlerOfInstance(world.instance, handler, arguments, 3, &result))
        {
            // Clears the error the failed call left behind, so it does not linger into the next
            // benchmark.
            RyErrorReset();
            state.SkipWithError("the handler failed");
            break;
        }
        RyValueRelease(result);
    }
    state.SetItemsProcessed(state.iterations() * kSends);
}
BENCHMARK(BM_CompiledSends)->Unit(benchmark::kMillisecond);

// The baseline: the same sends from a script handler.
void BM_ScriptSends(benchmark::State &state)
{
    World &world = TheWorld();
    RyOwned<RyName> message;
    RyBenchRequire(RyNameCreate(RySTR("sendMany"), message.out()));
    RyParameter count;
    // The count goes in as a number, not as text: 100000 is exact in a double, so "repeat n times"
    // runs exactly that often. One parameter serves all iterations.
    RyExecValue value = RyExecValueEmpty();
    value.number = double(kSends);
    value.type = kRyExecValueTypeDouble;
    count.SetExecValue(value);
    for (auto _ : state)
        if (world.card->Message(message, &count) != kRyExecStatusNormal)
            state.SkipWithError("the handler failed");
    state.SetItemsProcessed(state.iterations() * kSends);
}
BENCHMARK(BM_ScriptSends)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            // The two error lists are created first, ahead of the start-up calls and of any script
            // being parsed or run.
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            RyEngineModuleInstall();
            RyBenchRequire(RySInitialize() && RyScriptInitialize() && RyEngineGlobalsInitialize() &&
                           RyExtensionInitialize());
            RyStatementsInstall();
        },
        []
        {
            // The world is dropped first, while the script library can still release its instance
            // and module. Left to the static's own destructor, that would happen after the
            // libraries were finalised. The rest then shuts down in roughly the reverse of the
            // start-up order.
            s_world.reset();
            RyExtensionFinalize();
            RyEngineGlobalsFinalize();
            RyScriptFinalize();
            RySFinalize();
            delete RyParseErrors;
            delete RyExecErrors;
            RyParseErrors = RyExecErrors = nullptr;
        });
}
