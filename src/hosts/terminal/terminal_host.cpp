// SPDX-License-Identifier: MIT
#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <cwchar>

#include "console/vocabulary.h"
#include "hosts/pc_display/blink_schedule.h"
#include "hosts/terminal/final_screen.h"
#include "hosts/terminal/input_reader.h"
#include "hosts/terminal/size_notice.h"
#include "hosts/terminal/terminal_size.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace hosts::terminal {
namespace {

// How long the terminal's answers to the host's questions are waited for at the start.
constexpr console::Nanos kAnswerWait = std::chrono::milliseconds(300);

// How often busy code looks at the terminal's input and the signals.
constexpr console::Nanos kInputInterval = std::chrono::milliseconds(1);

// How often a game that keeps busy (a tune loop) looks whether its terminal went away.
constexpr console::Nanos kHangUpCheckInterval = std::chrono::milliseconds(250);

timespec ToTimespec(console::Nanos span) {
  const long long ns = span.count() < 0 ? 0 : span.count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// The keys of the terminal's description, for sequences the decoder's own rules do not know.
std::vector<std::pair<std::string, console::KeyText>> TerminfoKeys() {
  static constexpr std::pair<const char*, int> kNamed[] = {
      {"kcuu1", console::scan::kUp},      {"kcud1", console::scan::kDown},
      {"kcub1", console::scan::kLeft},    {"kcuf1", console::scan::kRight},
      {"khome", console::scan::kHome},    {"kend", console::scan::kEnd},
      {"kpp", console::scan::kPageUp},    {"knp", console::scan::kPageDown},
      {"kich1", console::scan::kInsert},  {"kdch1", console::scan::kDelete},
      {"kcbt", console::scan::kShiftTab},
  };
  std::vector<std::pair<std::string, console::KeyText>> keys;
  const auto add = [&keys](const char* name, const console::KeyText& key) {
    const char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0') {
      keys.emplace_back(value, key);
    }
  };
  for (const auto& [name, code] : kNamed) add(name, console::ScanKey(code));
  for (int n = 1; n <= 12; ++n) add(("kf" + std::to_string(n)).c_str(), console::FunctionKey(n));
  return keys;
}

InputDecoder::Options DecoderOptions(const TerminalGuard& guard) {
  InputDecoder::Options options;
  options.utf8 = guard.Utf8();
  if (!options.utf8) {
    for (int byte = 128; byte < 256; ++byte) {
      const wint_t ch = btowc(byte);
      options.high_bytes[static_cast<std::size_t>(byte - 128)] =
          ch == WEOF ? 0 : static_cast<char32_t>(ch);
    }
  }
  options.linux_keypad = guard.Type().rfind("linux", 0) == 0;
  options.shifted_function_keys_from_25 =
      options.linux_keypad || guard.Type().rfind("rxvt", 0) == 0;
  options.extra_keys = TerminfoKeys();
  return options;
}

}  // namespace

TerminalHost::TerminalHost(const TerminalOptions& options)
    : decoder_(DecoderOptions(guard_)),
      facts_(ReadFacts()),
      depth_(AskTerminal()),
      glyphs_(guard_.Utf8()),
      writer_(STDOUT_FILENO, guard_.Strings(depth_)),
      text_(depth_, glyphs_),
      graphics_(depth_, glyphs_, ChooseSymbols(facts_)) {
  SyncSize();
  UseAnswers(options);
  AskForRoom();
}

void TerminalHost::AskForRoom() {
  if (!TooSmall()) return;
  // Most terminals open at 80 x 24, one row short; those that take xterm's window operation
  // make room themselves, and the resize redraws. The others ignore it and show the notice.
  found_rows_ = rows_;
  found_cols_ = cols_;
  asked_rows_ = std::max(rows_, console::kRows);
  asked_cols_ = std::max(cols_, console::kCols);
  writer_.Send(ResizeRequest(asked_rows_, asked_cols_));
  writer_.Flush();
}

TerminalFacts TerminalHost::ReadFacts() const {
  TerminalFacts facts =
      TerminalFacts::FromEnvironment([this](const std::string& name) { return Environment(name); });
  facts.terminfo_colors = guard_.TerminfoColors();
  facts.terminfo_rgb = guard_.TerminfoRgb();
  facts.utf8 = guard_.Utf8();
  return facts;
}

