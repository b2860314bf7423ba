#include "hosts/window/window_host.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "console/fatal_error.h"

namespace console {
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
  // Every key the host hands over now, taking at most `room` of them.
  static std::vector<KeyText> Keys(WindowHost& host, std::size_t room = 100) {
    std::vector<KeyText> keys;
    host.DeliverKeys([&](const KeyText& key) {
      if (keys.size() >= room) return false;
      keys.push_back(key);
      return true;
    });
    return keys;
  }
};

TEST_F(WindowHostTest, KeysFromPressesAndTextInTheirOrder) {
  WindowHost host;
  host.Present(TextScreen{}, ScreenDamage::Everything());
  PushPress(SDL_SCANCODE_F1, SDLK_F1);
  PushPress(SDL_SCANCODE_7, SDLK_7);
  PushText("7");
  PushPress(SDL_SCANCODE_RETURN, SDLK_RETURN);
  PushPress(SDL_SCANCODE_EQUALS, SDLK_PLUS, KMOD_LCTRL);  // zooms, types nothing
  PushText("+");
  EXPECT_EQ(Keys(host), (std::vector<KeyText>{FunctionKey(1), CharKey('7'), CharKey(13)}));
}

TEST_F(WindowHostTest, KeysTheBufferHasNoRoomForWaitForTheNextCall) {
  WindowHost host;
  PushText("1");
  PushText("2");
  PushText("3");
  EXPECT_EQ(Keys(host, 1), std::vector<KeyText>{CharKey('1')});
  EXPECT_EQ(Keys(host), (std::vector<KeyText>{CharKey('2'), CharKey('3')}));
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheGameOnce) {
  WindowHost host;
  PushClose();
  try {
    Keys(host);
    FAIL() << "no end request";
  } catch (const EndRequest& end) {
    EXPECT_EQ(end.Signal(), 0);
  }
  PushQuit();
  EXPECT_NO_THROW(Keys(host));  // the end path runs undisturbed
}

TEST_F(WindowHostTest, CtrlCEndsTheGameAsOnTheTerminal) {
  WindowHost host;
  PushPress(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
  try {
    Keys(host);
    FAIL() << "no end request";
  } catch (const EndRequest& end) {
    EXPECT_EQ(end.Signal(), SIGINT);
  }
}

TEST_F(WindowHostTest, ASignalEndsAWait) {
  WindowHost host;
  const Nanos deadline = host.Now() + std::chrono::seconds(5);
  std::raise(SIGTERM);
  try {
    host.WaitUntil(deadline, TimeSource::WaitFor::kSound);
    FAIL() << "the wait ran to its deadline";
  } catch (const EndRequest& end) {
    EXPECT_EQ(end.Signal(), SIGTERM);
  }
  EXPECT_LT(host.Now(), deadline);
}

TEST_F(WindowHostTest, AKeyEndsAWaitForAKey) {
  WindowHost host;
  host.Present(GraphicsScreen{}, PixelDamage::Everything());
  const Nanos deadline = host.Now() + std::chrono::seconds(5);
  PushText("y");
  host.WaitUntil(deadline, TimeSource::WaitFor::kKey);
  EXPECT_LT(host.Now(), deadline);
  EXPECT_EQ(Keys(host), std::vector<KeyText>{CharKey('y')});
}

TEST_F(WindowHostTest, NoDisplayIsAOneLineError) {
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  try {
    WindowHost host;
    FAIL() << "a window opened";
  } catch (const FatalError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind("cannot open a window: ", 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace console
