// SPDX-License-Identifier: MIT
#include "hosts/terminal/terminal_guard.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/fatal_error.h"
#include "hosts/terminal/terminal_writer.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace hosts::terminal {
namespace {

// The glyphs of the PC character set need a character set that has them. A locale that
// names none (plain C or POSIX, as in many containers and bare sessions) is taken to mean
// UTF-8, which every current terminal speaks; a locale naming another set is respected.
bool ChooseCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

int BaudOf(const termios& modes) {
  switch (cfgetospeed(&modes)) {
    case B9600:
      return 9600;
    case B19200:
      return 19200;
    case B38400:
      return 38400;
    case B57600:
      return 57600;
    case B115200:
      return 115200;
    case B230400:
      return 230400;
    default:
      return 38400;
  }
}

bool HasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
}

// What a program may have left on that changes where and how the game's characters land: a
// scroll region, origin mode, insert mode, another character set, attributes, and autowrap
// off where the description says the terminal wraps (the host's last-cell rule counts on
// it). The modes are the ones of every terminal whose cursor addressing is ANSI's.
std::string PlacementResets() {
  std::string resets;
  const char* cup = tigetstr("cup");
  const bool ansi =
      cup != nullptr && cup != reinterpret_cast<char*>(-1) && std::strncmp(cup, "\033[", 2) == 0;
  if (ansi) {
    resets += "\033[r";      // the whole screen scrolls
    resets += "\033[?6l";    // rows count from the screen's top
    resets += "\033[4l";     // characters replace, not insert
    resets += "\033(B\017";  // the ASCII set, and shifted in
    if (tigetflag("am") > 0) resets += "\033[?7h";
  }
  if (HasString("rmir")) resets += tigetstr("rmir");
  if (HasString("rmacs")) resets += tigetstr("rmacs");
  if (HasString("sgr0")) resets += tigetstr("sgr0");
  return resets;
}

// What a program the game ran (or a shell while the game was suspended) may have left on
// that the game does not use: mouse reporting of every kind and focus reports where the
// terminal reports the mouse, bracketed paste where it pastes so. Sent each time the game
// takes the terminal, before its own modes.
std::string ModeResets() {
  std::string resets;
  if (HasString("kmous") || HasString("XM")) {
    for (const int mode : {9, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1015, 1016}) {
      resets += "\033[?" + std::to_string(mode) + "l";
    }
  }
  if (HasString("BD")) resets += tigetstr("BD");  // bracketed paste off
  return resets + PlacementResets();
}

// Waits, stopped as the terminal stops a program in the background that changes its modes,
// until the game's process group is the terminal's foreground: taking the terminal meanwhile
// would fight the shell for it. Throws FatalError where the terminal is not the game's
// controlling terminal (started with setsid), or cannot stop it (an orphaned background job).
void WaitForTheForeground() {
  if (tcgetpgrp(STDIN_FILENO) < 0 || tcgetpgrp(STDOUT_FILENO) < 0) {
    throw console::FatalError(
        "the terminal is not this program's controlling terminal (started with setsid?): start "
        "it from the terminal's own shell");
  }
  if (tcgetpgrp(STDIN_FILENO) == getpgrp()) return;
  // The terminal stops a background process that sets its modes, with SIGTTOU at its default
  // and not blocked; once continued in the foreground, the call goes through.
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  struct sigaction before = {};
  sigaction(SIGTTOU, &standard, &before);
  sigset_t only_ttou, mask_before;
  sigemptyset(&only_ttou);
  sigaddset(&only_ttou, SIGTTOU);
  sigprocmask(SIG_UNBLOCK, &only_ttou, &mask_before);
  bool stuck = false;  // the terminal neither stops the game nor gives it the foreground
  while (!stuck && tcgetpgrp(STDIN_FILENO) != getpgrp()) {
    termios modes{};
    if (tcgetattr(STDIN_FILENO, &modes) != 0) {
      stuck = true;
    } else if (tcsetattr(STDIN_FILENO, TCSANOW, &modes) != 0) {
      stuck = errno != EINTR;  // EIO: an orphaned job, which the terminal does not stop
    } else {
      stuck = tcgetpgrp(STDIN_FILENO) != getpgrp();
    }
  }
  sigprocmask(SIG_SETMASK, &mask_before, nullptr);
  sigaction(SIGTTOU, &before, nullptr);
  if (stuck) {
    throw console::FatalError("the terminal is another program's: run the game in the foreground");
  }
}

}  // namespace

