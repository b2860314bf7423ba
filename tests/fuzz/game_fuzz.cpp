// SPDX-License-Identifier: MIT
// The whole game on the headless host, fed keys at random and pauses of any length in virtual
// time, the intro shown or not, at any time of day: it never stops with an error, never
// hangs, and never ends unless the player asked it to: F2 at the intro, or a yes to
// "Are you sure ?" after Esc on the board or after F2 on the win screen.
//
// Input: byte 0 says whether the intro was shown already (bit 0) and the time of day the
// game starts at (bits 1-7, in steps of 675 s). Then steps, each starting with a byte:
//   0x00-0xBF  a key of kKeys, then a byte: the gap before the next step, in 20 ms;
//   0xC0-0xEF  a pause, then two bytes (big-endian): its length in 10 ms;
//   0xF0-0xF7  the secret typed with Enter, as a player who knows it does;
//   0xF8-0xFF  any key: the next byte as a one-byte key (0xF8-0xFB) or a scan code.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "console/key_text.h"
#include "flow/game.h"
#include "fuzz_support.h"
#include "hosts/headless/headless_session.h"
#include "rules/game_state.h"

namespace {

using console::CharKey;
using console::FunctionKey;
using console::KeyText;
using console::Nanos;
using console::ScanKey;
namespace scan = console::scan;
using std::chrono::milliseconds;

constexpr int kIntroShown = 67;

const std::array<KeyText, 36> kKeys = {
    CharKey('0'),           CharKey('1'),           CharKey('2'),         CharKey('3'),
    CharKey('4'),           CharKey('5'),           CharKey('6'),         CharKey('7'),
    CharKey('8'),           CharKey('9'),           CharKey('\r'),        CharKey('\b'),
    CharKey('\x1b'),        CharKey('y'),           CharKey('Y'),         CharKey('n'),
    CharKey('N'),           CharKey(' '),           CharKey('\t'),        CharKey('a'),
    FunctionKey(1),         FunctionKey(2),         FunctionKey(3),       FunctionKey(4),
    FunctionKey(5),         FunctionKey(10),        ScanKey(scan::kLeft), ScanKey(scan::kRight),
    ScanKey(scan::kUp),     ScanKey(scan::kDown),   ScanKey(scan::kHome), ScanKey(scan::kEnd),
    ScanKey(scan::kDelete), ScanKey(scan::kInsert), ScanKey(scan::kF11),  CharKey('Z'),
};

// The game ended: the player must have asked for it.
void ExpectAskedToEnd(hosts::headless::HeadlessSession& s, const rules::GameState& game,
                      bool intro) {
  if (s.Error()) {
    try {
      s.RethrowError();
    } catch (const std::exception& error) {
      std::fprintf(stderr, "the game stopped with: %s\n", error.what());
    } catch (...) {
      std::fprintf(stderr, "the game stopped with something that is no exception\n");
    }
    fuzz::Expect(false, "the game stopped with an error");
  }
  const bool quit_on_board = game.quitAnswer != 0;
  const bool quit_at_intro = intro && game.introResult == 0 && s.Text(3, 4, 12) != " Your Name: ";
  const bool quit_after_win = s.Text(6, 26, 7) == "Bravooo";
  fuzz::Expect(quit_on_board || quit_at_intro || quit_after_win,
               "the game ended without being asked to");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool intro = (data[0] & 1) == 0;
  const double time_of_day = (data[0] >> 1) * 675.0;
  rules::GameState game;
  hosts::headless::HeadlessSession s(time_of_day,
                                     [&](console::Console& con) { flow::RunGame(con, game); });
  if (!intro) s.Host().SetMarker(kIntroShown);
  s.RunFor(milliseconds(100));

  for (std::size_t i = 1; i < size && !s.Ended();) {
    const std::uint8_t step = data[i++];
    const auto next = [&](std::uint8_t otherwise) { return i < size ? data[i++] : otherwise; };
    Nanos gap = milliseconds(100);
    if (step < 0xC0) {
      s.Press(kKeys[step % kKeys.size()]);
      gap = milliseconds(20 * next(5));
    } else if (step < 0xF0) {
      const int high = next(0);
      gap = milliseconds(10 * (high * 256 + next(0)));
    } else if (step < 0xF8) {
      for (const char digit : game.secretText) s.Press(CharKey(static_cast<unsigned char>(digit)));
      s.Press(CharKey('\r'));
    } else {
      const std::uint8_t code = next(1);
      if (code != 0) s.Press(step < 0xFC ? CharKey(code) : ScanKey(code));
    }
    s.RunFor(gap);
    if (s.Ended()) ExpectAskedToEnd(s, game, intro);
  }
  if (s.Ended()) ExpectAskedToEnd(s, game, intro);
  return 0;  // the session asks the game to end as it goes
}
