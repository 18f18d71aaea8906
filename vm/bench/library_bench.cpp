// The library modules through the VM beside embedded Lua, each pair on the same data in the same
// run: pushes onto a list then as many pops, a string built by puts after it, lines split by
// line feed and combined again, sorts of numbers and of strings, and code-unit fetches and offset
// searches in a long string. The pushes, puts and splits run at two sizes, a tenth and the
// whole, so that their growth shows beside Lua's: a target changed in place grows linearly.
//
// Lua's strings cannot change, so its puts gather the pieces in a table and join them once, as
// a Lua program builds a long string; its splits find each line feed and take the text between.
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "testing/bench_main.h"
#include "vm/assembler/assembler.h"
#include "vm/script.h"

namespace
{

constexpr int kPushes = 1000000;
constexpr int kPuts = 100000;
// 10 MiB is 10485760 bytes, exactly 163840 lines of 64 bytes, and a tenth of it is exactly 16384
// lines.
constexpr int kLinesBytes = 10 * 1024 * 1024;
// Letters in a line without its line feed, so a line takes kLineLength + 1 = 64 bytes.
constexpr int kLineLength = 63;
constexpr int kNumbers = 1000000;
constexpr int kStrings = 100000;
// Must stay above kFetches with some room: the fetches index characters 1 to 1000000, and each
// offset search looks up to ten characters past its index.
constexpr int kUnitText = 1024 * 1024;
constexpr int kFetches = 1000000;
// Ten characters, so the full run of 100000 puts builds a string of 1000000.
const char kPiece[] = "0123456789";

// CallVm finds these handlers by their exported names and passes arguments by position. The two
// sort handlers assign the source to a local and sort that, so the shared list stays unsorted for
// the next iteration. Fetches and Offsets step index from 1 by one each pass, matching the for
// loops of the Lua versions.
const char kModule[] = R"(module bench.library
use __builtin__
use com.vantrel.list
use com.vantrel.string
use com.vantrel.sort
use com.vantrel.typeconvert
use com.vantrel.codeunit
use com.vantrel.arithmetic
import uint = __builtin__ type uint
import bool = __builtin__ type bool
import sint = __builtin__ type sint
import list = __builtin__ type list
import string = __builtin__ type string
import any = __builtin__ type any
import undefined = __builtin__ type undefined
import RepeatCounted = __builtin__ handler RepeatCounted
import Push = com.vantrel.list handler ExecPushSingleElementOnto
import Pop = com.vantrel.list handler ExecPopElement
import PutAfter = com.vantrel.string handler ExecPutStringAfter
import Split = com.vantrel.typeconvert handler ExecSplitStringByDelimiter
import Combine = com.vantrel.typeconvert handler ExecCombineListWithDelimiter
import SortNumbers = com.vantrel.sort handler ExecSortListAscendingNumeric
import SortText = com.vantrel.sort handler ExecSortListAscendingText
import FetchUnit = com.vantrel.codeunit handler FetchCodeunitOf
import OffsetAfter = com.vantrel.codeunit handler OffsetOfCodeunitsAfter
import Plus = com.vantrel.arithmetic handler IntegerPlusInteger

handler PushPop(in times as uint) returns undefined
  local count as uint
  local more as bool
  local built as list
  local front as bool
  assign count, times
  assignconst built, []
  assignconst front, false
pushing:
  invoke RepeatCounted, more, count
  jumpiffalse more, pop
  invoke Push, %9, count, front, built
  jump pushing
pop:
  assign count, times
popping:
  invoke RepeatCounted, more, count
  jumpiffalse more, done
  invoke Pop, %8, front, built
  jump popping
done:
  return
end handler

handler Puts(in times as uint, in piece as string) returns undefined
  local count as uint
  local more as bool
  local built as string
  assign count, times
  assignconst built, ""
top:
  invoke RepeatCounted, more, count
  jumpiffalse more, done
  invoke PutAfter, %9, piece, built
  jump top
done:
  return
end handler

handler SplitCombine(in text as string) returns undefined
  local lines as list
  local delimiter as string
  local joined as string
  assignconst delimiter, "\n"
  invoke Split, lines, text, delimiter
  invoke Combine, joined, lines, delimiter
  return
end handler

handler SortedNumbers(in source as list) returns undefined
  local copy as list
  assign copy, source
  invoke SortNumbers, %9, copy
  return
end handler

handler SortedText(in source as list) returns undefined
  local copy as list
  assign copy, source
  invoke SortText, %9, copy
  return
end handler

handler Fetches(in times as uint, in text as string) returns undefined
  local count as uint
  local more as bool
  local index as sint
  local one as sint
  local unit as string
  assign count, times
  assignconst index, 1
  assignconst one, 1
top:
  invoke RepeatCounted, more, count
  jumpiffalse more, done
  invoke FetchUnit, %12, index, text, unit
  invoke Plus, %12, index, one, index
  jump top
done:
  return
end handler

handler Offsets(in times as uint, in text as string) returns undefined
  local count as uint
  local more as bool
  local index as sint
  local one as sint
  local needle as string
  local last as bool
  local offset as uint
  assign count, times
  assignconst index, 1
  assignconst one, 1
  assignconst needle, "j"
  assignconst last, false
top:
  invoke RepeatCounted, more, count
  jumpiffalse more, done
  invoke OffsetAfter, %14, last, needle, index, text, offset
  invoke Plus, %14, index, one, index
  jump top
done:
  return
end handler

export PushPop
export Puts
export SplitCombine
export SortedNumbers
export SortedText
export Fetches
export Offsets
)";

