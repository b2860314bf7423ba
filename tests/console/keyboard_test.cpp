// SPDX-License-Identifier: MIT
#include "console/keyboard.h"

#include <gtest/gtest.h>

#include "console/events.h"
#include "console/key_text.h"

namespace console {
namespace {

class KeyboardTest : public testing::Test {
 protected:
  EventLayer events_;
  // Built from events_, so it must stay declared after it: members are initialised in declaration
  // order and destroyed in reverse.
  Keyboard keyboard_{events_};
};

TEST_F(KeyboardTest, KeysComeOutInTheOrderPressedAndAnEmptyTextIsNoKey) {
  // The empty text is pressed third, between Up and Enter, so storing it would show up as a wrong
  // third Pop.
  for (const KeyText& key : {CharKey('a'), ScanKey(console::scan::kUp), KeyText{}, CharKey(13)}) {
    keyboard_.Press(key);
  }
  EXPECT_EQ(keyboard_.Pop(), CharKey('a'));
  EXPECT_EQ(keyboard_.Pop(), ScanKey(console::scan::kUp));
  EXPECT_EQ(keyboard_.Pop(), CharKey(13));
  EXPECT_TRUE(keyboard_.Empty());
  // Pop on an empty buffer returns an empty text instead of waiting for a key.
  EXPECT_EQ(keyboard_.Pop(), KeyText{});
}

TEST_F(KeyboardTest, AFunctionKeyWhoseEventIsOnNeverReachesTheBuffer) {
  const struct {
    int event;  // the key event switched
    Switch position;
    KeyText key;  // the key pressed
    bool reaches_buffer;
  } cases[] = {
      {1, Switch::kOn, FunctionKey(1), false},
      {10, Switch::kOn, FunctionKey(10), false},
      {1, Switch::kOff, FunctionKey(1), true},
      {1, Switch::kOn, FunctionKey(2), true},                    // another key's event
      {1, Switch::kOn, ScanKey(console::scan::kShiftF1), true},  // Shift+F1 is no F1
      {1, Switch::kOn, FunctionKey(11), true},                   // F11 has no event
      {1, Switch::kOn, KeyText{'\0', ';', 'x'}, true},           // no key text of F1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "event " << c.event << ", key " << int(c.key.back()));
    // A fresh pair for each case, so no switch position or pending press carries over from the row
    // before.
    EventLayer events;
    Keyboard keyboard(events);
    events.ArmKey(c.event, [] {});
    events.SetKeySwitch(c.event, c.position);
    keyboard.Press(c.key);
    EXPECT_EQ(keyboard.Empty(), !c.reaches_buffer);
    // RunPending is not called here, so an intercepted press stays pending and can be seen.
    EXPECT_EQ(events.AnyRunnable(), !c.reaches_buffer);  // its handler runs next
  }
}

TEST_F(KeyboardTest, AFullBufferLosesOrdinaryKeysButNotItsKeyEvents) {
  events_.ArmKey(1, [] {});
  events_.SetKeySwitch(1, Switch::kOn);
  // The digits cycle from '0', so the oldest waiting key is known when the buffer is full.
  for (std::size_t i = 0; i < Keyboard::kMostWaiting; ++i) {
    ASSERT_FALSE(keyboard_.Full()) << i;
    keyboard_.Press(CharKey('0' + static_cast<int>(i % 10)));
  }
  EXPECT_TRUE(keyboard_.Full());
  keyboard_.Press(CharKey('x'));  // lost
  keyboard_.Press(FunctionKey(1));
  EXPECT_TRUE(events_.AnyRunnable());
  // The oldest key is still in front, so the overflow overwrote nothing; taking it frees one place
  // for 'y'.
  EXPECT_EQ(keyboard_.Pop(), CharKey('0'));
  EXPECT_FALSE(keyboard_.Full());
  keyboard_.Press(CharKey('y'));
  KeyText last;
  std::size_t count = 0;
  while (!keyboard_.Empty()) {
    last = keyboard_.Pop();
    ++count;
  }
  // One key popped and 'y' added make kMostWaiting again; a stored 'x' or F1 would raise the
  // count.
  EXPECT_EQ(count, Keyboard::kMostWaiting);
  EXPECT_EQ(last, CharKey('y'));
}

}  // namespace
}  // namespace console
