// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/keyboard_input.h"
#include "hosts/posix/posix_host.h"
#include "hosts/terminal/cell_picture.h"
#include "hosts/terminal/glyph_encoder.h"
#include "hosts/terminal/input_decoder.h"
#include "hosts/terminal/pixel_view.h"
#include "hosts/terminal/symbol_view.h"
#include "hosts/terminal/terminal_capabilities.h"
#include "hosts/terminal/terminal_guard.h"
#include "hosts/terminal/terminal_options.h"
#include "hosts/terminal/terminal_writer.h"
#include "hosts/terminal/text_view.h"

namespace hosts::terminal {

// The game on a text terminal: the 80 x 25 screen drawn cell for cell in the PC's glyphs and
// colors, the graphics screen as real text and libchafa's symbols as large as the terminal
// allows, keys
// decoded from the terminal's bytes into the PC's key texts, and sleeping in poll(2) while
// the game waits; every byte written goes through one TerminalWriter. The system half is
// PosixHost's. Ctrl+C, SIGTERM and SIGHUP end the game through its normal end path
// (EndRequest); Ctrl+Z suspends it with the terminal restored; a resize redraws.
class TerminalHost final : public hosts::posix::PosixHost {
 public:
  // Takes over the terminal. Throws FatalError with a one-line reason when standard input or
  // output is not a terminal or the terminal cannot be driven.
  explicit TerminalHost(const TerminalOptions& options = {});
  // Restore(), also while an exception unwinds.
  ~TerminalHost() override;
  TerminalHost(const TerminalHost&) = delete;
  TerminalHost& operator=(const TerminalHost&) = delete;

  // Gives the terminal back as it was found, then prints the last text screen on the
  // terminal's own screen (so it stays in view above the shell prompt) unless
  // SkipFinalScreen() was called, then any problem the host met that the player should know
  // of. Safe to call more than once; the host does nothing after it.
  void Restore();
  // The last screen is not printed on Restore (the fatal-error path prints its message).
  void SkipFinalScreen() { print_final_screen_ = false; }
  // The text that will be printed after the end (lines ended by a line end): the last screen
  // printed on Restore leaves room for it below, so that its title row stays in view.
  void WillPrintAfter(const std::string& text) { printed_after_ += text; }

  // --- Host -------------------------------------------------------------------------------
  // Draws what changed since the last present; keeps blinking cells blinking.
  void Present(const console::TextScreen& screen, const console::ScreenDamage& damage) override;
  // Draws the changed part of the picture scaled to the terminal; a change from the text
  // screen or back draws everything.
  void Present(const console::GraphicsScreen& screen, const console::PixelDamage& damage) override;
  void ConnectKeyboard(console::KeyboardInput& keyboard) override { keyboard_ = &keyboard; }
  // Reads the keys that have arrived, without waiting, into the keyboard until it is full:
  // the rest waits decoded in the host (a few dozen keys at most) or unread in the terminal
  // until there is room. Keys typed while the terminal is too small and shows its notice
  // instead of the screen are dropped: the player cannot see what they would do. Throws
  // EndRequest on Ctrl+C,
  // SIGTERM, SIGHUP or a terminal that went away; only once, so the end path itself runs
  // undisturbed.
  void TakeInput() override;
  // Hands the terminal over in its normal modes, runs the program, takes the terminal back;
  // the next present redraws the whole screen.
  bool RunProgram(const std::vector<std::string>& argv) override;

  // --- TimeSource -------------------------------------------------------------------------
  // Sleeps in poll(2) until the deadline, or for kKey until a key was pressed into the
  // keyboard; in either wait the keys that arrive are read at once, as TakeInput reads them.
  // Keeps blinking cells blinking and handles resizes and Ctrl+Z meanwhile.
  // Throws EndRequest as TakeInput does, so a long tune is cut short too.
  void WaitUntil(console::Nanos deadline, WaitFor why) override;