// The same work in Lua, over the globals that Before sets to the same data.
const char kLuaPrograms[] = R"(
function PushPop(n)
  local t = {}
  for i = 1, n do t[#t + 1] = i end
  for i = 1, n do local v = t[#t]; t[#t] = nil end
end
function Puts(n, piece)
  local b = {}
  for i = 1, n do b[#b + 1] = piece end
  return table.concat(b)
end
function SplitCombine(text)
  local lines, n, start = {}, 0, 1
  while true do
    local at = string.find(text, "\n", start, true)
    n = n + 1
    if not at then lines[n] = string.sub(text, start) break end
    lines[n] = string.sub(text, start, at - 1)
    start = at + 1
  end
  return table.concat(lines, "\n")
end
function Sorted(source)
  local t = table.move(source, 1, #source, 1, {})
  table.sort(t)
end
function Fetches(n, text)
  local unit
  for i = 1, n do unit = string.sub(text, i, i) end
end
function Offsets(n, text)
  local offset
  for i = 1, n do offset = string.find(text, "j", i + 1, true) end
end
)";

RyScriptModuleRef s_module = nullptr;
RyScriptInstanceRef s_instance = nullptr;
lua_State *s_lua = nullptr;

// Kept as plain bytes rather than as a VM value, because each split benchmark cuts its own length
// from it through Lines.
std::string s_lines;
std::string s_unit_text;
// The C++ copies of the sort data. MakeData builds the VM's lists from the same elements, and
// SetLuaData fills Lua's tables from these.
std::vector<double> s_numbers;
std::vector<std::string> s_strings;
// These four references are made in MakeData, lent to the handlers as arguments and released in
// After.
RyValueRef s_vm_unit_text = nullptr;
RyValueRef s_vm_numbers = nullptr;
RyValueRef s_vm_strings = nullptr;
RyValueRef s_vm_piece = nullptr;

// The same pseudo-random sequence for both sides.
uint32_t Next(uint32_t &x_state)
{
    // Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From state 1 the new
    // state is 1103527590 and the result 551763795.
    x_state = x_state * 1103515245u + 12345u;
    // The shift drops the lowest bit, which merely alternates between 0 and 1 because multiplier
    // and increment are both odd. Results lie between 0 and 2^31 - 1.
    return (x_state >> 1) & 0x7FFFFFFF;
}

// Returns a reference the caller must release, or null when the string cannot be made. The length
// is passed on, so the text needs no terminator.
RyValueRef MakeString(const std::string &text)
{
    RyStringRef string = nullptr;
    if (!RyStringCreateWithNativeChars(text.data(), uint32_t(text.size()), string)) return nullptr;
    return RyValueOf(string);
}

// Borrows the elements: x_elements keeps its references and drops them when MakeData returns,
// while the list returned here lives on in a static. Null means that the list could not be made.
RyValueRef MakeList(std::vector<RyOwned<RyValue>> &x_elements)
{
    std::vector<RyValueRef> plain;
    for (auto &element : x_elements)
        plain.push_back(element.get());
    RyProperListRef list = nullptr;
    if (!RyProperListCreate(plain.data(), uint32_t(plain.size()), list)) return nullptr;
    return RyValueOf(list);
}

void MakeData()
{
    // One state feeds the lines, then the numbers, then the strings. Changing the size or order of
    // an earlier block changes all the data drawn after it, and so the timings of the sorts.
    uint32_t state = 1;
    std::string line;
    // Adds whole lines while another 64 bytes fit, so the text ends in a line feed and does not
    // exceed kLinesBytes.
    while (s_lines.size() + kLineLength + 1 <= size_t(kLinesBytes))
    {
        line.clear();
        for (int i = 0; i < kLineLength; i++)
            line.push_back(char('a' + Next(state) % 26));
        s_lines += line;
        s_lines += '\n';
    }
    // Repeats "abcdefghij", which puts a j at characters 10, 20, 30 and so on. Every offset search
    // therefore ends within ten characters, and its cost lies in reaching the start position and
    // in the call.
    for (int i = 0; i < kUnitText; i++)
        s_unit_text.push_back(char('a' + i % 10));
    std::vector<RyOwned<RyValue>> numbers, strings;
    for (int i = 0; i < kNumbers; i++)
    {
        // A double holds each of these 31-bit integers exactly, so both sides sort equal values.
        s_numbers.push_back(double(Next(state)));
        RyNumberRef number = nullptr;
        if (RyNumberCreateWithReal(s_numbers.back(), number))
            numbers.emplace_back(RyValueOf(number));
    }
    for (int i = 0; i < kStrings; i++)
    {
        s_strings.push_back(std::to_string(Next(state)));
        // The leading s keeps the text from reading as a number: 551763795 becomes "s551763795",
        // and the sort has to compare characters.
        s_strings.back().insert(0, 1, 's');
        strings.emplace_back(MakeString(s_strings.back()));
    }
    s_vm_unit_text = MakeString(s_unit_text);
    s_vm_piece = MakeString(kPiece);
    s_vm_numbers = MakeList(numbers);
    s_vm_strings = MakeList(strings);
}

void SetLuaData()
{
    // Lua makes its own copy of the bytes, so its globals do not depend on the C++ strings
    // afterwards.
    lua_pushlstring(s_lua, s_unit_text.data(), s_unit_text.size());
    lua_setglobal(s_lua, "unit_text");
    // Reserving the array part up front saves Lua from growing the table while it is filled.
    lua_createtable(s_lua, int(s_numbers.size()), 0);
    for (size_t i = 0; i < s_numbers.size(); i++)
    {
        lua_pushnumber(s_lua, s_numbers[i]);
        // Lua sequences start at 1, so element 0 goes to index 1. The table sits at -2, below the
        // value just pushed, and lua_rawseti pops that value, leaving the table on top for the
        // next turn.
        lua_rawseti(s_lua, -2, lua_Integer(i + 1));
    }
    lua_setglobal(s_lua, "numbers");
    lua_createtable(s_lua, int(s_strings.size()), 0);
    for (size_t i = 0; i < s_strings.size(); i++)
    {
        lua_pushlstring(s_lua, s_strings[i].data(), s_strings[i].size());
        lua_rawseti(s_lua, -2, lua_Integer(i + 1));
    }
    lua_setglobal(s_lua, "strings");
}

// Returns a reference the caller must release, or null on failure. The cast to 32 bits is lossless
// for the counts used here, which reach 1000000.
RyValueRef Count(int64_t count)
{
    RyNumberRef number = nullptr;
    if (!RyNumberCreateWithInteger(int32_t(count), number)) return nullptr;
    return RyValueOf(number);
}

// Times one handler call per iteration. The arguments are borrowed, so the caller has to keep them
// alive until this returns; values made by the caller beforehand stay outside the timed loop.
void CallVm(benchmark::State &state, const char *handler, std::vector<RyValueRef> arguments)
{
    RyOwned<RyName> name;
    // An error set before the loop makes the range-for run no iterations, so the handler is not
    // called without a name.
    if (!RyNameCreate(RySTR(handler), name.out())) state.SkipWithError("no name");
    for (auto _ : state)
    {
        RyValueRef result = nullptr;
        if (!RyScriptCallHandlerOfInstance(s_instance, name, arguments.data(),
                                           uint32_t(arguments.size()), &result))
        {
            // The VM's pending error is cleared here because the instance is shared, and the next
            // benchmark calls into it again.
            RyErrorReset();
            state.SkipWithError("the handler failed");
            break;
        }
        // The result is released in every iteration, or a long run would pile up references.
        RyValueRelease(result);
    }
}

// Calls a global Lua function with a count and a global as its arguments.
void CallLua(benchmark::State &state, const char *function, int64_t count, const char *global)
{
    // A negative count or a null global leaves that argument out. When both are given the count
    // goes first, as in Puts(n, piece) and Fetches(n, text).
    for (auto _ : state)
    {
        // lua_pcall pops the function and its arguments, so they are pushed afresh each time. The
        // lookups fall inside the timing but are tiny beside the work measured.
        lua_getglobal(s_lua, function);
        int arguments = 0;
        if (count >= 0)
        {
            lua_pushinteger(s_lua, count);
            arguments++;
        }
        if (global != nullptr)
        {
            lua_getglobal(s_lua, global);
            arguments++;
        }
        // Asking for 0 results discards whatever the function returns, such as the string from
        // Puts, so the stack is level again after each call.
        if (lua_pcall(s_lua, arguments, 0, 0) != LUA_OK)
        {
            // A failed call leaves its message on the stack. It is read before the pop, after
            // which Lua may collect it.
            state.SkipWithError(lua_tostring(s_lua, -1));
            lua_pop(s_lua, 1);
            break;
        }
    }
}

void VmPushPop(benchmark::State &state)
{
    // Made once before the timed loop and released after it, so creating the number is not
    // measured.
    RyOwned<RyValue> count(Count(state.range(0)));
    CallVm(state, "PushPop", {count});
}
// Runs at 100000 and 1000000; linear growth shows as about ten times the time.
BENCHMARK(VmPushPop)->Arg(kPushes / 10)->Arg(kPushes)->Unit(benchmark::kMillisecond);

void LuaPushPop(benchmark::State &state)
{
    CallLua(state, "PushPop", state.range(0), nullptr);
}
BENCHMARK(LuaPushPop)->Arg(kPushes / 10)->Arg(kPushes)->Unit(benchmark::kMillisecond);

void VmPuts(benchmark::State &state)
{
    RyOwned<RyValue> count(Count(state.range(0)));
    // The count is owned by this function, while the piece is lent from the static.
    CallVm(state, "Puts", {count, s_vm_piece});
}
BENCHMARK(VmPuts)->Arg(kPuts / 10)->Arg(kPuts)->Unit(benchmark::kMillisecond);

void LuaPuts(benchmark::State &state)
{
    // The global piece is set in Before from kPiece, the same text that the VM side puts.
    CallLua(state, "Puts", state.range(0), "piece");
}
BENCHMARK(LuaPuts)->Arg(kPuts / 10)->Arg(kPuts)->Unit(benchmark::kMillisecond);

// The lines at a tenth of their size are their first tenth, cut after a line feed.
std::string Lines(int64_t bytes)
{
    // Rounds down to whole 64-byte lines: 1000 bytes would give 15 lines, or 960 bytes. Both sizes
    // in use are already multiples of 64.
    return s_lines.substr(0, size_t(bytes) / (kLineLength + 1) * (kLineLength + 1));
}

void VmSplitCombine(benchmark::State &state)
{
    // Cutting the text and making the VM string happen before the timed loop.
    RyOwned<RyValue> text(MakeString(Lines(state.range(0))));
    CallVm(state, "SplitCombine", {text});
}
BENCHMARK(VmSplitCombine)->Arg(kLinesBytes / 10)->Arg(kLinesBytes)->Unit(benchmark::kMillisecond);

void LuaSplitCombine(benchmark::State &state)
{
    std::string text = Lines(state.range(0));
    // Replaces the global at each size, so it must be set before CallLua looks it up. Because the
    // text ends in a line feed, the Lua split finds an empty last piece, 16385 pieces for 16384
    // lines, and the join gives back the same text.
    lua_pushlstring(s_lua, text.data(), text.size());
    lua_setglobal(s_lua, "lines_text");
    // The -1 leaves the count out, since SplitCombine takes the text alone.
    CallLua(state, "SplitCombine", -1, "lines_text");
}
BENCHMARK(LuaSplitCombine)->Arg(kLinesBytes / 10)->Arg(kLinesBytes)->Unit(benchmark::kMillisecond);

void VmSortNumbers(benchmark::State &state)
{
    // Every iteration starts from the same unsorted list, since the handler sorts its own local;
    // the timing includes that assignment.
    CallVm(state, "SortedNumbers", {s_vm_numbers});
}
BENCHMARK(VmSortNumbers)->Unit(benchmark::kMillisecond);

void LuaSortNumbers(benchmark::State &state)
{
    // Sorted first copies the table with table.move, so the global stays unsorted between
    // iterations and the copy is part of the time. The same function serves the strings, as
    // table.sort compares either kind with its default order.
    CallLua(state, "Sorted", -1, "numbers");
}
BENCHMARK(LuaSortNumbers)->Unit(benchmark::kMillisecond);

void VmSortStrings(benchmark::State &state)
{
    CallVm(state, "SortedText", {s_vm_strings});
}
BENCHMARK(VmSortStrings)->Unit(benchmark::kMillisecond);

void LuaSortStrings(benchmark::State &state)
{
    CallLua(state, "Sorted", -1, "strings");
}
BENCHMARK(LuaSortStrings)->Unit(benchmark::kMillisecond);

void VmCodeunitFetches(benchmark::State &state)
{
    // Indexes run from 1 to 1000000, inside the 1048576 characters of the text.
    RyOwned<RyValue> count(Count(kFetches));
    CallVm(state, "Fetches", {count, s_vm_unit_text});
}
BENCHMARK(VmCodeunitFetches)->Unit(benchmark::kMillisecond);

void LuaCodeunitFetches(benchmark::State &state)
{
    // Each fetch is string.sub(text, i, i), a string of one character, to match the VM handler,
    // which also fetches into a string.
    CallLua(state, "Fetches", kFetches, "unit_text");
}
BENCHMARK(LuaCodeunitFetches)->Unit(benchmark::kMillisecond);

void VmOffsetSearches(benchmark::State &state)
{
    RyOwned<RyValue> count(Count(kFetches));
    CallVm(state, "Offsets", {count, s_vm_unit_text});
}
BENCHMARK(VmOffsetSearches)->Unit(benchmark::kMillisecond);

void LuaOffsetSearches(benchmark::State &state)
{
    // Lua searches from i + 1 to begin after the index, as the VM handler does. With i = 1 it
    // starts at character 2 and finds the j at 10; with i = 10 it starts at 11 and finds the one
    // at 20.
    CallLua(state, "Offsets", kFetches, "unit_text");
}
BENCHMARK(LuaOffsetSearches)->Unit(benchmark::kMillisecond);

void Before()
{
    if (!RySInitialize() || !RyScriptInitialize())
    {
        std::fputs("VM start-up failed\n", stderr);
        return;
    }
    std::vector<uint8_t> image;
    std::string error;
    RyDataRef data = nullptr;
    // Assembles the text, wraps the bytes as data, loads them as a module, checks it and makes the
    // instance; each step needs the one before, so the first failure ends the chain.
    if (!RyAssembleModule(kModule, "library_bench.vma", image, error) ||
        !RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data) ||
        !RyScriptCreateModuleFromData(data, s_module) || !RyScriptEnsureModuleIsUsable(s_module) ||
        !RyScriptCreateInstanceOfModule(s_module, s_instance))
        std::fprintf(stderr, "bench module failed: %s\n", error.c_str());
    RyValueRelease(data);
    // Needs the VM started, as it creates VM values, and must come before SetLuaData, which reads
    // the vectors and text it fills.
    MakeData();
    s_lua = luaL_newstate();
    // The Lua programs use the string and table libraries, so these are opened before any of them
    // is called.
    luaL_openlibs(s_lua);
    // Running the chunk defines the global functions that CallLua later looks up by name.
    if (luaL_dostring(s_lua, kLuaPrograms) != LUA_OK)
        std::fprintf(stderr, "lua programs failed: %s\n", lua_tostring(s_lua, -1));
    lua_pushstring(s_lua, kPiece);
    lua_setglobal(s_lua, "piece");
    SetLuaData();
}

void After()
{
    // Lua holds its own copies of the data, so it can close independently of the VM values
    // released next.
    lua_close(s_lua);
    for (RyValueRef value : {s_vm_unit_text, s_vm_numbers, s_vm_strings, s_vm_piece})
        RyValueRelease(value);
    // The instance goes before its module, and both before the VM and the system layer are shut
    // down.
    RyScriptReleaseInstance(s_instance);
    RyScriptReleaseModule(s_module);
    RyScriptFinalize();
    RySFinalize();
}

} // namespace

// The benchmarks read statics that Before fills and After releases, so both are handed over with
// the command line.
int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
