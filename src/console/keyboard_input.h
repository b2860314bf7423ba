// SPDX-License-Identifier: MIT
#pragma once

#include "console/key_text.h"

namespace console {

// The console's keyboard as a host sees it: the one place where keys go, in the order they
// were pressed. A host is given it once and presses each key into it as it reads the key.
class KeyboardInput {
 public:
  // A key pressed, as its key text (an empty text is no key and is ignored). A function key
  // whose key event is on is taken by its event and never reaches the buffer; any other key
  // goes to the buffer's tail, or is lost when the buffer is Full.
  virtual void Press(const KeyText& key) = 0;
  // The buffer holds as many keys as it keeps. A host reads on and presses every key all the
  // same: as on the PC, an ordinary key that finds no room is lost, while a function key whose
  // event is on still reaches its handler (a screen that waits for F1 answers it after any
  // flood of keys).
  virtual bool Full() const = 0;

 protected:
  ~KeyboardInput() = default;
};

}  // namespace console
