// A control's bitmap effects in the stack file: the section written by hand from the record
// table (memory and file pack the fields apart), read back, with room left over skipped and a
// damaged length refused; a control keeps its effects through its record and its copies.
#include "objects/engine/startup.h"
#include "objects/io/object_stream.h"
#include "objects/tests/stream_bytes.h"
#include "stack/drawing/bitmap_effects.h"
#include "stack_test_support.h"

namespace
{

// A drop shadow (opacity 255, colour 10 20 30; blend 1, filter 2, size 5, spread 3, angle 45;
// distance 7, knockout) and a colour overlay (opacity 128, red; blend 6).
RyBitmapEffects ShadowAndOverlay()
{
    RyBitmapEffects effects;
    // One bit for each kind of effect. Entries whose bit is clear carry no meaning, and Same
    // passes over them.
    effects.mask = 1u << kRyEffectDropShadow | 1u << kRyEffectColorOverlay;
    // In memory the packed word holds the blend from bit 0, filter from bit 4, size from bit 7,
    // spread from bit 15 and angle from bit 23. The distance and the knockout flag have fields of
    // their own.
    effects.effects[kRyEffectDropShadow] = {0xFF102030, 1 | 2 << 4 | 5 << 7 | 3 << 15 | 45u << 23,
                                            7, 1};
    effects.effects[kRyEffectColorOverlay] = {0x80FF0000, 6, 0, 0};
    return effects;
}

// The file packs from the top down: 1 << 28, 2 << 25, 5 << 17, 3 << 9 and 45 add up to 140A062D.
// Distance and knockout share a word, 7 * 2 + 1 = 000F. The length is 2 + 2 + 4 + 4 + 2 + 4 + 1 =
// 19, or 0013.
const char *const kShadowAndOverlay = "0013     # length, these two bytes included\n"
                                      "0011     # mask: drop shadow, colour overlay\n"
                                      "FF102030 # shadow colour\n"
                                      "140A062D # blend 28, filter 25, size 17, spread 9, angle\n"
                                      "000F     # distance 7 twice, knockout\n"
                                      "80FF0000 # overlay colour\n"
                                      "60       # blend mode in the high four bits\n";

// An outer glow (filter 1, size 255, range 200) and an inner glow drawn from its centre
// (source 1, spread 9): the file writes the outer glow first.
RyBitmapEffects TwoGlows()
{
    RyBitmapEffects effects;
    effects.mask = 1u << kRyEffectOuterGlow | 1u << kRyEffectInnerGlow;
    // Size 255 fills its eight bits, so a shift or mask that is off by one would spill into a
    // neighbouring field.
    effects.effects[kRyEffectOuterGlow] = {0x40000000, 1 << 4 | 255 << 7 | 200u << 23, 0, 0};
    // The glow source sits in bit 31 in memory but in bit 0 in the file, so the packed word cannot
    // be copied across as it is.
    effects.effects[kRyEffectInnerGlow] = {0x00FFFFFF, 9 << 15 | 1u << 31, 0, 0};
    return effects;
}

// The outer glow packs as 1 << 25, 255 << 17 and 200 << 1, giving 03FE0190; the inner one as 9 <<
// 9 and 1, giving 00001201. The length is 2 + 2 + 8 + 8 = 20, or 0014.
const char *const kTwoGlows = "0014     # length\n"
                              "000C     # mask: outer and inner glow\n"
                              "40000000 # outer glow colour\n"
                              "03FE0190 # filter 25, size 17, range 1\n"
                              "00FFFFFF # inner glow colour\n"
                              "00001201 # spread 9, source in bit 0\n";

std::string Saved(const RyBitmapEffects &effects)
{
    return Written(
        [&](RyIOHandle *handle)
        {
            RyObjectOutputStream stream(handle);
            RyIOStatus status = effects.Save(stream);
            // The flush must come before the bytes are collected, and its own failure counts as a
            // failed save. A failed Save is reported as it is, without flushing.
            return status == kRyIOStatusNormal ? stream.Flush() : status;
        });
}

// On success the caller owns the set and must delete it; r_effects may also stay null, when the
// section names no effect.
RyIOStatus Loaded(const std::string &bytes, RyBitmapEffects *&r_effects)
{
    ReadHandle handle(bytes);
    RyObjectInputStream stream(handle, uint32_t(bytes.size()), true);
    return RyBitmapEffects::Load(r_effects, stream);
}

bool Same(const RyBitmapEffects &a, const RyBitmapEffects &b)
{
    // Equal masks are required first, so the loop needs to test the bits of only one side.
    if (a.mask != b.mask) return false;
    for (uint32_t kind = 0; kind < kRyEffectCount; kind++)
    {
        if ((a.mask & (1u << kind)) == 0) continue;
        const RyBitmapEffect &x = a.effects[kind], &y = b.effects[kind];
        if (x.color != y.color || x.packed != y.packed || x.distance != y.distance ||
            x.flags != y.flags)
            return false;
    }
    return true;
}

// The expected hex is written with the high byte first, so these tests depend on the byte order
// their base sets up.
class BitmapEffectsTest : public BigEndianTest
{
};

TEST_F(BitmapEffectsTest, TheSectionAsTheRecordTableLaysItOut)
{
    struct Row
    {
        const char *label;
        RyBitmapEffects effects;
        const char *hex;
    } rows[] = {{"shadow and overlay", ShadowAndOverlay(), kShadowAndOverlay},
                {"two glows", TwoGlows(), kTwoGlows}};
    for (const Row &row : rows)
    {
        std::string bytes = BytesOfHex(row.hex);
        EXPECT_EQ(HexOf(Saved(row.effects)), HexOf(bytes)) << row.label;
        // The size is computed apart from the writing, so it is checked against the real bytes; it
        // includes the length field itself.
        EXPECT_EQ(row.effects.GetSaveSize(), bytes.size()) << row.label;
        RyBitmapEffects *read = nullptr;
        ASSERT_EQ(Loaded(bytes, read), kRyIOStatusNormal) << row.label;
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(Same(*read, row.effects)) << row.label;
        delete read;
    }
}

TEST_F(BitmapEffectsTest, ALongerSectionIsSkippedAndAShortOneRefused)
{
    // Two more bytes than the effects need: read past, and the byte after the section is the
    // next one read.
    std::string longer = BytesOfHex(kShadowAndOverlay);
    // The low byte of the length goes from 13 to 15 in hex, so the AAAA belongs to the section
    // while the 77 lies just past it.
    longer[1] = char(longer[1] + 2);
    longer += BytesOfHex("AAAA 77");
    ReadHandle handle(longer);
    RyObjectInputStream stream(handle, uint32_t(longer.size()), true);
    RyBitmapEffects *read = nullptr;
    ASSERT_EQ(RyBitmapEffects::Load(read, stream), kRyIOStatusNormal);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(Same(*read, ShadowAndOverlay()));
    delete read;
    uint8_t next = 0;
    ASSERT_EQ(stream.ReadUInt8(&next), kRyIOStatusNormal);
    EXPECT_EQ(next, 0x77);

    struct Row
    {
        const char *label;
        const char *hex;
    } rows[] = {
        {"a length below its own four bytes", "0003 0000"},
        {"a length that does not hold the effects its mask names", "0008 0001 FF102030"},
        {"cut inside an effect", "000E 0001 FF10"},
    };
    for (const Row &row : rows)
    {
        RyBitmapEffects *damaged = nullptr;
        EXPECT_NE(Loaded(BytesOfHex(row.hex), damaged), kRyIOStatusNormal) << row.label;
        // A failed load must leave the pointer null, so that the caller has nothing to free.
        EXPECT_EQ(damaged, nullptr) << row.label;
    }
    RyBitmapEffects *none = nullptr;
    EXPECT_EQ(Loaded(BytesOfHex("0004 0000"), none), kRyIOStatusNormal);
    EXPECT_EQ(none, nullptr) << "a mask naming no effect leaves the control without a set";
}

class ControlEffectsTest : public StackFixture
{
};

TEST_F(ControlEffectsTest, AControlKeepsItsEffectsThroughItsRecordAndItsCopies)
{
    // The byte order is a global setting; it is remembered here and put back at the end for the
    // tests that follow.
    bool was = RyIOByteOrderGetSwap();
    RyEngineSetStackFileByteOrder();
    TestControl *control = Add();
    control->SetRect({10, 10, 50, 20});
    // The set is handed over to the control; the test never deletes it.
    control->SetBitmapEffects(new RyBitmapEffects(ShadowAndOverlay()));
    control->SetStoredLayerMode(2);
    std::string bytes = Written([&](RyIOHandle *h) { return control->Save(h, 0, false, 8100); });
    // The layer mode byte 02 directly after the section shows that no stray bytes lie between the
    // two.
    EXPECT_NE(HexOf(bytes).find(HexOf(BytesOfHex(kShadowAndOverlay)) + "02"), std::string::npos)
        << "the effects, then the layer mode: " << HexOf(bytes);

    // Load starts behind the first byte that Save writes, so that byte is dropped; the added zero
    // gives it something to read after the record.
    ReadHandle handle(bytes.substr(1) + '\0');
    TestControl read;
    ASSERT_EQ(read.Load(handle, 8100), kRyIOStatusNormal);
    ASSERT_NE(read.GetBitmapEffects(), nullptr);
    EXPECT_TRUE(Same(*read.GetBitmapEffects(), ShadowAndOverlay()));
    EXPECT_EQ(read.GetStoredLayerMode(), 2);

    RyControl *copy = control->Clone(false, 0, false);
    ASSERT_NE(copy->GetBitmapEffects(), nullptr);
    // The copy is deleted below while the original lives on, so the two must not share one set.
    EXPECT_NE(copy->GetBitmapEffects(), control->GetBitmapEffects()) << "a copy of its own";
    EXPECT_TRUE(Same(*copy->GetBitmapEffects(), ShadowAndOverlay()));
    delete copy;
    control->SetBitmapEffects(nullptr);
    EXPECT_EQ(control->GetBitmapEffects(), nullptr);
    (void)RyIOByteOrderSwitch(was);
}

} // namespace
