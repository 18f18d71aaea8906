// An object that takes a behaviour acquires a use of its key and releases it when it goes or
// its behaviour changes. Measured against a standard hash map keyed by (id, stack name)
// inserting and erasing the same keys: 100,000 pairs on keys that come and go with their one
// use, and 100,000 pairs on keys that other objects keep in use, as when many controls share
// one behaviour.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "script/behavior_table.h"
#include "testing/bench_main.h"

namespace
{

constexpr uint32_t kPairs = 100000;
constexpr uint32_t kSharedKeys = 1000;

char s_objects[2];
RyObject *const kReferrer = reinterpret_cast<RyObject *>(&s_objects[0]);
RyObject *const kHolder = reinterpret_cast<RyObject *>(&s_objects[1]);

RyNameRef StackName()
{
    RyNameRef name;
    RyBenchRequire(RyNameCreateWithNativeChars("Behaviors", 9, name));
    return name;
}

struct Key
{
    uint32_t id;
    const void *stack;
    bool operator==(const Key &other) const { return id == other.id && stack == other.stack; }
};

struct KeyHash
{
    size_t operator()(const Key &key) const
    {
        return std::hash<uint64_t>()(uint64_t(key.id) * 0x9E3779B97F4A7C15u ^
                                     uint64_t(uintptr_t(key.stack)));
    }
};

void BM_BehaviorAcquireReleaseNewKeys(benchmark::State &state)
{
    RyNameRef name = StackName();
    for (auto _ : state)
        for (uint32_t id = 1; id <= kPairs; id++)
        {
            RyBehaviorUse *use;
            RyBenchRequire(RyBehaviorTableAcquire(kReferrer, id, name, use));
            use->Release();
        }
    state.SetItemsProcessed(state.iterations() * kPairs);
    RyValueRelease(name);
}
BENCHMARK(BM_BehaviorAcquireReleaseNewKeys);

void BM_UnorderedMapInsertEraseNewKeys(benchmark::State &state)
{
    RyNameRef name = StackName();
    const void *stack = RyNameGetCaselessSearchKey(name);
    std::unordered_map<Key, RyObject *, KeyHash> map;
    for (auto _ : state)
        for (uint32_t id = 1; id <= kPairs; id++)
        {
            map.emplace(Key{id, stack}, kReferrer);
            map.erase(Key{id, stack});
        }
    state.SetItemsProcessed(state.iterations() * kPairs);
    RyValueRelease(name);
}
BENCHMARK(BM_UnorderedMapInsertEraseNewKeys);

void BM_BehaviorAcquireReleaseSharedKeys(benchmark::State &state)
{
    RyNameRef name = StackName();
    std::vector<RyBehaviorUse *> held(kSharedKeys);
    for (uint32_t id = 0; id < kSharedKeys; id++)
        RyBenchRequire(RyBehaviorTableAcquire(kHolder, id + 1, name, held[id]));
    for (auto _ : state)
        for (uint32_t pair = 0; pair < kPairs; pair++)
        {
            RyBehaviorUse *use;
            RyBenchRequire(RyBehaviorTableAcquire(kReferrer, pair % kSharedKeys + 1, name, use));
            use->Release();
        }
    state.SetItemsProcessed(state.iterations() * kPairs);
    for (RyBehaviorUse *use : held)
        use->Release();
    RyValueRelease(name);
}
BENCHMARK(BM_BehaviorAcquireReleaseSharedKeys);

// The map's baseline for shared keys: a find of the resident key, then an insert and erase of
// the use beside it, which is what a key with a list of uses does.
void BM_UnorderedMapInsertEraseSharedKeys(benchmark::State &state)
{
    RyNameRef name = StackName();
    const void *stack = RyNameGetCaselessSearchKey(name);
    std::unordered_map<Key, std::unordered_map<RyObject *, int>, KeyHash> map;
    for (uint32_t id = 0; id < kSharedKeys; id++)
        map[Key{id + 1, stack}].emplace(kHolder, 0);
    for (auto _ : state)
        for (uint32_t pair = 0; pair < kPairs; pair++)
        {
            auto &uses = map.find(Key{pair % kSharedKeys + 1, stack})->second;
            uses.emplace(kReferrer, 0);
            uses.erase(kReferrer);
        }
    state.SetItemsProcessed(state.iterations() * kPairs);
    RyValueRelease(name);
}
BENCHMARK(BM_UnorderedMapInsertEraseSharedKeys);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, nullptr, RyBehaviorTableFinalize);
}
