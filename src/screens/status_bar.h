// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"

namespace screens {

// StatusBar: the key legend on row 25 in background 1, key names in color 15 and their
// meanings in color 7, the last text ending exactly in column 80. Leaves color 7 on 1 and
// the cursor pending after column 80 of row 25 (nothing scrolls).
void StatusBar(console::Console& con);

}  // namespace screens
