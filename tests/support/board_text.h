// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "hosts/headless/headless_session.h"
#include "screens/board_layout.h"

namespace testing_support {

// The text of `length` cells of the board from one of its parts on.
inline std::string TextAt(const console::HeadlessSession& session, screens::Cell cell, int length) {
  return session.Text(cell.row, cell.column, length);
}

}  // namespace testing_support
