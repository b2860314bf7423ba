// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"

namespace flow {

// ConfirmPrompt: holds the timer, asks "Are you sure ?,  <Y>es   <N>o " on a red row 25,
// waits for Y, N or Esc (letters in either case; every other key is dropped), puts the status
// bar back and leaves color 15 on 14. answer is 1 for yes, when the timer is switched on
// again, and 0 for no, when it stays held.
void ConfirmPrompt(console::Console& con, float& answer);

}  // namespace flow
