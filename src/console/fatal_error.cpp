// SPDX-License-Identifier: MIT
#include "console/fatal_error.h"

namespace console {

// Builds the text of a refusal, trimming numbers for it, and throws it as one joined message.
std::string ValueText(double value) {
  std::string text = std::to_string(value);
  // Six decimals come in, so 12 goes from "12.000000" to "12." to "12"; infinity and NaN have no
  // point and stay whole.
  if (text.find('.') != std::string::npos) {
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
  }
  return text;
}

void Refuse(std::string_view operation, std::string_view detail) {
  std::string message(operation);
  message += ": ";
  message += detail;
  throw FatalError(message);
}

}  // namespace console
