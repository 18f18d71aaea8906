// The one registration of the control kinds (RyControlsRegisterKinds), as the engine's test
// environment makes it before the tests, the way start-up does: every kind with a class of this
// library reads as that class, and a kind without one reads as nothing.
#include <gtest/gtest.h>

#include <memory>

#include "controls/audio_clip.h"
#include "controls/button/button.h"
#include "controls/eps/eps.h"
#include "controls/field/field.h"
#include "controls/graphic/graphic.h"
#include "controls/image/image.h"
#include "controls/magnifier/magnifier.h"
#include "controls/scrollbar/scrollbar.h"
#include "controls/video_clip.h"
#include "stack/control/kinds.h"

namespace
{

TEST(ControlKinds, EveryKindWithAClassMakesThatClass)
{
    struct Row
    {
        const char *name;
        uint8_t kind;
        bool (*is_class)(RyControl *);
    } rows[] = {
        {"button", kRyKindButton,
         [](RyControl *control) { return dynamic_cast<RyButton *>(control) != nullptr; }},
        {"field", kRyKindField,
         [](RyControl *control) { return dynamic_cast<RyField *>(control) != nullptr; }},
        {"scrollbar", kRyKindScrollbar,
         [](RyControl *control) { return dynamic_cast<RyScrollbar *>(control) != nullptr; }},
        {"image", kRyKindImage,
         [](RyControl *control) { return dynamic_cast<RyImage *>(control) != nullptr; }},
        {"EPS", kRyKindEps,
         [](RyControl *control) { return dynamic_cast<RyEPS *>(control) != nullptr; }},
        {"graphic", kRyKindGraphic,
         [](RyControl *control) { return dynamic_cast<RyGraphic *>(control) != nullptr; }},
        {"magnifier", kRyKindMagnifier,
         [](RyControl *control) { return dynamic_cast<RyMagnifier *>(control) != nullptr; }},
        {"colour palette", kRyKindColorPalette,
         [](RyControl *control) { return dynamic_cast<RyColorPalette *>(control) != nullptr; }},
    };
    for (const Row &row : rows)
    {
        std::unique_ptr<RyControl> control(RyControlKindCreate(row.kind));
        EXPECT_TRUE(row.is_class(control.get())) << row.name;
    }
}

TEST(ControlKinds, TheClipKindsMakeTheClipsAndNothingElseDoes)
{
    std::unique_ptr<RyObject> audio(RyClipKindCreate(kRyKindAudioClip));
    EXPECT_NE(dynamic_cast<RyAudioClip *>(audio.get()), nullptr);
    std::unique_ptr<RyObject> video(RyClipKindCreate(kRyKindVideoClip));
    EXPECT_NE(dynamic_cast<RyVideoClip *>(video.get()), nullptr);
    // A control kind is no clip, and a clip kind no control.
    EXPECT_EQ(std::unique_ptr<RyObject>(RyClipKindCreate(kRyKindButton)), nullptr);
    EXPECT_EQ(std::unique_ptr<RyControl>(RyControlKindCreate(kRyKindAudioClip)), nullptr);
}

} // namespace