 private:
  // Acts on what the signal handlers noted; the end request is kept for EndRequests().
  void HandleSignals();
  // A terminal that went away shows only as a hang-up on standard input when nobody passes
  // SIGHUP on (a shell that ignores it); noted as SIGHUP. Looked at a few times a second.
  void NoticeHangUp();
  void Suspend();
  // Takes the pty's size as the host draws it (see terminal_size.h); pixels whose size stops
  // making sense give way to symbols at once.
  void SyncSize();
  // The graphics screen as symbols from now on.
  void DropPixels();
  void RedrawAll();
  bool TooSmall() const { return rows_ < console::kRows || cols_ < console::kCols; }
  void ShowText(const console::TextScreen& screen, const console::ScreenDamage& damage);
  void ShowGraphics(const console::GraphicsScreen& screen, const console::PixelDamage& damage);
  void ShowNotice();
  // Asks a terminal too small for the screen to grow to 80 x 25 (once, at the start).
  void AskForRoom();
  // Makes wanted_ a blank picture of the terminal's size where the screen is not known (the
  // one "draw everything" of the host: TerminalWriter::Forget) or of another size; true then,
  // and the view draws everything into it.
  bool StartPicture();
  // Reads what arrived into the decoder, as far as there is room, and presses the keys.
  void ReadKeys();
  // Presses the decided keys into the keyboard while it has room.
  void PressKeys();
  // What the terminal's description and the environment say of it.
  TerminalFacts ReadFacts() const;
  // Takes the terminal into the game's modes and asks it what it can do (StartQuestions),
  // waiting a short while for the answers; keys typed meanwhile are kept. Before anything is
  // drawn: the answers choose the colors it returns.
  ColorDepth AskTerminal();
  // Turns on the keyboard modes the answers allow, takes the cell's size from them where the
  // system did not tell it and chooses how the graphics screen is shown.
  void UseAnswers(const TerminalOptions& options);
  // Decodes what arrived, keys into decided_keys_, replies into answers_.
  void Decode();
  void LeaveGraphics();

  TerminalGuard guard_;  // after PosixHost's signal handlers
  InputDecoder decoder_;
  std::deque<console::KeyText> decided_keys_;  // decoded, waiting for room in the keyboard
  unsigned long long keys_pressed_ = 0;  // into the keyboard, ever: a wait for a key ends on it
  bool input_gone_ = false;              // standard input reported its end: read no more
  TerminalFacts facts_;
  TerminalAnswers answers_;  // what the terminal answered at the start
  ColorDepth depth_;
  GlyphEncoder glyphs_;
  TerminalWriter writer_;
  TextView text_;
  SymbolView graphics_;
  GraphicsMode graphics_mode_ = GraphicsMode::kSymbols;
  std::unique_ptr<PixelView> pixels_;  // the graphics screen as pixels, where chosen
  TerminalGeometry geometry_;
  CellPicture wanted_;             // what the terminal is to show
  bool showing_graphics_ = false;  // the graphics screen was presented last
  int rows_ = console::kRows;      // the cells the host draws into, within its bounds
  int cols_ = console::kCols;
  int claimed_rows_ = console::kRows;  // the cells the pty claims
  int claimed_cols_ = console::kCols;
  int found_rows_ = 0, found_cols_ = 0;  // the size the terminal had when it was asked to grow
  int asked_rows_ = 0, asked_cols_ = 0;  // the size it was asked for (0: not asked)
  double cell_aspect_ = 2.0;  // a cell's height over its width, from the pixel size if known
  console::KeyboardInput* keyboard_ = nullptr;
  console::Nanos last_hangup_check_{};
  console::Nanos last_input_{};  // when TakeInput last looked
  bool look_at_input_ = true;    // the next TakeInput looks, however soon
  bool print_final_screen_ = true;
  std::string printed_after_;  // what will follow the last screen (see WillPrintAfter)
  bool restored_ = false;
};

}  // namespace hosts::terminal