ColorDepth TerminalHost::AskTerminal() {
  // The game's modes are the same strings at every depth; the colors are chosen from the
  // answers.
  TerminalWriter asking(STDOUT_FILENO, guard_.Strings(ColorDepth::kNone));
  guard_.Enter(asking);
  asking.Send(StartQuestions(facts_));
  asking.Flush();
  const console::Nanos deadline = Now() + kAnswerWait;
  while (!answers_.attributes) {
    const console::Nanos now = Now();
    if (now >= deadline) break;
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    const timespec timeout = ToTimespec(deadline - now);
    if (ppoll(&input, 1, &timeout, nullptr) <= 0 || (input.revents & POLLIN) == 0) break;
    if (ReadArrived(STDIN_FILENO, decoder_, Now()) != ReadResult::kRead) break;
    Decode();
  }
  return ChooseDepth(facts_, answers_);
}

void TerminalHost::UseAnswers(const TerminalOptions& options) {
  for (const auto& [on, off] : ChooseKeyboardModes(facts_, answers_)) {
    guard_.AddModes(writer_, on, off);
  }
  if (geometry_.cell_width <= 0 || geometry_.cell_height <= 0) {
    CellPixels cell = CellOfClaim(answers_.cell_width, answers_.cell_height);
    if (!cell.Known()) {
      cell = CellOfArea(answers_.area_width, answers_.area_height, claimed_cols_, claimed_rows_);
    }
    geometry_.cell_width = cell.width;
    geometry_.cell_height = cell.height;
    if (cell.Known()) cell_aspect_ = static_cast<double>(cell.height) / cell.width;
  }
  const bool cell_size_known =
      PixelsFit(rows_, cols_, CellPixels{geometry_.cell_width, geometry_.cell_height});
  graphics_mode_ = ChooseGraphicsMode(options.graphics, facts_, answers_, depth_, cell_size_known);
  if (graphics_mode_ != GraphicsMode::kSymbols) {
    pixels_ = std::make_unique<PixelView>(graphics_mode_, depth_, glyphs_);
    pixels_->LimitSixels(SixelLimit(answers_.sixel_width), SixelLimit(answers_.sixel_height));
  }
}

void TerminalHost::Decode() {
  std::vector<InputEvent> events;
  decoder_.Take(Now(), events);
  for (auto& event : events) {
    if (auto* key = std::get_if<console::KeyText>(&event)) {
      // The kitty keyboard protocol sends Ctrl+C and Ctrl+Z as keys, where the terminal
      // would otherwise have raised their signals: they end and suspend the game all the same.
      if (answers_.kitty_keyboard && *key == console::CharKey(3)) {
        if (!EndRequests().Thrown()) EndRequests().Request(SIGINT);
      } else if (answers_.kitty_keyboard && *key == console::CharKey(26)) {
        std::raise(SIGTSTP);
      } else {
        decided_keys_.push_back(std::move(*key));
      }
    } else {
      answers_.Take(std::get<TerminalReply>(event));
    }
  }
}

TerminalHost::~TerminalHost() {
  try {
    Restore();
  } catch (...) {
    // Nothing may escape while an exception unwinds; the terminal is already back.
  }
}

void TerminalHost::Restore() {
  if (restored_) return;
  restored_ = true;
  if (showing_graphics_ && pixels_) writer_.Send(pixels_->Leave());
  guard_.Leave(writer_);
  int rows = rows_;
  if (asked_rows_ > 0 && rows_ == asked_rows_ && cols_ == asked_cols_) {
    // The terminal made room when asked: it gets its own size back.
    writer_.Send(ResizeRequest(found_rows_, found_cols_));
    rows = found_rows_;
  }
  // The last screen stays in view above the notes and the prompt, its title row too (see
  // FinalScreenText);
  // a screen of nothing but black (the title screen was left) is not printed.
  if (print_final_screen_ && !showing_graphics_ && text_.Last() && !ShowsNothing(*text_.Last()) &&
      guard_.HasAlternateScreen() && cols_ >= console::kCols) {
    std::string after = printed_after_;
    for (const auto& note : NotesToTell()) after += "tarvo: " + note + "\n";
    writer_.Send(FinalScreenText(*text_.Last(), depth_, rows - 1 - RowsTaken(after, cols_)));
  }
  writer_.Flush();
  TellNotes();
}

void TerminalHost::Present(const console::TextScreen& screen, const console::ScreenDamage& damage) {
  if (restored_) return;
  HandleSignals();
  if (showing_graphics_) LeaveGraphics();
  ShowText(screen, damage);
}

void TerminalHost::Present(const console::GraphicsScreen& screen,
                           const console::PixelDamage& damage) {
  if (restored_) return;
  HandleSignals();
  if (!showing_graphics_) {
    showing_graphics_ = true;
    writer_.Forget();  // the other screen is drawn over whole
  }
  ShowGraphics(screen, damage);
}

