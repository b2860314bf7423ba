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
#include "hosts/common/blink_timing.h"
#include "hosts/terminal/final_screen.h"
#include "hosts/terminal/input_reader.h"
#include "hosts/terminal/size_notice.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace console {
namespace {

// How long the terminal's answers to the host's questions are waited for at the start.
constexpr Nanos kAnswerWait = std::chrono::milliseconds(300);

// How often busy code looks at the terminal's input and the signals.
constexpr Nanos kInputInterval = std::chrono::milliseconds(1);

// How often a game that keeps busy (a tune loop) looks whether its terminal went away.
constexpr Nanos kHangUpCheckInterval = std::chrono::milliseconds(250);

timespec ToTimespec(Nanos span) {
  const long long ns = span.count() < 0 ? 0 : span.count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

// The keys of the terminal's description, for sequences the decoder's own rules do not know.
std::vector<std::pair<std::string, KeyText>> TerminfoKeys() {
  static constexpr std::pair<const char*, int> kNamed[] = {
      {"kcuu1", scan::kUp},     {"kcud1", scan::kDown},    {"kcub1", scan::kLeft},
      {"kcuf1", scan::kRight},  {"khome", scan::kHome},    {"kend", scan::kEnd},
      {"kpp", scan::kPageUp},   {"knp", scan::kPageDown},  {"kich1", scan::kInsert},
      {"kdch1", scan::kDelete}, {"kcbt", scan::kShiftTab},
  };
  std::vector<std::pair<std::string, KeyText>> keys;
  const auto add = [&keys](const char* name, const KeyText& key) {
    const char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0') {
      keys.emplace_back(value, key);
    }
  };
  for (const auto& [name, code] : kNamed) add(name, ScanKey(code));
  for (int n = 1; n <= 12; ++n) add(("kf" + std::to_string(n)).c_str(), FunctionKey(n));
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

// The sextants only where the terminal draws them itself: kitty, foot, WezTerm and VTE from
// 0.62; the fonts of the others mostly lack them.
SymbolSet ChooseSymbols(const TerminalGuard& guard) {
  if (!guard.Utf8()) return SymbolSet::kAscii;
  const std::string& type = guard.Type();
  const char* vte = std::getenv("VTE_VERSION");
  if (type.rfind("xterm-kitty", 0) == 0 || type.rfind("foot", 0) == 0 ||
      std::getenv("KITTY_WINDOW_ID") != nullptr || std::getenv("WEZTERM_EXECUTABLE") != nullptr ||
      (vte != nullptr && std::atoi(vte) >= 6200)) {
    return SymbolSet::kSextants;
  }
  return SymbolSet::kBlocks;
}

}  // namespace

TerminalHost::TerminalHost(const TerminalOptions& options)
    : depth_(ChooseColorDepth(guard_.Colors())),
      glyphs_(guard_.Utf8()),
      writer_(STDOUT_FILENO, guard_.Strings(depth_)),
      text_(depth_, glyphs_),
      graphics_(depth_, glyphs_, ChooseSymbols(guard_)),
      decoder_(DecoderOptions(guard_)) {
  guard_.Enter(writer_);
  SyncSize();
  AskTerminal(options);
}

void TerminalHost::AskTerminal(const TerminalOptions& options) {
  // The kitty graphics query, the kitty keyboard flags, xterm's Meta mode, the largest sixel
  // image, the cell's and the text area's size in pixels; then the device attributes, which every
  // terminal answers, last.
  writer_.Send(
      "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\\x1b[?u\x1b[?1036$p\x1b[?2;1;0S\x1b[16t\x1b["
      "14t\x1b[c");
  writer_.Flush();
  const Nanos deadline = Now() + kAnswerWait;
  while (!answered_attributes_) {
    const Nanos now = Now();
    if (now >= deadline) break;
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    const timespec timeout = ToTimespec(deadline - now);
    if (ppoll(&input, 1, &timeout, nullptr) <= 0 || (input.revents & POLLIN) == 0) break;
    char bytes[512];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) break;
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), Now());
    Decode();
  }
  if (kitty_keyboard_) guard_.AddModes(writer_, "\x1b[>1u", "\x1b[<u");
  if (meta_mode_ == 2) guard_.AddModes(writer_, "\x1b[?1036h", "\x1b[?1036l");

  std::string wanted = options.graphics;
  const char* environment = std::getenv("TARVO_GRAPHICS");
  if (wanted == "auto" && environment != nullptr && *environment != '\0') wanted = environment;
  GraphicsMode mode = GraphicsMode::kSymbols;
  if (wanted == "kitty") {
    mode = GraphicsMode::kKitty;
  } else if (wanted == "sixel") {
    mode = GraphicsMode::kSixel;
  } else if (wanted != "symbols" && depth_ != ColorDepth::kNone) {
    mode = kitty_graphics_ ? GraphicsMode::kKitty : sixel_ ? GraphicsMode::kSixel : mode;
  }
  if (geometry_.cell_width <= 0 || geometry_.cell_height <= 0) mode = GraphicsMode::kSymbols;
  graphics_mode_ = mode;
  if (mode != GraphicsMode::kSymbols) {
    pixels_ = std::make_unique<PixelView>(mode, PenFor(color::kGrey, color::kBlack, depth_));
    pixels_->LimitSixels(sixel_width_, sixel_height_);
  }
}

