// SPDX-License-Identifier: MIT
#pragma once

// Texts and operations for the property tests of the text screen and those who show it,
// drawn from a seeded generator so that a failure repeats.

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <string>

#include "console/text_screen.h"

namespace console::test_support {

inline int Between(std::mt19937& random, int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(random);
}

// A text of up to 120 bytes (now and then 400), mostly letters, with every code that acts
// among them: beeps, tabs, line ends (so scroll rows scroll), cursor moves, now and then a
// clear, and any other byte as a glyph.
inline std::string RandomText(std::mt19937& random) {
  const int length = Between(random, 0, 9) == 0 ? Between(random, 0, 400) : Between(random, 0, 120);
  std::string text;
  for (int i = 0; i < length; ++i) {
    const int pick = Between(random, 0, 99);
    int code = 0;
    if (pick < 55) {
      code = Between(random, 32, 126);
    } else if (pick < 65) {
      code = Between(random, 0, 255);
    } else if (pick < 75) {
      code = 13;
    } else if (pick < 80) {
      code = 10;
    } else if (pick < 85) {
      code = 9;
    } else if (pick < 93) {
      code = Between(random, 28, 31);
    } else if (pick < 96) {
      code = 11;
    } else if (pick < 97) {
      code = 12;
    } else {
      code = 7;
    }
    text += static_cast<char>(code);
  }
  return text;
}

// A writing operation as the console runs it: a text with one of the endings, a number, or
// a clear. Returns what the operation returns (the beeps).
using Writing = std::function<int(TextScreen&)>;
inline Writing RandomWriting(std::mt19937& random) {
  const int pick = Between(random, 0, 9);
  if (pick < 7) {
    const Ending ending =
        std::array{Ending::kNone, Ending::kLine, Ending::kZone}[Between(random, 0, 2)];
    return [text = RandomText(random), ending](TextScreen& s) { return s.Put(text, ending); };
  }
  if (pick < 9) {
    const float x = static_cast<float>(Between(random, -100000, 100000)) / 8.0f;
    const Ending ending =
        std::array{Ending::kNone, Ending::kLine, Ending::kZone}[Between(random, 0, 2)];
    return [x, ending](TextScreen& s) { return s.PutNumber(x, ending); };
  }
  return [](TextScreen& s) {
    s.Clear();
    return 0;
  };
}

// Changes what writing starts from without writing a cell: the scroll rows (often few, so
// that they scroll), the cursor (within the scroll rows or on row 25) or the colors.
inline void RandomSetting(std::mt19937& random, TextScreen& screen) {
  switch (Between(random, 0, 2)) {
    case 0: {
      const int top = Between(random, 1, kRows);
      const int bottom = Between(random, 0, 1) == 0 ? std::min(kRows, top + Between(random, 0, 3))
                                                    : Between(random, top, kRows);
      screen.SetScrollRows(top, bottom);
      break;
    }
    case 1: {
      const int row = Between(random, 0, 4) == 0
                          ? kRows
                          : Between(random, screen.ScrollTop(), screen.ScrollBottom());
      screen.MoveTo(row, Between(random, 1, kCols));
      break;
    }
    default:
      screen.SetColor(Between(random, 0, 31), Between(random, 0, 15));
      break;
  }
}

// One operation of any kind: mostly writing, then settings, now and then a direct change of
// cells (SetCell, a loaded image, Reset).
inline void RandomOperation(std::mt19937& random, TextScreen& screen) {
  const int pick = Between(random, 0, 99);
  if (pick < 60) {
    RandomWriting(random)(screen);
  } else if (pick < 90) {
    RandomSetting(random, screen);
  } else if (pick < 96) {
    screen.SetCell(Between(random, 1, kRows), Between(random, 1, kCols),
                   static_cast<std::uint8_t>(Between(random, 0, 255)),
                   static_cast<std::uint8_t>(Between(random, 0, 255)));
  } else if (pick < 98) {
    auto& image = screen.MutableImage();
    const int from = Between(random, 0, kImageBytes - 1);
    for (int i = from; i < std::min(kImageBytes, from + 200); ++i) {
      image[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(Between(random, 0, 255));
    }
  } else {
    screen.Reset();
  }
}

}  // namespace console::test_support
