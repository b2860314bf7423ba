#pragma once

#include <deque>

#include "console/key_text.h"

namespace console {

// The PC's keyboard buffer: keys in the order they were pressed, 15 at most, as the BIOS
// kept them. Hosts offer keys one at a time; a full buffer refuses them and the host keeps
// them until there is room, so no key is lost.
class Keyboard {
 public:
  static constexpr std::size_t kCapacity = 15;

  bool Full() const { return keys_.size() >= kCapacity; }
  bool Empty() const { return keys_.empty(); }
  std::size_t Size() const { return keys_.size(); }
  // Adds a key at the tail; false when the buffer is full.
  bool Push(KeyText key);
  // The oldest key, or the empty text.
  KeyText Pop();
  void Clear() { keys_.clear(); }

 private:
  std::deque<KeyText> keys_;
};

}  // namespace console
