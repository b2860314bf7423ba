// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <deque>

#include "console/events.h"
#include "console/key_text.h"
#include "console/keyboard_input.h"

namespace console {

// The keyboard buffer: keys in the order they were pressed. The PC's buffer held 15 keys and
// dropped the rest; here keys beyond that wait in order behind them instead, up to a bound
// far beyond any typing, so no key typed at a human pace is lost. Past the bound an ordinary
// key is dropped, as the PC dropped it, while a function key whose event is on is still taken
// out when it is pressed, however many keys wait (a paste, or a key held down on a screen
// that reads no keys).
class Keyboard final : public KeyboardInput {
 public:
  // The bound on the keys waiting: past it an ordinary key pressed is lost.
  static constexpr std::size_t kMostWaiting = 4096;

  // `events` takes the function keys whose event is on.
  explicit Keyboard(EventLayer& events) : events_(events) {}

  void Press(const KeyText& key) override;
  bool Full() const override { return keys_.size() >= kMostWaiting; }

  bool Empty() const { return keys_.empty(); }
  // The oldest key, taken out of the buffer, or the empty text.
  KeyText Pop();

 private:
  EventLayer& events_;
  std::deque<KeyText> keys_;
};

}  // namespace console
