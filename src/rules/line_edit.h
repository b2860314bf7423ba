// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "console/key_text.h"

namespace rules {

// What one key did to the line being entered, and so what the field on the screen shows of it.
enum class LineChange {
  kNone,          // the key is dropped: Tab, the keys without a meaning, anything on a full line
  kTyped,         // the key's one character was appended: it is echoed
  kRubbedOut,     // Backspace took the last character: one cell is blanked
  kRubbedOutTwo,  // the left arrow took it: two cells are blanked
  kBlankAdded,    // the right arrow appended a blank
  kEnded,         // Enter, Esc or F1-F4: text and maxLength hold the result
};

// The line editor's rules for one key (a key text as PollKey gives it, never empty), without
// the screen. `text` is the line so far (empty at the start of an entry) and maxLength its
// limit; both change as the key says:
// - Esc: text becomes the Esc character alone; Enter keeps it. Either way the line ends with
//   its blanks trimmed at both ends and maxLength set to its length.
// - Backspace takes the last character, if any.
// - Tab does nothing.
// - Every other key does nothing while text is maxLength long. Otherwise a one-character key
//   is appended; of the two-character keys the left arrow takes the last character (if any),
//   the right arrow appends a blank while text is shorter than maxLength - 2, F1-F4 end the
//   line with their own key text (no trimming, maxLength kept), and the rest do nothing.
// Keys are matched by their codes, so Ctrl+H is Backspace.
LineChange EditLine(const console::KeyText& key, std::string& text, float& maxLength);

}  // namespace rules
