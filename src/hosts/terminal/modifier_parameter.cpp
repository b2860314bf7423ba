// SPDX-License-Identifier: MIT
#include "hosts/terminal/modifier_parameter.h"

namespace console {

Modifiers ModifiersOfParameter(int parameter) {
  // For example 6 gives bits 5, Shift with Ctrl; 0 or less gives none.
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return Modifiers{(bits & 1) != 0, (bits & (2 | 8)) != 0, (bits & 4) != 0};
}

}  // namespace console
