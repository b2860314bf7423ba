#include "console/fatal_error.h"

namespace console {

void Refuse(std::string_view operation, std::string_view detail) {
  std::string message(operation);
  message += ": ";
  message += detail;
  throw FatalError(message);
}

}  // namespace console
