// SPDX-License-Identifier: MIT
#include "hosts/terminal/signal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "hosts/terminal/input_decoder.h"

namespace hosts::terminal {
namespace {

// The terminal's own keys in every form a terminal reports them: as the decoder makes them
// into keys, Ctrl+C is the interrupt and Ctrl+Z the suspend, whatever the protocol; other keys
// with the same letters are no signal.
TEST(SignalKeys, CtrlCAndCtrlZInEveryKeyboardProtocol) {
  const struct {
    const char* what;
    const char* bytes;
    SignalKey signal;
  } cases[] = {
      {"kitty: Ctrl+C", "\x1b[99;5u", SignalKey::kInterrupt},
      {"kitty: Ctrl+Z", "\x1b[122;5u", SignalKey::kSuspend},
      {"kitty: Ctrl+C with its press event", "\x1b[99;5:1u", SignalKey::kInterrupt},
      {"kitty: Ctrl+C with Caps Lock on", "\x1b[99;69u", SignalKey::kInterrupt},
      {"kitty: Ctrl+C with Num Lock on", "\x1b[99;133u", SignalKey::kInterrupt},
      {"kitty: Ctrl+C with its shifted key", "\x1b[99:67;5u", SignalKey::kInterrupt},
      {"modifyOtherKeys: Ctrl+C", "\x1b[27;5;99~", SignalKey::kInterrupt},
      {"modifyOtherKeys: Ctrl+Z", "\x1b[27;5;122~", SignalKey::kSuspend},
      {"modifyOtherKeys, xterm's other form: Ctrl+C", "\x1b[99;5u", SignalKey::kInterrupt},
      {"the character itself, where the driver does not take it", "\x03", SignalKey::kInterrupt},
      {"kitty: c alone", "\x1b[99u", SignalKey::kNone},
      {"kitty: Alt+C", "\x1b[99;3u", SignalKey::kNone},
      {"kitty: Ctrl+Alt+C", "\x1b[99;7u", SignalKey::kNone},
      {"modifyOtherKeys: Ctrl+X", "\x1b[27;5;120~", SignalKey::kNone},
      {"a plain c", "c", SignalKey::kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    InputDecoder decoder;
    decoder.Feed(c.bytes, console::Nanos(0));
    std::vector<InputEvent> events;
    decoder.Take(InputDecoder::kStringWait, events);
    ASSERT_EQ(events.size(), 1U);
    const auto* key = std::get_if<console::KeyText>(events.data());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(SignalOfKey(*key, SignalCharacters{}), c.signal);
  }
}

// Where stty gave the signals other characters, those are the signal keys, and no character
// is one where it is switched off.
TEST(SignalKeys, TheTerminalsOwnCharactersDecide) {
  const SignalCharacters moved{24, 0};  // Ctrl+X interrupts, nothing suspends
  EXPECT_EQ(SignalOfKey(console::CharKey(24), moved), SignalKey::kInterrupt);
  EXPECT_EQ(SignalOfKey(console::CharKey(3), moved), SignalKey::kNone);
  EXPECT_EQ(SignalOfKey(console::CharKey(26), moved), SignalKey::kNone);
  EXPECT_EQ(SignalOfKey(console::CharKey(0), SignalCharacters{0, 0}), SignalKey::kNone);
  EXPECT_EQ(SignalOfKey(console::ScanKey(46), SignalCharacters{}), SignalKey::kNone);  // Alt+C
}

}  // namespace
}  // namespace hosts::terminal
