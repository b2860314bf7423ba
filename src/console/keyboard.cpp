#include "console/keyboard.h"

namespace console {

bool Keyboard::Push(KeyText key) {
  if (keys_.size() >= kMostWaiting || key.empty()) return false;
  keys_.push_back(std::move(key));
  return true;
}

KeyText Keyboard::Pop() {
  if (keys_.empty()) return {};
  KeyText key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

}  // namespace console
