// SPDX-License-Identifier: MIT
#pragma once

#include "console/pc_keyboard.h"

namespace console {

// The modifiers of xterm's modifier parameter (1 none, 2 Shift, 3 Alt, 5 Ctrl, ... : one more
// than a bit mask of Shift 1, Alt 2, Ctrl 4, Meta 8). Meta counts as Alt; Caps Lock, Num Lock
// and the keys beyond are left out.
Modifiers ModifiersOfParameter(int parameter);

}  // namespace console
