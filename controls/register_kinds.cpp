#include "controls/register_kinds.h"

#include "controls/button/button.h"
#include "controls/field/field.h"
#include "controls/scrollbar/scrollbar.h"

void RyControlsRegisterKinds()
{
    RyScrollbarRegisterKind();
    RyFieldRegisterKind();
    RyButtonRegisterKind();
}
