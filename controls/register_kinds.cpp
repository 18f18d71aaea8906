#include "controls/register_kinds.h"

#include "controls/audio_clip.h"
#include "controls/button/button.h"
#include "controls/classic/stack_builder.h"
#include "controls/eps/eps.h"
#include "controls/field/exchange/clipboard_texts.h"
#include "controls/field/field.h"
#include "controls/field/styled_text_holder.h"
#include "controls/graphic/graphic.h"
#include "controls/image/image.h"
#include "controls/image/image_clipboard.h"
#include "controls/magnifier/magnifier.h"
#include "controls/player/player.h"
#include "controls/scrollbar/scrollbar.h"
#include "controls/video_clip.h"
#include "objects/io/hypercard_import.h"

void RyControlsRegisterKinds()
{
    RyScrollbarRegisterKind();
    RyFieldRegisterKind();
    RyStyledTextRegisterKind();
    RyButtonRegisterKind();
    RyGraphicRegisterKind();
    RyEPSRegisterKind();
    RyImageRegisterKind();
    RyMagnifierRegisterKinds();
    RyPlayerRegisterKind();
    RyAudioClipRegisterKind();
    RyVideoClipRegisterKind();
    // Classic stacks are converted into the kinds above.
    RyHyperCardSetBuilder(RyHyperCardBuildStack);
    // The clipboards check and convert images with the image codecs.
    RyImageInstallClipboardCodecs();
    // They convert styled text with the fields' text exchange.
    RyFieldInstallClipboardTexts();
}
