// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/events.h"
#include "console/fatal_error.h"
#include "console/graphics_screen.h"
#include "console/host.h"
#include "console/keyboard.h"
#include "console/loudspeaker.h"
#include "console/random.h"
#include "console/text_screen.h"
#include "console/vocabulary.h"
#include "console/wall_clock.h"

namespace console {

// The machine as the game sees it: the operations the game calls, by their own names. Every
// operation starts with the event check, so a due handler runs between two operations and
// never inside one. Refused requests throw FatalError naming the operation and the value.
class Console {
 public:
  explicit Console(Host& host);
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // --- screen -----------------------------------------------------------------------------
  // kTextMode (0) or kGraphicsMode (9). A change clears the screen, sets scroll rows 1-24, the
  // cursor to 1,1 and the viewport to the whole screen; asking for the mode set does nothing.
  // In mode 9 the writing operations draw each character they write as its 8 x 14 glyph in
  // the foreground color, the rest of the cell 0, on the graphics screen.
  void SetScreenMode(int mode, std::optional<int> color_switch = {}, std::optional<int> page = {});
  void SetColor(int fg, std::optional<int> bg = {});  // fg 0-31 (0-15 in mode 9), bg 0-15
  // Each argument left out keeps its value; a stop without a start is refused.
  void MoveCursor(std::optional<int> row, std::optional<int> col = {},
                  std::optional<int> visible = {}, std::optional<int> start = {},
                  std::optional<int> stop = {});
  // The same with the visibility and the start and stop lines of one shape (vocabulary.h).
  void MoveCursor(std::optional<int> row, std::optional<int> col, const CursorShape& shape);
  void PutText(std::string_view text);
  void PutLine(std::string_view text = {});
  void PutZoned(std::string_view text);
  void PutNumber(float x, Ending ending);
  void ClearScreen();
  void SetScrollRows(int top, int bottom);
  int CursorRow();
  int CursorCol();

  // --- graphics (mode 9 only; refused in text mode) ---------------------------------------
  // Coordinates are reals rounded to the nearest pixel; colors above 15 are drawn as 15.
  // Clips later drawing to the rectangle between two screen corners (either order) and makes
  // later coordinates relative to its top-left corner; paints it with `fill`, and draws a box
  // in `border` one pixel outside it. Corners with equal x or y or off the screen are refused.
  void SetViewport(double x1, double y1, double x2, double y2, std::optional<int> fill = {},
                   std::optional<int> border = {});
  // A box between two viewport-relative corners in `color` (none: the current foreground),
  // filled, or as an outline with the 16-bit `style` mask (none: solid) running on along the
  // top, bottom, left and right edges (see GraphicsScreen::DrawBox).
  void DrawBox(double x1, double y1, double x2, double y2, std::optional<int> color = {},
               std::optional<int> style = {}, bool filled = false);
  // The color 0-15 of the pixel at a viewport-relative point, -1 outside the viewport.
  int PixelColor(double x, double y);

  // --- keyboard and events ----------------------------------------------------------------
  // Never waits; empty when no key waits. An empty poll right after an empty poll, with no
  // other operation between, lets the host sleep until a key arrives or the next event falls
  // due: the game is only spinning there.
  KeyText PollKey();
  void ArmTimerEvent(int seconds, Handler handler);  // 1-86400 seconds
  void TimerEvents(Switch s);
  void ArmKeyEvent(int key, Handler handler);  // 1-10 for F1-F10
  void KeyEvents(int key, Switch s);

  // --- clock and chance -------------------------------------------------------------------
  std::string ClockText();
  void SetClock(std::string_view text);
  double ClockSeconds();
  int TickByte();
  void SeedRandom(double seed);
  float NextRandom();

  // --- files and the system ---------------------------------------------------------------
  // The screen file, kept by the host's FileStore. The file operations throw PlatformError
  // when the file cannot be written, read back (or is no screen file) or deleted.
  void SaveTextScreen(const std::string& file);
  void LoadTextScreen(const std::string& file);
  void DeleteFile(const std::string& file);
  // The text screen's image to keep in memory, as SaveTextScreen writes it to a file after
  // the header: character and color byte of every cell, row 1 first.
  std::array<std::uint8_t, kImageBytes> SaveTextImage();
  // Puts a screen image kept in memory back, as LoadTextScreen does from a file: characters
  // and colors of every cell; cursor, current colors and scroll rows stay as they are.
  void LoadTextImage(const std::array<std::uint8_t, kImageBytes>& image);
  // Runs the command (at most 124 characters) through the interpreter COMSPEC names with
  // "/C", or the system shell with "-c", and waits; sound, timer counting and key events
  // rest meanwhile. Throws PlatformError when the interpreter cannot be started.
  void RunCommand(std::string_view command);
  // The once-per-boot marker byte, or 0 when none is stored.
  int FirstRunMarker();
  void SetFirstRunMarker(int value);

  // --- sound ------------------------------------------------------------------------------
  void PlayMusic(std::string_view music);
  void Tone(double frequency, double duration_ticks);

  // --- for hosts, the end path and tests --------------------------------------------------
  const TextScreen& Text() const { return text_; }
  const GraphicsScreen& Graphics() const { return graphics_; }
  int ScreenMode() const { return mode_; }
  Loudspeaker& Speaker() { return speaker_; }
  // Shows the screen now and hands the loudspeaker and the keyboard back (end of program).
  void Shutdown();
  // Shows the screen of the mode (text, or graphics in mode 9) if it changed since it was
  // last shown.
  void Present();

 private:
  void Check();  // the event check at the start of every operation
  void Idle();   // the wait of an empty poll after an empty poll
  long long NowTick() const;
  // The screen changed. A change is shown at the next idle wait or sound, or by an event check
  // once it has waited kPresentInterval while the game keeps busy: a short run of writes such
  // as a clock tick is shown as one frame, never half done. The damage both screens recorded
  // is kept for the host until then.
  void Changed() {
    if (generation_ == presented_generation_) first_unpresented_ = host_.Time().Now();
    ++generation_;
    text_damage_.Add(text_.TakeDamage());
    graphics_damage_.Add(graphics_.TakeDamage());
  }
  void Beeps(int count);
  // Runs a writing operation on the text screen; in mode 9 also draws what it did.
  int Write(const std::function<int(TextScreen&)>& operation);
  void RequireGraphics(std::string_view operation) const;

  Host& host_;
  TextScreen text_;
  GraphicsScreen graphics_;
  int mode_ = kTextMode;
  EventLayer events_;
  Keyboard keyboard_{events_};  // the host presses its keys into it
  WallClock clock_;
  Random random_;
  Loudspeaker speaker_;
  bool last_poll_empty_ = false;
  // What changed since the host was last shown each screen (at first: everything).
  ScreenDamage text_damage_ = ScreenDamage::Everything();
  PixelDamage graphics_damage_ = PixelDamage::Everything();
  unsigned long generation_ = 1;
  unsigned long presented_generation_ = 0;
  Nanos first_unpresented_{};  // when the oldest change not yet shown was made
};

}  // namespace console
