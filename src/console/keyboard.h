#pragma once

#include <deque>

#include "console/key_text.h"

namespace console {

// The keyboard buffer: keys in the order they were pressed. The PC's buffer held 15 keys and
// dropped the rest; here keys beyond that wait in order behind them instead, so no key is
// lost and a function key whose event is on is still taken out when it is pressed, however
// many keys wait (a paste or a key held down on a screen that reads no keys).
class Keyboard {
 public:
  // A bound on memory far beyond any typing: past it the host holds keys back.
  static constexpr std::size_t kMostWaiting = 4096;

  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }
  // Adds a key at the tail; false when kMostWaiting keys wait already.
  bool Push(KeyText key);
  // The oldest key, or the empty text.
  KeyText Pop();
  void Clear() { keys_.clear(); }

 private:
  std::deque<KeyText> keys_;
};

}  // namespace console
