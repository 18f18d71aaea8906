#include "stack/core/player_hooks.h"

RyStackPlayerHooks RyStackPlayerLayer = {nullptr, nullptr, nullptr, nullptr};