void TerminalHost::LeaveGraphics() {
  showing_graphics_ = false;
  if (pixels_) writer_.Send(pixels_->Leave());
  writer_.Forget();  // the cells are cleared before the text screen is drawn whole
}

void TerminalHost::ShowText(const console::TextScreen& screen,
                            const console::ScreenDamage& damage) {
  if (TooSmall()) {
    text_.Remember(screen);
    ShowNotice();
    return;
  }
  const bool fresh = StartPicture();
  text_.Draw(screen, damage, hosts::pc_display::BlinkOn(Now()), fresh, wanted_);
  writer_.Show(wanted_);
  writer_.Flush();
}

void TerminalHost::ShowGraphics(const console::GraphicsScreen& screen,
                                const console::PixelDamage& damage) {
  if (TooSmall()) {
    if (pixels_) {
      pixels_->Remember(screen);
      writer_.Send(pixels_->Leave());
      writer_.Forget();
    } else {
      graphics_.Remember(screen);
    }
    ShowNotice();
    return;
  }
  if (pixels_) {
    geometry_.rows = rows_;
    geometry_.cols = cols_;
    // A fresh picture shows its black cells first, which makes the screen known.
    pixels_->Draw(screen, damage, !writer_.State().screen_known, geometry_, Now(), writer_);
    return;
  }
  const bool fresh = StartPicture();
  graphics_.Draw(screen, damage, fresh, cell_aspect_, wanted_);
  writer_.Show(wanted_);
  writer_.Flush();
}

bool TerminalHost::StartPicture() {
  if (writer_.State().screen_known && wanted_.Rows() == rows_ && wanted_.Cols() == cols_) {
    return false;
  }
  wanted_ = CellPicture(rows_, cols_);
  return true;
}

void TerminalHost::ShowNotice() {
  // The terminal grows out of it only with a resize, which redraws everything.
  writer_.Show(SizeNoticePicture(rows_, cols_));
  writer_.Flush();
}

void TerminalHost::TakeInput() {
  if (restored_) return;
  // Busy code (drawing the intro's title) checks for events thousands of times a second; the
  // terminal and the signals are looked at once a millisecond, or at once after a wait.
  const console::Nanos now = Now();
  if (!look_at_input_ && now - last_input_ < kInputInterval) return;
  look_at_input_ = false;
  last_input_ = now;
  HandleSignals();
  NoticeHangUp();
  EndRequests().ThrowIfPending();
  ReadKeys();
}

void TerminalHost::NoticeHangUp() {
  const console::Nanos now = Now();
  if (now - last_hangup_check_ < kHangUpCheckInterval) return;
  last_hangup_check_ = now;
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    EndRequests().Request(SIGHUP);
  }
}

void TerminalHost::ReadKeys() {
  // Everything that has arrived is read, as far as the host has room, so that each byte is
  // stamped with the time it came and an Esc stays apart from a key typed after it.
  for (;;) {
    Decode();
    PressKeys();
    if (input_gone_ || !RoomForInput(decided_keys_.size(), decoder_)) return;
    const ReadResult result = ReadArrived(STDIN_FILENO, decoder_, Now());
    if (result == ReadResult::kGone) {
      input_gone_ = true;
      if (!EndRequests().Thrown()) EndRequests().Request(SIGHUP);  // the terminal went away
      return;
    }
    if (result == ReadResult::kNothing) return;
  }
}

void TerminalHost::PressKeys() {
  if (keyboard_ == nullptr) return;
  // Keys beyond what the keyboard takes wait here until there is room.
  // Keys typed while the size notice is up are dropped: the player cannot see what they
  // would do.
  while (!decided_keys_.empty() && !keyboard_->Full()) {
    if (!TooSmall()) {
      keyboard_->Press(decided_keys_.front());
      ++keys_pressed_;
    }
    decided_keys_.pop_front();
  }
}

bool TerminalHost::RunProgram(const std::vector<std::string>& argv) {
  if (restored_) return false;
  guard_.Leave(writer_);
  // The terminal going away while the viewer runs ends the viewer and then the game.
  const hosts::posix::ProgramEnd end = RunAndWaitFor(argv, true, STDIN_FILENO);
  if (end.terminal_gone) EndRequests().Request(SIGHUP);
  guard_.Enter(writer_);  // the screen is no longer known: the next present draws it whole
  SyncSize();
  return NoteHowItEnded(argv, end);
}

