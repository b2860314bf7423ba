// SPDX-License-Identifier: MIT
// EnterLine fed arbitrary key streams: the field on any row the caller may use, any length
// that fits the row, the clock ticking meanwhile. Whatever is typed, the editor never makes
// the console refuse a request, and each entry ends with one of its three results.

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/key_text.h"
#include "flow/clock_tick.h"
#include "fuzz_support.h"
#include "rules/game_state.h"
#include "screens/enter_line.h"

namespace {

using console::Nanos;

// The input: four bytes for the field and the typing speed, then the keys: a 0 byte and the
// next byte are a two-byte key (0 and a scan code), any other byte is a one-byte key.
struct Field {
  int top = 1, bottom = 25;  // the scroll rows
  int row = 5, column = 16, max_length = 4;
  Nanos gap{0};  // between two keys
};

Field ReadField(const std::uint8_t* data, std::size_t size) {
  Field f;
  if (size < 4) return f;
  // The clock writes on row 4, so the scroll rows always hold it, as they do on the board.
  f.top = 1 + data[0] % 4;
  f.bottom = 4 + (data[0] / 4) % 22;
  const int rows = f.bottom - f.top + 2;  // the scroll rows and row 25
  f.row = data[1] % rows == rows - 1 ? 25 : f.top + data[1] % rows;
  f.max_length = data[2] % 79;                   // 0 to 78
  f.column = 2 + data[3] % (79 - f.max_length);  // column >= 2, column + max_length <= 80
  f.gap = std::chrono::milliseconds(data[3] / 16 * 40);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Field field = ReadField(data, size);
  const std::size_t start = size < 4 ? size : 4;

  fuzz::Machine m;
  console::Nanos at{0};
  for (std::size_t i = start; i < size; ++i) {
    console::KeyText key;
    if (data[i] != 0) {
      key = console::CharKey(data[i]);
    } else if (i + 1 < size) {
      key = console::ScanKey(data[++i]);
    } else {
      break;  // a lone 0 is no key
    }
    m.host.KeyAt(at, key);
    at += field.gap;
  }
  m.host.KeyAt(at, console::CharKey(13));  // the last entry ends

  rules::GameState game;
  m.con.SetScrollRows(field.top, field.bottom);
  m.con.ArmTimerEvent(1, [&] { flow::ClockTick(m.con, game); });
  m.con.TimerEvents(console::Switch::kOn);

  // Entry after entry on the same field, as the input loop does, until the last Enter.
  for (;;) {
    std::string text = "left over";
    float row = static_cast<float>(field.row), column = static_cast<float>(field.column);
    float max_length = static_cast<float>(field.max_length);
    try {
      screens::EnterLine(m.con, text, row, column, max_length);
    } catch (const console::FatalError& error) {
      std::fprintf(stderr, "refused: %s\n", error.what());
      fuzz::Expect(false, "EnterLine made the console refuse a request");
    }
    fuzz::ExpectSaneScreen(m.con.Text());
    fuzz::Expect(m.con.Text().Cursor().visible, "EnterLine left the cursor hidden");
    // The right arrow counts the column on by one even where its blank wrapped, so only the
    // row and the lower end are bounded.
    fuzz::Expect(row >= 1 && row <= 25 && column >= 1, "row or column off the screen");
    const bool function_key = !text.empty() && text[0] == '\0';
    if (function_key) {
      fuzz::Expect(
          text.size() == 2 && text[1] >= console::scan::kF1 && text[1] <= console::scan::kF1 + 3,
          "a two-byte result that is not F1 to F4");
      fuzz::Expect(max_length == static_cast<float>(field.max_length),
                   "maxLength changed by a function key");
      continue;
    }
    if (text == "\x1b") {
      fuzz::Expect(max_length == 1, "Esc without maxLength 1");
      continue;
    }
    // Enter: what was typed, trimmed, no longer than the field.
    fuzz::Expect(text.find('\x1b') == std::string::npos, "Esc inside an entry");
    fuzz::Expect(text.size() <= static_cast<std::size_t>(field.max_length), "entry too long");
    fuzz::Expect(max_length == static_cast<float>(text.size()), "maxLength is not the length");
    fuzz::Expect(text.empty() || (text.front() != ' ' && text.back() != ' '), "entry not trimmed");
    if (!m.host.KeysLeft()) break;
  }
  return 0;
}
