#include "hosts/terminal/terminal_guard.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "console/fatal_error.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {
namespace {

// The glyphs of the PC character set need a character set that has them. A locale that
// names none (plain C or POSIX, as in many containers and bare sessions) is taken to mean
// UTF-8, which every current terminal speaks; a locale naming another set is respected.
void ChooseCharacterSet() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

// Terminals that call themselves plain "xterm" (8 colors) yet say in COLORTERM that they
// show direct colors have the 256-color palette too, which brown needs.
std::string RicherType(const std::string& type) {
  const char* color_term = std::getenv("COLORTERM");
  if (type != "xterm" || color_term == nullptr) return type;
  const std::string says = color_term;
  return (says == "truecolor" || says == "24bit") ? "xterm-256color" : type;
}

bool HasString(const char* capability) {
  const char* value = tigetstr(capability);
  return value != nullptr && value != reinterpret_cast<char*>(-1) && *value != '\0';
}

}  // namespace

TerminalGuard::TerminalGuard() {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    throw FatalError("standard input and output must both be a terminal");
  }
  const char* type = std::getenv("TERM");
  if (type == nullptr || *type == '\0') {
    throw FatalError("cannot drive the terminal: TERM is not set");
  }
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) {
    throw FatalError("cannot read the terminal's modes");
  }
  ChooseCharacterSet();
  const std::string richer = RicherType(type);
  if (richer != type) session_ = newterm(richer.c_str(), stdout, stdin);
  if (session_ == nullptr) session_ = newterm(type, stdout, stdin);
  if (session_ == nullptr) {
    throw FatalError(std::string("cannot drive the terminal: unknown terminal type \"") + type +
                     "\"");
  }
  set_term(session_);

  raw();  // keys as typed, Ctrl+S and Ctrl+Q included
  noecho();
  nonl();  // Enter arrives as 13
  intrflush(stdscr, FALSE);
  // The keypad in its application mode (the library sends the terminal's smkx, and rmkx at
  // the end), so that its Enter is told from Ctrl+J; the host reads and decodes the keys.
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  typeahead(-1);  // draw every frame whole, even while keys are arriving

  // Ctrl+C and Ctrl+Z stay signals; Ctrl+\ becomes the key 28 as on the PC.
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  modes.c_lflag |= ISIG;
  modes.c_cc[VQUIT] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();  // the library restores exactly these modes after a suspension

  if (has_colors()) start_color();
  depth_ = DepthFor(has_colors(), COLORS);
  alternate_screen_ = HasString("smcup");
  curs_set(0);
  leaveok(stdscr, TRUE);
  SyncSize();
}

TerminalGuard::~TerminalGuard() {
  End();
  Close();
}

void TerminalGuard::End() {
  if (session_ == nullptr || ended_) return;
  ended_ = true;
  if (!isendwin()) endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  std::fflush(stdout);
}

void TerminalGuard::Close() {
  if (session_ == nullptr) return;
  End();
  delscreen(session_);
  session_ = nullptr;
}

void TerminalGuard::Lend() {
  if (session_ == nullptr || ended_) return;
  def_prog_mode();
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  std::fflush(stdout);
}

void TerminalGuard::TakeBack() {
  if (session_ == nullptr || ended_) return;
  reset_prog_mode();
  clearok(curscr, TRUE);
}

void TerminalGuard::SyncSize() {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
  if (size.ws_row != LINES || size.ws_col != COLS) resizeterm(size.ws_row, size.ws_col);
}

int TerminalGuard::Rows() const { return getmaxy(stdscr); }
int TerminalGuard::Cols() const { return getmaxx(stdscr); }

}  // namespace console
