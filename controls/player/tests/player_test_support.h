// The player tests' stand: a platform player that records every call and answers only the
// properties a test gives it, installed as the platform's factory, and an open stack whose card
// holds players built from the kind table, with the messages that reach the root logged.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "controls/player/player.h"
#include "platform/interface/screen_context.h"
#include "script/result_variable.h"
#include "script/variable.h"
#include "stack/control/kinds.h"
#include "stack/tests/property_test_support.h"

class FakePlatformPlayer : public RyPlatformPlayer
{
  public:
    // "set 10", "get 8", "start 1", "stop", "step -1", in call order.
    std::vector<std::string> calls;
    // The time values the player answers, by code; other codes keep the caller's value.
    std::map<uint32_t, uint64_t> times;
    std::map<uint32_t, bool> flags;
    RyRectangle natural = {0, 0, 0, 0};
    bool answers_natural = false;
    bool playing = false;
    double rate = 1.0;
    std::vector<uint64_t> callback_times;
    std::string opened;
    bool *destroyed = nullptr;
    // The native view it answers once a movie is open; 0 for none.
    uint64_t native_view = 0;

    ~FakePlatformPlayer() override
    {
        if (destroyed != nullptr) *destroyed = true;
    }
    bool GetNativeView(void *&r_view) override
    {
        if (native_view == 0 || opened.empty()) return false;
        r_view = reinterpret_cast<void *>(uintptr_t(native_view));
        return true;
    }
    bool SetParentView(void *) override { return true; }
    bool IsPlaying() override { return playing; }
    void Start(double rate) override
    {
        calls.push_back("start " + std::to_string(int(rate)));
        playing = rate != 0;
    }
    void Stop() override
    {
        calls.push_back("stop");
        playing = false;
    }
    void Step(int32_t frames) override { calls.push_back("step " + std::to_string(frames)); }
    bool LockFrameBitmap(const RyPlatformFrameSize &, RyBitmap *&) override { return false; }
    void UnlockFrameBitmap(RyBitmap *) override {}
    void SetProperty(uint32_t property, uint32_t type, const void *value) override
    {
        calls.push_back("set " + std::to_string(property));
        if (type == kRyPlatformPropertyTypeTime)
            times[property] = *static_cast<const uint64_t *>(value);
        else if (type == kRyPlatformPropertyTypeBool)
            flags[property] = *static_cast<const bool *>(value);
        else if (type == kRyPlatformPropertyTypeDouble && property == kRyPlatformPlayerPlayRate)
            rate = *static_cast<const double *>(value);
        else if (type == kRyPlatformPropertyTypeTimeList)
        {
            const auto *list = static_cast<const RyPlatformTimeList *>(value);
            callback_times.assign(list->times, list->times + list->count);
        }
        else if (type == kRyPlatformPropertyTypePath)
            opened = Utf8(TextOf(*static_cast<const RyStringRef *>(value)));
    }
    void GetProperty(uint32_t property, uint32_t type, void *r_value) override
    {
        calls.push_back("get " + std::to_string(property));
        if (type == kRyPlatformPropertyTypeTime && times.count(property) != 0)
            *static_cast<uint64_t *>(r_value) = times[property];
        if (type == kRyPlatformPropertyTypeDouble && property == kRyPlatformPlayerPlayRate)
            *static_cast<double *>(r_value) = rate;
        if (type == kRyPlatformPropertyTypeRectangle && answers_natural)
            *static_cast<RyRectangle *>(r_value) = natural;
    }
    void CountTracks(uint32_t &) override {}
    bool FindTrack(uint32_t, uint32_t &) override { return false; }
    void SetTrackProperty(uint32_t, uint32_t, uint32_t, const void *) override {}
    void GetTrackProperty(uint32_t, uint32_t, uint32_t, void *) override {}

