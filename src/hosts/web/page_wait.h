// SPDX-License-Identifier: MIT
#pragma once

#include "console/time_source.h"

namespace hosts::web {

// The page's one way of waiting: the game's code is suspended (Asyncify) and the browser's
// event loop runs until the span has passed or Wake is called, so a waiting game costs the
// browser nothing but a timer. Never call it from a browser callback.
void SleepFor(console::Nanos span);

// Ends the current SleepFor soon (a key arrived, the page came back into view); nothing
// when none is under way. May be called from browser callbacks.
void Wake();

// Whether the page is out of sight (a tab in the background, a minimised window).
bool PageHidden();

}  // namespace hosts::web
