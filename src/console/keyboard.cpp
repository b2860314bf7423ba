// SPDX-License-Identifier: MIT
#include "console/keyboard.h"

#include <utility>

namespace console {

void Keyboard::Press(const KeyText& key) {
  if (key.empty()) return;
  // The keyboard interrupt: a function key whose event is on never reaches the buffer.
  const int function_key = FunctionKeyNumber(key);
  if (function_key != 0 && events_.InterceptKey(function_key)) return;
  if (Full()) return;  // no room: the key is lost, as on a full buffer of the PC
  keys_.push_back(key);
}

KeyText Keyboard::Pop() {
  if (keys_.empty()) return {};
  KeyText key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace console