void TerminalHost::WaitUntil(console::Nanos deadline, WaitFor why) {
  look_at_input_ = true;  // whatever ends the wait is looked at at once
  if (restored_) {        // nothing to watch any more: just let the time pass
    const console::Nanos left = deadline - Now();
    if (left > console::Nanos::zero()) {
      const timespec span = ToTimespec(left);
      nanosleep(&span, nullptr);
    }
    return;
  }
  // The terminal is read during every wait, a tune's too, so that each byte carries its
  // real arrival time; a wait for a key ends once a key was pressed into the keyboard.
  const bool for_key = why == WaitFor::kKey;
  const unsigned long long pressed_before = keys_pressed_;
  for (;;) {
    HandleSignals();
    EndRequests().ThrowIfPending();
    ReadKeys();
    EndRequests().ThrowIfPending();
    if (for_key && keys_pressed_ != pressed_before) return;
    const console::Nanos now = Now();
    if (now >= deadline) return;
    const bool blinking = !showing_graphics_ && !TooSmall() && text_.AnyBlinking();
    console::Nanos wake =
        blinking ? std::min(deadline, hosts::pc_display::NextBlinkToggle(now)) : deadline;
    // A change of the picture waits for its turn.
    const std::optional<console::Nanos> picture_due =
        showing_graphics_ && pixels_ ? pixels_->Due() : std::nullopt;
    if (picture_due) {
      if (*picture_due <= now) {
        pixels_->SendDue(now, writer_);
        continue;
      }
      wake = std::min(wake, *picture_due);
    }
    // An Esc alone is decided once it has waited for the rest of a sequence.
    if (const std::optional<console::Nanos> undecided = decoder_.Deadline()) {
      wake = std::min(wake, std::max(*undecided, now));
    }
    // While the host holds all the keys it keeps, the rest waits unread in the terminal.
    const bool reading = !input_gone_ && RoomForInput(decided_keys_.size(), decoder_);
    pollfd watched[2] = {{SignalWakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const timespec timeout = ToTimespec(wake - now);
    const int ready = ppoll(watched, reading ? 2 : 1, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) return;  // cannot sleep: let the caller go on
    if (blinking && text_.Last()) ShowText(*text_.Last(), console::ScreenDamage());
  }
}

void TerminalHost::HandleSignals() {
  const hosts::posix::SignalNotes notes = TakeSignals();
  if (notes.suspend && notes.end_signal == 0 && !EndRequests().Pending()) {
    Suspend();
    // The continue that woke the game is part of the suspension; an end request that came
    // meanwhile is not.
    TakeSignals();
  }
  if (EndRequests().Pending()) return;  // the end comes first; nothing else matters now
  if (notes.suspend || notes.resized || notes.resumed) RedrawAll();
}

void TerminalHost::Suspend() {
  guard_.Leave(writer_);
  StopProcess();  // until the shell continues the game
  guard_.Enter(writer_);
}

void TerminalHost::SyncSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  claimed_rows_ = size.ws_row;
  claimed_cols_ = size.ws_col;
  rows_ = DrawnRows(size.ws_row);
  cols_ = DrawnCols(size.ws_col);
  if (size.ws_xpixel > 0 && size.ws_ypixel > 0) {
    // A pixel size that gives no sensible cell leaves the cell unknown.
    const CellPixels cell = CellOfArea(size.ws_xpixel, size.ws_ypixel, size.ws_col, size.ws_row);
    geometry_.cell_width = cell.width;
    geometry_.cell_height = cell.height;
    if (cell.Known()) {
      cell_aspect_ = (static_cast<double>(size.ws_ypixel) / size.ws_row) /
                     (static_cast<double>(size.ws_xpixel) / size.ws_col);
    }
  }
  geometry_.rows = rows_;
  geometry_.cols = cols_;
  if (pixels_ &&
      !PixelsFit(rows_, cols_, CellPixels{geometry_.cell_width, geometry_.cell_height})) {
    DropPixels();
  }
}

void TerminalHost::DropPixels() {
  if (showing_graphics_) {
    writer_.Send(pixels_->Leave());
    writer_.Forget();  // the symbols are drawn over whole
  }
  if (const console::GraphicsScreen* last = pixels_->Last()) graphics_.Remember(*last);
  pixels_.reset();
  graphics_mode_ = GraphicsMode::kSymbols;
}

void TerminalHost::RedrawAll() {
  SyncSize();
  writer_.Forget();
  const console::GraphicsScreen* last_graphics = pixels_ ? pixels_->Last() : graphics_.Last();
  if (showing_graphics_ && last_graphics) {
    ShowGraphics(*last_graphics, console::PixelDamage::Everything());
  } else if (!showing_graphics_ && text_.Last()) {
    ShowText(*text_.Last(), console::ScreenDamage::Everything());
  }
}

}  // namespace hosts::terminal