TerminalGuard::TerminalGuard() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw console::FatalError("standard input and output must both be a terminal");
  }
  WaitForTheForeground();
  type_ = Environment("TERM");
  if (type_.empty()) throw console::FatalError("cannot drive the terminal: TERM is not set");
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) {
    throw console::FatalError("cannot read the terminal's modes");
  }
  utf8_ = ChooseCharacterSet();
  int error = 0;
  if (setupterm(type_.c_str(), STDOUT_FILENO, &error) != OK) {
    throw console::FatalError("cannot drive the terminal: unknown terminal type \"" + type_ +
                              "\"; try --window");
  }
  // A terminal that cannot place the cursor would show the board as one run of text.
  if (!HasString("cup")) {
    throw console::FatalError("cannot drive the terminal: \"" + type_ +
                              "\" cannot place the cursor; try --window");
  }
  baud_ = BaudOf(saved_);
  alternate_screen_ = HasString("smcup");
  mode_resets_ = ModeResets();
}

TerminalGuard::~TerminalGuard() {
  if (!entered_) return;
  // The host leaves through its writer; this is the last resort while an exception unwinds.
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
}

ControlStrings TerminalGuard::Strings(ColorDepth depth) const {
  return ControlStrings::OfCurrentTerminal(depth, baud_);
}

int TerminalGuard::TerminfoColors() const { return std::max(0, tigetnum("colors")); }

bool TerminalGuard::TerminfoRgb() const { return tigetflag("RGB") > 0 || tigetflag("Tc") > 0; }

void TerminalGuard::Enter(TerminalWriter& writer) {
  termios modes = saved_;
  // Keys as typed, Ctrl+S and Ctrl+Q included, no echo, Enter as 13, 8 bits.
  modes.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  modes.c_lflag |= ISIG;  // Ctrl+C and Ctrl+Z stay signals
  modes.c_cflag = (modes.c_cflag & ~static_cast<tcflag_t>(CSIZE | PARENB)) | CS8;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;  // Ctrl+\ is the key 28, as on the PC
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  const ControlStrings& s = writer.Strings();
  writer.Send(s.enter_screen);
  writer.Send(mode_resets_);
  writer.Send(s.keypad_on);
  writer.Send(modes_on_);
  writer.Send(s.hide_cursor);
  writer.Forget();
  writer.Flush();
  entered_ = true;
}

void TerminalGuard::Leave(TerminalWriter& writer) {
  if (!entered_) return;
  entered_ = false;
  const ControlStrings& s = writer.Strings();
  writer.Send(s.plain);
  // The default style first, then cnorm, whose word on blinking is the description's normal
  // cursor (xterm takes the default style as a blinking one whatever it started with).
  if (writer.State().style >= 0) writer.Send(s.cursor_style_reset);
  writer.Send(modes_off_);
  writer.Send(s.keypad_off);
  writer.Send(s.normal_cursor);
  writer.Send(s.leave_screen);
  writer.Flush();
  writer.Forget();
  writer.ForgetStyle();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
}

void TerminalGuard::AddModes(TerminalWriter& writer, const std::string& on,
                             const std::string& off) {
  modes_on_ += on;
  modes_off_ = off + modes_off_;
  if (!entered_) return;
  writer.Send(on);
  writer.Flush();
}

}  // namespace hosts::terminal