void TerminalHost::Decode() {
  std::vector<InputEvent> events;
  decoder_.Take(Now(), events);
  for (auto& event : events) {
    if (auto* key = std::get_if<KeyText>(&event)) {
      // The kitty keyboard protocol sends Ctrl+C and Ctrl+Z as keys, where the terminal
      // would otherwise have raised their signals: they end and suspend the game all the same.
      if (kitty_keyboard_ && *key == CharKey(3)) {
        if (!EndRequests().Thrown()) EndRequests().Request(SIGINT);
      } else if (kitty_keyboard_ && *key == CharKey(26)) {
        std::raise(SIGTSTP);
      } else {
        decided_keys_.push_back(std::move(*key));
      }
    } else {
      TakeReply(std::get<TerminalReply>(event));
    }
  }
}

void TerminalHost::TakeReply(const TerminalReply& reply) {
  const auto& n = reply.numbers;
  switch (reply.kind) {
    case TerminalReply::Kind::kPrimaryAttributes:
      answered_attributes_ = true;
      for (std::size_t i = 1; i < n.size(); ++i) sixel_ = sixel_ || n[i] == 4;
      break;
    case TerminalReply::Kind::kKittyGraphics:
      kitty_graphics_ = kitty_graphics_ || reply.text.find(";OK") != std::string::npos;
      break;
    case TerminalReply::Kind::kKittyKeyboard:
      kitty_keyboard_ = true;
      break;
    case TerminalReply::Kind::kMode:
      if (n.size() >= 2 && n[0] == 1036) meta_mode_ = n[1];
      break;
    case TerminalReply::Kind::kCellPixels:
      if (n.size() >= 3 && n[1] > 0 && n[2] > 0 && geometry_.cell_width == 0) {
        geometry_.cell_height = n[1];
        geometry_.cell_width = n[2];
        cell_aspect_ = static_cast<double>(n[1]) / n[2];
      }
      break;
    case TerminalReply::Kind::kWindowPixels:
      if (n.size() >= 3 && n[1] > 0 && n[2] > 0 && geometry_.cell_width == 0) {
        geometry_.cell_height = n[1] / rows_;
        geometry_.cell_width = n[2] / cols_;
        cell_aspect_ = static_cast<double>(geometry_.cell_height) / geometry_.cell_width;
      }
      break;
    case TerminalReply::Kind::kGraphicsAttribute:
      // The sixel geometry: 2 ; status 0 ; width ; height.
      if (n.size() >= 4 && n[0] == 2 && n[1] == 0) {
        sixel_width_ = n[2];
        sixel_height_ = n[3];
      }
      break;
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
  if (print_final_screen_ && !showing_graphics_ && text_.Last() && guard_.HasAlternateScreen() &&
      cols_ >= kCols) {
    writer_.Send(FinalScreenText(*text_.Last(), depth_));
    writer_.Flush();
  }
  TellNotes();
}

void TerminalHost::Present(const TextScreen& screen, const ScreenDamage& damage) {
  if (restored_) return;
  HandleSignals();
  if (showing_graphics_) LeaveGraphics();
  ShowText(screen, damage);
}

void TerminalHost::Present(const GraphicsScreen& screen, const PixelDamage& damage) {
  if (restored_) return;
  HandleSignals();
  if (!showing_graphics_) {
    showing_graphics_ = true;
    fresh_ = true;
  }
  ShowGraphics(screen, damage);
}

void TerminalHost::LeaveGraphics() {
  showing_graphics_ = false;
  fresh_ = true;
  if (pixels_) {
    writer_.Send(pixels_->Leave());
    writer_.Forget();  // the cells are cleared before the text screen is drawn
  }
}

void TerminalHost::ShowText(const TextScreen& screen, const ScreenDamage& damage) {
  if (TooSmall()) {
    text_.Remember(screen);
    ShowNotice();
    return;
  }
  if (fresh_ || wanted_.Rows() != rows_ || wanted_.Cols() != cols_) {
    wanted_ = Picture(rows_, cols_);
    fresh_ = true;
  }
  text_.Draw(screen, damage, BlinkOn(Now()), fresh_, wanted_);
  fresh_ = false;
  writer_.Show(wanted_);
  writer_.Flush();
}

void TerminalHost::ShowGraphics(const GraphicsScreen& screen, const PixelDamage& damage) {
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
    pixels_->Draw(screen, damage, fresh_, geometry_, Now(), writer_);
    fresh_ = false;
    return;
  }
  if (fresh_ || wanted_.Rows() != rows_ || wanted_.Cols() != cols_) {
    wanted_ = Picture(rows_, cols_);
    fresh_ = true;
  }
  graphics_.Draw(screen, damage, fresh_, cell_aspect_, wanted_);
  fresh_ = false;
  writer_.Show(wanted_);
  writer_.Flush();
}

