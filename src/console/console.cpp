// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <algorithm>

#include "console/fatal_error.h"
#include "console/graphics_text.h"
#include "console/screen_file.h"

namespace console {
namespace {

constexpr Nanos kPresentInterval = std::chrono::milliseconds(16);
// With nothing due, an idle wait still ends now and then; keys and signals end it earlier.
constexpr Nanos kLongestIdle = std::chrono::seconds(3600);
constexpr std::size_t kLongestCommand = 124;

// A file that cannot be written, read or deleted, or read back as no screen file, is the
// machine's failure, not the game's: it reaches the caller as PlatformError naming the
// operation.
template <typename Action>
void AsPlatformError(std::string_view operation, Action action) {
  try {
    action();
  } catch (const PlatformError& error) {
    throw PlatformError(std::string(operation) + ": " + error.what());
  } catch (const FatalError& error) {
    throw PlatformError(error.what());  // the screen file's refusal names the operation
  }
}

}  // namespace

Console::Console(Host& host) : host_(host), speaker_(host.Time()) {
  host_.ConnectKeyboard(keyboard_);
}

long long Console::NowTick() const { return SystemTicks(host_.Time().Now()); }

void Console::Check() {
  last_poll_empty_ = false;  // the game did something else than poll: it is not spinning
  host_.TakeInput();         // keys into the buffer or to their key events
  events_.RunPending(NowTick());
  if (generation_ != presented_generation_ &&
      host_.Time().Now() - first_unpresented_ >= kPresentInterval) {
    Present();
  }
}

void Console::Present() {
  if (generation_ == presented_generation_) return;
  if (mode_ == kGraphicsMode) {
    host_.Present(graphics_, graphics_damage_);
    graphics_damage_ = PixelDamage();
  } else {
    host_.Present(text_, text_damage_);
    text_damage_ = ScreenDamage();
  }
  presented_generation_ = generation_;
}

void Console::Idle() {
  Present();
  Nanos deadline = host_.Time().Now() + kLongestIdle;
  if (const auto due = events_.NextDueTick()) deadline = std::min(deadline, SystemTickTime(*due));
  host_.Time().WaitUntil(deadline, TimeSource::WaitFor::kKey);
}

void Console::Beeps(int count) {
  for (int i = 0; i < count; ++i) speaker_.Beep();
}

int Console::Write(const std::function<int(TextScreen&)>& operation) {
  text_damage_.Add(text_.TakeDamage());  // the operation's own damage from here on
  const int result = operation(text_);
  if (mode_ == kGraphicsMode) ShowTextInGraphics(text_, text_.Damage(), graphics_);
  Changed();
  return result;
}

void Console::RequireGraphics(std::string_view operation) const {
  if (mode_ != kGraphicsMode) Refuse(operation, "needs the graphics mode 9; the text mode is set");
}

// --- screen -------------------------------------------------------------------------------

void Console::SetScreenMode(int mode, std::optional<int> color_switch, std::optional<int> page) {
  Check();
  if (mode != kTextMode && mode != kGraphicsMode)
    Refuse("SetScreenMode", "mode " + std::to_string(mode) + " is not 0 or 9");
  if (color_switch && *color_switch != 0 && *color_switch != 1) {
    Refuse("SetScreenMode", "color switch " + std::to_string(*color_switch) + " is not 0 or 1");
  }
  if (page && *page != 0) Refuse("SetScreenMode", "page " + std::to_string(*page) + " is not 0");
  if (mode == mode_) return;
  mode_ = mode;
  text_.Reset();
  graphics_.Reset();
  Changed();
}

void Console::SetColor(int fg, std::optional<int> bg) {
  Check();
  if (mode_ == kGraphicsMode && fg > color::kWhite) {
    Refuse("SetColor", "foreground " + std::to_string(fg) + " is outside 0 to 15 in mode 9");
  }
  if (bg) {
    text_.SetColor(fg, *bg);
  } else {
    text_.SetColor(fg);
  }
}

void Console::MoveCursor(std::optional<int> row, std::optional<int> col, std::optional<int> visible,
                         std::optional<int> start, std::optional<int> stop) {
  Check();
  if (stop && !start) Refuse("MoveCursor", "a stop line needs a start line");
  if (visible && *visible != 0 && *visible != 1) {
    Refuse("MoveCursor", "visibility " + std::to_string(*visible) + " is not 0 or 1");
  }
  const CursorShape before = text_.Cursor();
  CursorShape shape = before;
  if (visible) shape.visible = *visible == 1;
  if (start) {
    shape.start = *start;
    shape.stop = stop.value_or(*start);
  }
  // The shape is checked before the cursor moves, and a refused move puts the shape back:
  // a refused request changes nothing.
  text_.SetCursorShape(shape);
  if (row || col) {
    try {
      text_.MoveTo(row.value_or(text_.RawRow()), col.value_or(text_.RawCol()));
    } catch (const FatalError&) {
      text_.SetCursorShape(before);
      throw;
    }
  }
  Changed();
}

void Console::MoveCursor(std::optional<int> row, std::optional<int> col, const CursorShape& shape) {
  MoveCursor(row, col, shape.visible ? 1 : 0, shape.start, shape.stop);
}

void Console::PutText(std::string_view text) {
  Check();
  Beeps(Write([&](TextScreen& screen) { return screen.Put(text, Ending::kNone); }));
}

void Console::PutLine(std::string_view text) {
  Check();
  Beeps(Write([&](TextScreen& screen) { return screen.Put(text, Ending::kLine); }));
}

void Console::PutZoned(std::string_view text) {
  Check();
  Beeps(Write([&](TextScreen& screen) { return screen.Put(text, Ending::kZone); }));
}

void Console::PutNumber(float x, Ending ending) {
  Check();
  Write([&](TextScreen& screen) { return screen.PutNumber(x, ending); });
}

void Console::ClearScreen() {
  Check();
  Write([](TextScreen& screen) {
    screen.Clear();
    return 0;
  });
}

void Console::SetScrollRows(int top, int bottom) {
  Check();
  text_.SetScrollRows(top, bottom);
  Changed();
}

int Console::CursorRow() {
  Check();
  return text_.CursorRow();
}

int Console::CursorCol() {
  Check();
  return text_.CursorCol();
}

// --- graphics -----------------------------------------------------------------------------

void Console::SetViewport(double x1, double y1, double x2, double y2, std::optional<int> fill,
                          std::optional<int> border) {
  Check();
  RequireGraphics("SetViewport");
  graphics_.SetViewport(x1, y1, x2, y2, fill, border);
  Changed();
}

void Console::DrawBox(double x1, double y1, double x2, double y2, std::optional<int> color,
                      std::optional<int> style, bool filled) {
  Check();
  RequireGraphics("DrawBox");
  graphics_.DrawBox(x1, y1, x2, y2, color.value_or(text_.Foreground()), style, filled);
  Changed();
}

int Console::PixelColor(double x, double y) {
  Check();
  RequireGraphics("PixelColor");
  return graphics_.PixelColor(x, y);
}

// --- keyboard and events ------------------------------------------------------------------

KeyText Console::PollKey() {
  const bool spinning = last_poll_empty_;
  Check();
  if (keyboard_.Empty() && spinning && !events_.AnyRunnable()) {
    Idle();
    Check();
  }
  KeyText key = keyboard_.Pop();
  last_poll_empty_ = key.empty();
  return key;
}

void Console::ArmTimerEvent(int seconds, Handler handler) {
  Check();
  events_.ArmTimer(seconds, std::move(handler), NowTick());
}

void Console::TimerEvents(Switch s) {
  Check();
  events_.SetTimerSwitch(s, NowTick());
}

void Console::ArmKeyEvent(int key, Handler handler) {
  Check();
  if (key < 1 || key > EventLayer::kKeyEvents) {
    Refuse("ArmKeyEvent", "key " + std::to_string(key) + " is outside 1 to 10 (F1 to F10)");
  }
  events_.ArmKey(key, std::move(handler));
}

void Console::KeyEvents(int key, Switch s) {
  Check();
  events_.SetKeySwitch(key, s);
}

// --- clock and chance ---------------------------------------------------------------------

std::string Console::ClockText() {
  Check();
  return clock_.Text(host_.Time().HostTimeOfDay());
}

void Console::SetClock(std::string_view text) {
  Check();
  if (!clock_.Set(text, host_.Time().HostTimeOfDay())) {
    Refuse("SetClock", "\"" + std::string(text) + "\" is not a time of day hh:mm:ss");
  }
}

double Console::ClockSeconds() {
  Check();
  return clock_.Seconds(host_.Time().HostTimeOfDay());
}

int Console::TickByte() {
  Check();
  return clock_.TickByte(host_.Time().HostTimeOfDay());
}

void Console::SeedRandom(double seed) {
  Check();
  random_.Seed(seed);
}

float Console::NextRandom() {
  Check();
  return random_.Next();
}

// --- files and the system -----------------------------------------------------------------

void Console::SaveTextScreen(const std::string& file) {
  Check();
  const std::vector<std::uint8_t> bytes = EncodeScreenFile(text_.Image());
  AsPlatformError("SaveTextScreen", [&] { host_.Files().Write(file, bytes); });
}

void Console::LoadTextScreen(const std::string& file) {
  Check();
  // A screen file is never longer than its header and the image; nothing beyond is read.
  AsPlatformError("LoadTextScreen", [&] {
    DecodeScreenFile(host_.Files().Read(file, kScreenFileHeader + kImageBytes), file,
                     text_.MutableImage());
  });
  Changed();
}

std::array<std::uint8_t, kImageBytes> Console::SaveTextImage() {
  Check();
  return text_.Image();
}

void Console::LoadTextImage(const std::array<std::uint8_t, kImageBytes>& image) {
  Check();
  text_.MutableImage() = image;
  Changed();
}

void Console::DeleteFile(const std::string& file) {
  Check();
  AsPlatformError("DeleteFile", [&] { host_.Files().Delete(file); });
}

void Console::RunCommand(std::string_view command) {
  Check();
  if (command.size() > kLongestCommand) {
    Refuse("RunCommand",
           "command of " + std::to_string(command.size()) + " characters is longer than 124");
  }
  std::vector<std::string> argv;
  if (const auto comspec = host_.Environment("COMSPEC"); comspec && !comspec->empty()) {
    argv = {*comspec, "/C", std::string(command)};
  } else {
    argv = {"/bin/sh", "-c", std::string(command)};
  }
  Present();
  speaker_.DropQueued();
  events_.Pause(NowTick());
  const bool started = host_.RunProgram(argv);
  events_.Unpause(NowTick());
  // The program drew over the screen; show the console's screen again, all of it.
  text_damage_.MarkEverything();
  graphics_damage_.Add(PixelDamage::Everything());
  Changed();
  if (!started) throw PlatformError("RunCommand: cannot start the command interpreter " + argv[0]);
}

int Console::FirstRunMarker() {
  Check();
  return host_.Files().ReadRunMarker().value_or(0);
}

void Console::SetFirstRunMarker(int value) {
  Check();
  host_.Files().WriteRunMarker(value);  // where it cannot be stored the intro simply shows again
}

// --- sound --------------------------------------------------------------------------------

// The sound operations may wait for the music queue; events that fell due meanwhile run as
// the operation returns, before the game's next step (a key handler's choice is seen by the
// test that follows the tune).
void Console::PlayMusic(std::string_view music) {
  Check();
  Present();
  speaker_.PlayMusic(music);
  Check();
}

void Console::Tone(double frequency, double duration_ticks) {
  Check();
  Present();
  speaker_.Tone(frequency, duration_ticks);
  Check();
}

void Console::Shutdown() {
  Present();
  speaker_.DropQueued();
}

}  // namespace console
