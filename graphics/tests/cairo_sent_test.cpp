// A context sends Cairo only the settings that changed since it last sent them; whatever puts
// Cairo's own state back must make it send them again. Each case draws the same steps on a
// context that keeps what it sent and on one that forgets it before every step (so sends every
// setting each time), and the pixels must be the same.
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/context_internal.h"
#include "graphics/layer.h"
#include "graphics/legacy_inks.h"

namespace
{

constexpr uint32_t kWidth = 120;
constexpr uint32_t kHeight = 40;

using Setter = std::function<void(RyGContextRef)>;

// One setting with two values: the case draws with the first, then with the second across a
// reset, then with the second again.
struct SettingRow
{
    const char *name;
    Setter first;
    Setter second;
};

// What puts Cairo's settings back behind the context's back.
enum class Reset
{
    // The second value set and drawn between a save and its restore.
    kSaveAndRestore,
    // The same after a clip, which makes the save reach Cairo's own state.
    kSaveClipAndRestore,
    // The second value drawn under a legacy ink, whose group ends by putting Cairo's state
    // back as it was before the group began.
    kLegacyInkGroup,
};

const float kDashes[2] = {3, 2};

const SettingRow kSettings[] = {
    {"LineWidth", [](RyGContextRef c) { RyGContextSetStrokeWidth(c, 6); },
     [](RyGContextRef c) { RyGContextSetStrokeWidth(c, 2); }},
    {"Cap", [](RyGContextRef c) { RyGContextSetStrokeCapStyle(c, kRyGCapStyleRound); },
     [](RyGContextRef c) { RyGContextSetStrokeCapStyle(c, kRyGCapStyleButt); }},
    {"Join", [](RyGContextRef c) { RyGContextSetStrokeJoinStyle(c, kRyGJoinStyleRound); },
     [](RyGContextRef c) { RyGContextSetStrokeJoinStyle(c, kRyGJoinStyleMiter); }},
    {"MiterLimit",
     [](RyGContextRef c)
     {
         RyGContextSetStrokeJoinStyle(c, kRyGJoinStyleMiter);
         RyGContextSetStrokeMiterLimit(c, 20);
     },
     [](RyGContextRef c)
     {
         RyGContextSetStrokeJoinStyle(c, kRyGJoinStyleMiter);
         RyGContextSetStrokeMiterLimit(c, 1);
     }},
    {"Dashes", [](RyGContextRef c) { RyGContextSetStrokeDashes(c, 0, kDashes, 2); },
     [](RyGContextRef c) { RyGContextSetStrokeDashes(c, 0, nullptr, 0); }},
    {"Antialias", [](RyGContextRef c) { RyGContextSetShouldAntialias(c, true); },
     [](RyGContextRef c) { RyGContextSetShouldAntialias(c, false); }},
    {"Operator", [](RyGContextRef c) { RyGContextSetBlendMode(c, kRyGBlendModeMultiply); },
     [](RyGContextRef c) { RyGContextSetBlendMode(c, kRyGBlendModeSourceOver); }},
    {"FillRule", [](RyGContextRef c) { RyGContextSetFillRule(c, kRyGFillRuleEvenOdd); },
     [](RyGContextRef c) { RyGContextSetFillRule(c, kRyGFillRuleNonZero); }},
    {"Colour", [](RyGContextRef c) { RyGContextSetFillAndStrokeRGBAColor(c, 0.2f, 0.8f, 0.1f, 1); },
     [](RyGContextRef c) { RyGContextSetFillAndStrokeRGBAColor(c, 0.9f, 0.1f, 0.6f, 0.75f); }},
};

// A sharp-cornered open line (caps, joins, miters and dashes show) and a filled star (colour,
// smoothing, operator and fill rule show), the nth draw to the right of the last.
void Draw(RyGContextRef context, int n)
{
    float x = 8 + 38.0f * n;
    const RyGPoint line[3] = {{x, 6}, {x + 24, 14}, {x + 2, 22}};
    RyGContextAddPolyline(context, line, 3);
    RyGContextStroke(context);
    const RyGPoint star[5] = {{x, 30}, {x + 28, 30}, {x + 5, 39}, {x + 14, 24}, {x + 23, 39}};
    RyGContextAddPolygon(context, star, 5);
    RyGContextFill(context);
}

std::vector<uint8_t> DrawCase(const SettingRow &row, Reset reset, bool always_send)
{
    RyGContextRef context = nullptr;
    EXPECT_TRUE(RyGContextCreate(kWidth, kHeight, true, context));
    if (context == nullptr) return {};
    auto step = [&](const std::function<void()> &work)
    {
        if (always_send) RyGContextForgetSent(context);
        work();
    };
    step(
        [&]
        {
            // A half-covered ground, so that operators differ.
            RyGContextSetFillRGBAColor(context, 0.3f, 0.3f, 0.9f, 0.5f);
            RyGContextAddRectangle(context, {0, 0, float(kWidth), float(kHeight)});
            RyGContextFill(context);
            RyGContextSetFillAndStrokeRGBAColor(context, 0.9f, 0.5f, 0.1f, 1);
            RyGContextSetStrokeWidth(context, 4);
            RyGContextSetShouldAntialias(context, true);
        });
    step([&] { row.first(context); });
    step([&] { Draw(context, 0); });
    if (reset == Reset::kSaveAndRestore || reset == Reset::kSaveClipAndRestore)
    {
        step([&] { RyGContextSave(context); });
        if (reset == Reset::kSaveClipAndRestore)
            step([&] { RyGContextClipToRect(context, {0, 0, float(kWidth), float(kHeight) - 1}); });
        step([&] { row.second(context); });
        step([&] { Draw(context, 1); });
        step([&] { RyGContextRestore(context); });
    }
    else
    {
        step([&] { row.second(context); });
        step(
            [&] {
                RyGContextSetBlendMode(context,
                                       static_cast<RyGBlendMode>(kRyGLegacyBlendModeFirst + 3));
            });
        step([&] { Draw(context, 1); });
        step([&] { RyGContextSetBlendMode(context, kRyGBlendModeSourceOver); });
    }
    step([&] { row.second(context); });
    step([&] { Draw(context, 2); });
    EXPECT_TRUE(RyGContextIsValid(context));
    const auto *pixels = static_cast<const uint8_t *>(RyGContextGetPixels(context));
    std::vector<uint8_t> bytes(pixels, pixels + size_t{kWidth} * kHeight * 4);
    RyGContextRelease(context);
    return bytes;
}

// The first column (x) of each row where the two pictures differ, for a readable failure.
std::vector<int> FirstDifferences(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
    std::vector<int> columns;
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
            if (std::memcmp(&a[(y * kWidth + x) * 4], &b[(y * kWidth + x) * 4], 4) != 0)
            {
                columns.push_back(int(y * 1000 + x));
                break;
            }
    return columns;
}

void PrintTo(const SettingRow &row, std::ostream *out)
{
    *out << row.name;
}

class SettingsSent : public testing::TestWithParam<std::tuple<SettingRow, Reset>>
{
};

TEST_P(SettingsSent, KeepingWhatWasSentDrawsAsSendingEverything)
{
    const auto &[row, reset] = GetParam();
    std::vector<uint8_t> kept = DrawCase(row, reset, false);
    std::vector<uint8_t> always = DrawCase(row, reset, true);
    ASSERT_EQ(kept.size(), always.size());
    // Each row's first differing pixel as y * 1000 + x.
    EXPECT_EQ(FirstDifferences(kept, always), std::vector<int>{});
    // The second value really draws differently from the first, or the case shows nothing.
    EXPECT_TRUE(always != DrawCase(SettingRow{row.name, row.first, row.first}, reset, true));
}

std::string CaseName(const testing::TestParamInfo<std::tuple<SettingRow, Reset>> &info)
{
    const char *const resets[] = {"SaveRestore", "SaveClipRestore", "LegacyInk"};
    return std::string(std::get<0>(info.param).name) +
           resets[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Table, SettingsSent,
                         testing::Combine(testing::ValuesIn(kSettings),
                                          testing::Values(Reset::kSaveAndRestore,
                                                          Reset::kSaveClipAndRestore,
                                                          Reset::kLegacyInkGroup)),
                         CaseName);

} // namespace