void TerminalHost::ShowNotice() {
  fresh_ = true;  // the screen is drawn anew once the terminal is large enough
  writer_.Show(SizeNoticePicture(rows_, cols_));
  writer_.Flush();
}

void TerminalHost::TakeInput() {
  if (restored_) return;
  // Busy code (drawing the intro's title) checks for events thousands of times a second; the
  // terminal and the signals are looked at once a millisecond, or at once after a wait.
  const Nanos now = Now();
  if (!look_at_input_ && now - last_input_ < kInputInterval) return;
  look_at_input_ = false;
  last_input_ = now;
  HandleSignals();
  NoticeHangUp();
  EndRequests().ThrowIfPending();
  ReadKeys();
}

void TerminalHost::NoticeHangUp() {
  const Nanos now = Now();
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
  const ProgramEnd end = RunAndWaitFor(argv, true, STDIN_FILENO);
  if (end.terminal_gone) EndRequests().Request(SIGHUP);
  guard_.Enter(writer_);
  SyncSize();
  fresh_ = true;
  return NoteHowItEnded(argv, end);
}

void TerminalHost::WaitUntil(Nanos deadline, WaitFor why) {
  look_at_input_ = true;  // whatever ends the wait is looked at at once
  if (restored_) {        // nothing to watch any more: just let the time pass
    const Nanos left = deadline - Now();
    if (left > Nanos::zero()) {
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
    const Nanos now = Now();
    if (now >= deadline) return;
    const bool blinking = !showing_graphics_ && !TooSmall() && text_.AnyBlinking();
    Nanos wake = blinking ? std::min(deadline, NextBlinkToggle(now)) : deadline;
    // A change of the picture waits for its turn.
    const std::optional<Nanos> picture_due =
        showing_graphics_ && pixels_ ? pixels_->Due() : std::nullopt;
    if (picture_due) {
      if (*picture_due <= now) {
        pixels_->SendDue(now, writer_);
        continue;
      }
      wake = std::min(wake, *picture_due);
    }
    // An Esc alone is decided once it has waited for the rest of a sequence.
    if (const std::optional<Nanos> undecided = decoder_.Deadline()) {
      wake = std::min(wake, std::max(*undecided, now));
    }
    // While the host holds all the keys it keeps, the rest waits unread in the terminal.
    const bool reading = !input_gone_ && RoomForInput(decided_keys_.size(), decoder_);
    pollfd watched[2] = {{SignalWakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const timespec timeout = ToTimespec(wake - now);
    const int ready = ppoll(watched, reading ? 2 : 1, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) return;  // cannot sleep: let the caller go on
    if (blinking && text_.Last()) ShowText(*text_.Last(), ScreenDamage());
  }
}

void TerminalHost::HandleSignals() {
  const SignalNotes notes = TakeSignals();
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
  rows_ = size.ws_row;
  cols_ = size.ws_col;
  if (size.ws_xpixel > 0 && size.ws_ypixel > 0) {
    geometry_.cell_width = size.ws_xpixel / cols_;
    geometry_.cell_height = size.ws_ypixel / rows_;
    cell_aspect_ = (static_cast<double>(size.ws_ypixel) / rows_) /
                   (static_cast<double>(size.ws_xpixel) / cols_);
  }
  geometry_.rows = rows_;
  geometry_.cols = cols_;
}

void TerminalHost::RedrawAll() {
  SyncSize();
  fresh_ = true;
  writer_.Forget();
  const GraphicsScreen* last_graphics = pixels_ ? pixels_->Last() : graphics_.Last();
  if (showing_graphics_ && last_graphics) {
    ShowGraphics(*last_graphics, PixelDamage::Everything());
  } else if (!showing_graphics_ && text_.Last()) {
    ShowText(*text_.Last(), ScreenDamage::Everything());
  }
}

}  // namespace console
