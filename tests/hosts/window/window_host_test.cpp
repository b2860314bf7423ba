// SPDX-License-Identifier: MIT
#include "hosts/window/window_host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "console/events.h"
#include "console/fatal_error.h"
#include "console/keyboard.h"

namespace hosts::window {
namespace {

// The window host under SDL's dummy video driver: a window that exists nowhere, so these
// tests run without a display.
class WindowHostTest : public testing::Test {
 protected:
  void SetUp() override { setenv("SDL_VIDEODRIVER", "dummy", 1); }

  static void PushPress(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  static void PushText(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  static void PushQuit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  static void PushClose() {  // the window's close button
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
  }
  // The window host with the console's keyboard connected.
  std::unique_ptr<WindowHost> Open() {
    auto host = std::make_unique<WindowHost>();
    host->ConnectKeyboard(keyboard_);
    return host;
  }
  // Every key the host takes in now, as they reach the keyboard, which is emptied.
  std::vector<console::KeyText> Keys(WindowHost& host) {
    host.TakeInput();
    std::vector<console::KeyText> keys;
    while (!keyboard_.Empty()) keys.push_back(keyboard_.Pop());
    return keys;
  }

  console::EventLayer events_;
  console::Keyboard keyboard_{events_};
};

TEST_F(WindowHostTest, KeysFromPressesAndTextInTheirOrder) {
  const auto host = Open();
  host->Present(console::TextScreen{}, console::ScreenDamage::Everything());
  PushPress(SDL_SCANCODE_F1, SDLK_F1);
  PushPress(SDL_SCANCODE_7, SDLK_7);
  PushText("7");
  PushPress(SDL_SCANCODE_RETURN, SDLK_RETURN);
  PushPress(SDL_SCANCODE_EQUALS, SDLK_PLUS, KMOD_LCTRL);  // zooms, types nothing
  PushText("+");
  EXPECT_EQ(Keys(*host),
            (std::vector<console::KeyText>{console::FunctionKey(1), console::CharKey('7'),
                                           console::CharKey(13)}));
}

// SDL's one queue of events cannot leave keys unread: a key typed while the keyboard is full
// is lost, the keys after it arrive once there is room.
TEST_F(WindowHostTest, AKeyTypedWhileTheKeyboardIsFullIsLost) {
  const auto host = Open();
  for (std::size_t i = 0; i < console::Keyboard::kMostWaiting; ++i) PushText("1");
  PushText("2");
  host->TakeInput();
  EXPECT_TRUE(keyboard_.Full());
  PushText("3");
  const std::vector<console::KeyText> keys = Keys(*host);
  ASSERT_EQ(keys.size(), console::Keyboard::kMostWaiting);
  EXPECT_EQ(keys.back(), console::CharKey('1'));
  EXPECT_EQ(Keys(*host), std::vector<console::KeyText>{});
  PushText("4");
  EXPECT_EQ(Keys(*host), std::vector<console::KeyText>{console::CharKey('4')});
}

// The window reads on while the keyboard is full: F1 typed after a paste of 10,000 keys still
// reaches its key event, as the PC's keyboard interrupt took it whatever its buffer held.
TEST_F(WindowHostTest, AFunctionKeyWhoseEventIsOnReachesItAfterAFlood) {
  const auto host = Open();
  events_.ArmKey(1, [] {});
  events_.SetKeySwitch(1, console::Switch::kOn);
  for (int i = 0; i < 10'000; ++i) PushText("x");
  PushPress(SDL_SCANCODE_F1, SDLK_F1);
  host->TakeInput();
  EXPECT_TRUE(keyboard_.Full());
  EXPECT_TRUE(events_.AnyRunnable());  // its handler runs at the next event check
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheGameOnce) {
  const auto host = Open();
  PushClose();
  try {
    Keys(*host);
    FAIL() << "no end request";
  } catch (const console::EndRequest& end) {
    EXPECT_EQ(end.Signal(), 0);
  }
  PushQuit();
  EXPECT_NO_THROW(Keys(*host));  // the end path runs undisturbed
}

TEST_F(WindowHostTest, CtrlCEndsTheGameAsOnTheTerminal) {
  const auto host = Open();
  PushPress(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
  try {
    Keys(*host);
    FAIL() << "no end request";
  } catch (const console::EndRequest& end) {
    EXPECT_EQ(end.Signal(), SIGINT);
  }
}

TEST_F(WindowHostTest, ASignalEndsAWait) {
  WindowHost host;
  const console::Nanos deadline = host.Now() + std::chrono::seconds(5);
  std::raise(SIGTERM);
  try {
    host.WaitUntil(deadline, console::TimeSource::WaitFor::kSound);
    FAIL() << "the wait ran to its deadline";
  } catch (const console::EndRequest& end) {
    EXPECT_EQ(end.Signal(), SIGTERM);
  }
  EXPECT_LT(host.Now(), deadline);
}

TEST_F(WindowHostTest, AKeyEndsAWaitForAKey) {
  const auto host = Open();
  host->Present(console::GraphicsScreen{}, console::PixelDamage::Everything());
  const console::Nanos deadline = host->Now() + std::chrono::seconds(5);
  PushText("y");
  host->WaitUntil(deadline, console::TimeSource::WaitFor::kKey);
  EXPECT_LT(host->Now(), deadline);
  EXPECT_EQ(Keys(*host), std::vector<console::KeyText>{console::CharKey('y')});
}

TEST_F(WindowHostTest, NoDisplayIsAOneLineError) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  try {
    WindowHost host;
    FAIL() << "a window opened";
  } catch (const console::FatalError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("cannot open a window: ", 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace hosts::window
