// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

namespace console {

// Writes all `size` bytes from `data` to the descriptor, going on after a partial or an
// interrupted write. False when a write fails, with errno saying why (ENOSPC for a write that
// took no byte); how much of the data arrived then is unknown.
bool WriteAll(int fd, const void* data, std::size_t size);

}  // namespace console