    // The codes of the sets since the last call, in order; the record is emptied.
    std::vector<uint32_t> TakeSets()
    {
        std::vector<uint32_t> sets;
        for (const std::string &call : calls)
            if (call.rfind("set ", 0) == 0) sets.push_back(uint32_t(std::stoul(call.substr(4))));
        calls.clear();
        return sets;
    }
};

class PlayerFixture : public PropertyFixture
{
  protected:
    // The players the factory made, newest last; each is owned by its control.
    static std::vector<FakePlatformPlayer *> &Made()
    {
        static std::vector<FakePlatformPlayer *> made;
        return made;
    }
    // What every new platform player answers before the control asks.
    static std::map<uint32_t, uint64_t> &Preset()
    {
        static std::map<uint32_t, uint64_t> preset;
        return preset;
    }

    void SetUp() override
    {
        PropertyFixture::SetUp();
        RyPlayerRegisterKind();
        Made().clear();
        Preset().clear();
        RyPlatformSetPlayerFactory(
            [](bool) -> RyPlatformPlayer *
            {
                auto *player = new FakePlatformPlayer;
                player->times = Preset();
                Made().push_back(player);
                return player;
            });
        stack->SetRect({0, 0, 400, 400});
        stack->OpenWindow(kRyStackModeTopLevel);
        MessageLog().clear();
    }
    void TearDown() override
    {
        PropertyFixture::TearDown();
        RyPlatformSetPlayerFactory(nullptr);
        RyControlKindRegister(kRyKindPlayer, nullptr);
    }
    RyPlayer *AddPlayer(const RyRectangle &rect = {10, 10, 128, 128})
    {
        auto *player = static_cast<RyPlayer *>(RyControlKindCreate(kRyKindPlayer));
        player->SetId(stack->NextObjectId());
        player->SetRect(rect);
        card->AttachControl(player, nullptr);
        (void)player->Open();
        return player;
    }
    FakePlatformPlayer &Platform(RyPlayer *player)
    {
        return *static_cast<FakePlatformPlayer *>(player->GetPlatformPlayer());
    }
    // The messages that reached the root since the last call, without the "root " prefix.
    static std::vector<std::string> Sent()
    {
        std::vector<std::string> lines;
        for (const std::string &line : MessageLog())
            if (line.rfind("root ", 0) == 0) lines.push_back(line.substr(5));
        MessageLog().clear();
        return lines;
    }
    // Delivers every message that is due, and what those queue in turn.
    static void Deliver()
    {
        for (int pass = 0; pass < 100; pass++)
        {
            double now = RyScreenGetCurrentTime() + 1, next = now + 10;
            if (!RyScreenContextGet().HandlePendingMessages(now, next, true)) return;
        }
    }
    // A script's value: a text as the interpreter holds it, so that empty reads as no value.
    bool Set(RyObject &object, uint32_t property, const char *text)
    {
        context.SetStatus(kRyExecStatusNormal);
        RyOwned<RyString> string = MakeString(text);
        RyExecValue value = RyExecValueEmpty();
        value.value = RyValueOf(string.get());
        value.type = kRyExecValueTypeValueRef;
        return object.SetProperty(context, 0, property, nullptr, false, value);
    }
    static std::string Result()
    {
        RyValueRef value = RyTheResult->GetValueRef();
        if (value == nullptr || RyValueGetTypeCode(value) != kRyValueTypeCodeString) return "";
        return Utf8(TextOf(RyValueAs<RyString>(value)));
    }
};

// A player whose file the fake platform answers as two seconds long in milliseconds.
class LoadedPlayerFixture : public PlayerFixture
{
  protected:
    RyPlayer *player = nullptr;
    void SetUp() override
    {
        PlayerFixture::SetUp();
        Preset() = {{kRyPlatformPlayerDuration, 2000}, {kRyPlatformPlayerTimeScale, 1000}};
        player = AddPlayer();
        ASSERT_TRUE(Write(*player, kRyPropertyFileName, "/media/clip.ogv"));
    }
};
