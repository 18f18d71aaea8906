// A script reads "the id of" a button: the row comes from the object table, two classes up
// from the button's, and its getter is called. Measured against a standard hash map from id
// to getter, found and called; and the engine's typed read of the id through the object.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>

#include "objects/object/object.h"
#include "script/exec_context.h"
#include "script/property_table.h"
#include "testing/bench_main.h"

namespace
{

void ReadId(RyExecContext &, const RyPropertyTarget &, void *r_value)
{
    *static_cast<uint32_t *>(r_value) = 1004;
}

#define RY_PROPERTY_ROW(id, effective, type, descriptor, settable, has_effective, array, mode)     \
    {                                                                                              \
        id,                                                                                        \
        effective,                                                                                 \
        RyPropertyValueType(type),                                                                 \
        nullptr,                                                                                   \
        ReadId,                                                                                    \
        nullptr,                                                                                   \
        has_effective,                                                                             \
        array,                                                                                     \
        RyPropertyMode(mode)},
constexpr RyPropertyInfo kObjectRows[] = {
#include "objects/object_property_rows.inc"
};
#undef RY_PROPERTY_ROW
constexpr auto kObjectIndex = RyPropertyIndexMake(kObjectRows);
constexpr RyPropertyTable kObjectTable = RyPropertyTableMake(kObjectRows, kObjectIndex);

// Classes below the object with a few rows of their own, none of them the id.
constexpr RyPropertyInfo Row(uint32_t id)
{
    return {id,    false, kRyPropertyTypeBool,  nullptr, ReadId, nullptr,
            false, false, kRyPropertyModeObject};
}
constexpr RyPropertyInfo kControlRows[] = {Row(500), Row(501), Row(502), Row(503)};
constexpr auto kControlIndex =
    RyPropertyIndexMake<kObjectTable.index_count>(kControlRows, &kObjectTable);
constexpr RyPropertyTable kControlTable = RyPropertyTableMake(kControlRows, kControlIndex);
constexpr RyPropertyInfo kButtonRows[] = {Row(600), Row(601), Row(602), Row(603), Row(604)};
constexpr auto kButtonIndex =
    RyPropertyIndexMake<kControlTable.index_count>(kButtonRows, &kControlTable);
constexpr RyPropertyTable kButtonTable = RyPropertyTableMake(kButtonRows, kButtonIndex);

constexpr uint32_t kIdProperty = 221;

void BM_PropertyTableLookupAndGet(benchmark::State &state)
{
    RyExecContext context;
    RyPropertyTarget target = {nullptr, 0, nullptr};
    for (auto _ : state)
    {
        uint32_t id = kIdProperty;
        benchmark::DoNotOptimize(id);
        const RyPropertyInfo *row;
        RyBenchRequire(
            RyPropertyTableLookup(&kButtonTable, id, false, false, kRyPropertyModeObject, row));
        uint32_t value;
        row->getter(context, target, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_PropertyTableLookupAndGet);

void BM_UnorderedMapFindAndCall(benchmark::State &state)
{
    std::unordered_map<uint32_t, RyPropertyGetter> getters;
    for (const RyPropertyInfo &row : kObjectRows)
        getters.emplace(row.property_id, row.getter);
    RyExecContext context;
    RyPropertyTarget target = {nullptr, 0, nullptr};
    for (auto _ : state)
    {
        uint32_t id = kIdProperty;
        benchmark::DoNotOptimize(id);
        auto found = getters.find(id);
        RyBenchRequire(found != getters.end());
        uint32_t value;
        found->second(context, target, &value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_UnorderedMapFindAndCall);

// The whole read the engine's own code makes: the object's table, the bridge to an exec
// value, and the conversion to the unsigned number asked for.
void BM_GetUIntPropId(benchmark::State &state)
{
    RyObject object;
    object.SetId(1004);
    RyExecContext context(&object);
    for (auto _ : state)
    {
        uint32_t id = kIdProperty;
        benchmark::DoNotOptimize(id);
        uint32_t value = 0;
        RyBenchRequire(object.GetUIntProp(context, 0, id, false, value));
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_GetUIntPropId);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
