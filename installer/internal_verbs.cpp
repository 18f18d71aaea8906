// The installer's rows of the "_internal" command's verb tables.
#include "installer/internal_verbs.h"

const RyInternalVerb RyInstallerInternalVerbs[] = {
    {"payload", "open", nullptr},
    {"payload", "close", nullptr},
    {"payload", "list", nullptr},
    {"payload", "describe", nullptr},
    {"payload", "extract", nullptr},
    {"payload", "patch", nullptr},
    {"listTasksWithModule", nullptr, nullptr},
    {"canDeleteKey", nullptr, nullptr},
    {"canDeleteFile", nullptr, nullptr},
    {"bounce", nullptr, nullptr},
    {"bounceCancel", nullptr, nullptr},
    {"showBalloon", nullptr, nullptr},
    {nullptr, nullptr, nullptr},
};
