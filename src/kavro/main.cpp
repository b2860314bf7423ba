// SPDX-License-Identifier: MIT
// kavro: the help viewer the game starts on F1 ("kavro readme.hlp"). Shows a text file
// full-screen with the keys of the arrows and of `less`: Space and b page, j and k step,
// g and G go to the ends, / finds a text and n and N find it again; q or Esc leaves. The
// terminal is given back as it was found on every way out, a signal included; a terminal
// that goes away (a hang-up, the end of its input) ends kavro too. It sleeps while no key
// comes, and reads no file that is not a regular one of a sensible size.
#include <curses.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "about.h"
#include "kavro/input_wait.h"
#include "kavro/line_view.h"
#include "kavro/status_line.h"
#include "kavro/text_file.h"
#include "kavro/text_search.h"
#include "kavro/view_position.h"

#ifndef KAVRO_INSTALLED_HELP
#define KAVRO_INSTALLED_HELP ""
#endif

namespace {

constexpr int kEscape = 27;
constexpr int kEscapeDelayMs = 25;
// The signals that end kavro, and the resize, which curses turns into KEY_RESIZE.
constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH};

// The signal that asked kavro to end, 0 while none did. A signal handler can reach only a
// variable of static storage, so this flag is the program's one global.
volatile std::sig_atomic_t end_signal = 0;

extern "C" void OnEndSignal(int signal_number) { end_signal = signal_number; }

void CatchEndSignals() {
  struct sigaction action {};
  action.sa_handler = OnEndSignal;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    sigaction(signal_number, &action, nullptr);
  }
}

// Holds the signals of kHeldSignals back while it lives, except while kavro sleeps for input
// (with WhileWaiting() as the mask): so none comes between looking for it and sleeping.
class HeldSignals {
 public:
  HeldSignals() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : kHeldSignals) sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~HeldSignals() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  const sigset_t& WhileWaiting() const { return before_; }

 private:
  sigset_t before_;
};

// Why kavro stops reading keys, if it does before the player leaves.
struct Ending {
  const sigset_t& wait_mask;
  bool terminal_gone = false;  // the terminal hung up or its input ended
};

// Waits for a key: `read` reads one without waiting (true when it got one), and while it
// gets none kavro sleeps until input arrives. False when kavro is to end instead: a signal
// asked for it, or the terminal is gone (noted in `ending`).
template <typename Read>
bool NextKey(Read read, Ending& ending) {
  for (;;) {
    if (end_signal != 0) return false;
    if (read()) return true;
    if (end_signal != 0) return false;
    if (kavro::WaitForInput(STDIN_FILENO, ending.wait_mask) == kavro::InputState::kGone) {
      ending.terminal_gone = true;
      return false;
    }
  }
}

// The folder of this program, where the build tree keeps the help text; empty if unknown.
std::filesystem::path ProgramFolder(const char* argv0) {
  std::error_code error;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) return self.parent_path();
  const std::filesystem::path given(argv0);
  return given.has_parent_path() ? given.parent_path() : std::filesystem::path();
}

// The terminal in curses mode for as long as this lives.
class CursesScreen {
 public:
  CursesScreen() : screen_(newterm(nullptr, stdout, stdin)) {
    if (screen_ == nullptr) return;
    cbreak();
    noecho();
    keypad(stdscr, TRUE);
    curs_set(0);
    set_escdelay(kEscapeDelayMs);
    nodelay(stdscr, TRUE);  // keys are read once WaitForInput says there are some
  }
  ~CursesScreen() {
    if (screen_ == nullptr) return;
    endwin();
    delscreen(screen_);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;
  bool Started() const { return screen_ != nullptr; }

 private:
  SCREEN* screen_;
};

std::optional<kavro::ViewMove> MoveForKey(int key) {
  switch (key) {
    case KEY_UP:
    case 'k':
    case 'y':
      return kavro::ViewMove::kLineUp;
    case KEY_DOWN:
    case 'j':
    case 'e':
    case '\n':
    case '\r':
    case KEY_ENTER:
      return kavro::ViewMove::kLineDown;
    case KEY_LEFT:
      return kavro::ViewMove::kLeft;
    case KEY_RIGHT:
      return kavro::ViewMove::kRight;
    case KEY_PPAGE:
    case 'b':
      return kavro::ViewMove::kPageUp;
    case KEY_NPAGE:
    case ' ':
    case 'f':
      return kavro::ViewMove::kPageDown;
    case KEY_HOME:
    case KEY_FIND:  // Home on terminals that send the editing-keypad code
    case 'g':
    case '<':
      return kavro::ViewMove::kHome;
    case KEY_END:
    case KEY_SELECT:  // End likewise
    case 'G':
    case '>':
      return kavro::ViewMove::kEnd;
    default:
      return std::nullopt;
  }
}

// One line on screen row `row`, from text column `left` on, cut at the window's edge; the
// places that hold the pattern being searched for stand out.
void DrawLine(int row, const std::wstring& line, int left, const std::wstring& pattern) {
  for (const kavro::ShownRun& run : kavro::ShownRuns(line, left, COLS, pattern)) {
    move(row, run.column);
    if (run.marked) attron(A_STANDOUT);
    addnwstr(line.c_str() + run.first, static_cast<int>(run.count));
    if (run.marked) attroff(A_STANDOUT);
  }
}

// The bottom row in reverse video with `text` on it, cut at the window's edge.
void DrawStatusRow(const std::string& text) {
  attron(A_REVERSE);
  mvhline(LINES - 1, 0, ' ', COLS);
  mvaddnstr(LINES - 1, 0, text.c_str(), COLS);
  attroff(A_REVERSE);
}

// The window as it is now: a status row at the bottom when there is room for it.
kavro::ViewExtent ExtentNow(const std::vector<std::wstring>& lines, int widest) {
  return {static_cast<int>(lines.size()), widest, std::max(1, LINES > 1 ? LINES - 1 : LINES),
          std::max(1, COLS)};
}

// The text as the terminal's multibyte characters, for the status row.
std::string Narrow(const std::wstring& text) {
  std::string out;
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  for (const wchar_t c : text) {
    const std::size_t used = std::wcrtomb(bytes, c, &state);
    if (used == static_cast<std::size_t>(-1)) {
      out += '?';
      state = std::mbstate_t{};
    } else {
      out.append(bytes, used);
    }
  }
  return out;
}

// Reads the text to search for on the status row after "/": Enter takes it, Esc or a
// Backspace on an empty text gives up (nullopt), Backspace rubs out the last character.
std::optional<std::wstring> ReadPattern(Ending& ending) {
  std::wstring typed;
  std::optional<std::wstring> result;
  curs_set(1);
  for (;;) {
    DrawStatusRow("/" + Narrow(typed));
    move(LINES - 1, std::min(COLS - 1, 1 + kavro::LineWidth(typed)));
    refresh();
    wint_t key = 0;
    int kind = ERR;
    if (!NextKey([&] { return (kind = get_wch(&key)) != ERR; }, ending)) break;
    const bool is_char = kind == OK;
    const bool is_code = kind == KEY_CODE_YES;
    if ((is_char && (key == L'\n' || key == L'\r')) || (is_code && key == KEY_ENTER)) {
      result = typed;
      break;
    }
    if (is_char && key == kEscape) break;
    if ((is_code && key == KEY_BACKSPACE) || (is_char && (key == 8 || key == 127))) {
      if (typed.empty()) break;
      typed.pop_back();
    } else if (is_char && std::iswprint(key)) {
      typed += static_cast<wchar_t>(key);
    }
  }
  curs_set(0);
  return result;
}

// Shows the lines until the player leaves, a signal ends it or the terminal goes away (then
// `terminal_gone` is set). Returns the exit status.
int Show(const std::string& name, const std::vector<std::wstring>& lines, bool& terminal_gone) {
  int widest = 0;
  for (const auto& line : lines) widest = std::max(widest, kavro::LineWidth(line));
  CursesScreen screen;
  if (!screen.Started()) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "kavro: cannot use the terminal (TERM=%s)\n", term ? term : "");
    return 1;
  }
  const HeldSignals held;
  Ending ending{held.WhileWaiting()};
  kavro::ViewPosition at;
  kavro::TextSearch search;
  std::string notice;  // shown on the status row instead, until the next key
  bool redraw = true;
  for (;;) {
    const kavro::ViewExtent extent = ExtentNow(lines, widest);
    at = kavro::Clamp(at, extent);  // the window may have grown or shrunk
    if (redraw) {
      erase();
      for (int row = 0; row < extent.rows && at.top + row < extent.lines; ++row) {
        DrawLine(row, lines[static_cast<std::size_t>(at.top + row)], at.left, search.Pattern());
      }
      if (LINES > 1) DrawStatusRow(notice.empty() ? kavro::StatusText(name, at, extent) : notice);
      refresh();
      redraw = false;
    }
    int key = ERR;
    if (!NextKey([&] { return (key = getch()) != ERR; }, ending)) break;
    if (!notice.empty()) {
      notice.clear();
      redraw = true;
    }
    if (key == 'q' || key == 'Q' || key == kEscape) break;
    std::optional<int> found;
    bool searched = false;
    if (key == KEY_RESIZE) {
      redraw = true;
    } else if (key == '/') {
      const std::optional<std::wstring> pattern = ReadPattern(ending);
      redraw = true;
      if (pattern) {
        searched = true;
        found = search.Start(lines, *pattern, at.top);
      }
    } else if (key == 'n' || key == 'N') {
      searched = true;
      found = search.Repeat(
          lines, key == 'n' ? kavro::SearchDirection::kForward : kavro::SearchDirection::kBackward,
          at.top, extent.rows);
      redraw = true;
    } else if (const auto move = MoveForKey(key)) {
      const kavro::ViewPosition next = kavro::Scroll(at, *move, extent);
      redraw = redraw || !(next == at);
      at = next;
    }
    if (searched) {
      if (found) {
        at.top = *found;
      } else {
        notice = search.Pattern().empty() ? " No text to find yet: / first"
                                          : " Not found: " + Narrow(search.Pattern());
      }
    }
  }
  terminal_gone = ending.terminal_gone;
  return terminal_gone ? 1 : 0;
}

// Writes `size` bytes to the standard output and makes sure they arrived: 0, or 1 after
// saying why on the standard error (a full device, a closed pipe).
int WriteOut(const char* bytes, std::size_t size) {
  errno = 0;
  const bool written = std::fwrite(bytes, 1, size, stdout) == size;
  if (std::fflush(stdout) == 0 && written && std::ferror(stdout) == 0) return 0;
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "kavro: cannot write to the standard output: %s\n", std::strerror(error));
  return 1;
}

int WriteOut(const std::string& text) { return WriteOut(text.data(), text.size()); }

constexpr const char* kUsage =
    "Usage: kavro [--] FILE\n"
    "\n"
    "Shows a text file full-screen: the help text of Tarvolenquistramonde, for one.\n"
    "A FILE named without a folder is looked for among the game's help texts first,\n"
    "then in the current folder. Not on a terminal, the file is written out whole.\n"
    "Only a regular file of at most 8 MiB is shown.\n"
    "\n"
    "  Down, j, e, Enter     a line down       Up, k, y        a line up\n"
    "  Page Down, Space, f   a page down       Page Up, b      a page up\n"
    "  Home, g, <            the first page    End, G, >       the last page\n"
    "  Left, Right           8 columns sideways\n"
    "  / TEXT Enter          find TEXT further down (case counts if it has capitals)\n"
    "  n, N                  find it again further down, further up\n"
    "  q, Q, Esc             leave\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and the licence and exit\n"
    "  --         ends the options: a FILE named with a leading - comes after it\n";

// Reads the command line: the file's name, or nullopt with the exit status in `status`.
std::optional<std::string> ParseArguments(int argc, char** argv, int& status) {
  std::vector<std::string> files;
  bool options_ended = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!options_ended && arg == "--") {
      options_ended = true;
    } else if (!options_ended && (arg == "--help" || arg == "-h")) {
      status = WriteOut(kUsage);
      return std::nullopt;
    } else if (!options_ended && arg == "--version") {
      status = WriteOut(std::string("kavro ") + about::kVersion + "\n" + about::kCopyrightLines);
      return std::nullopt;
    } else if (!options_ended && arg.size() > 1 && arg[0] == '-') {
      std::fprintf(stderr, "kavro: unknown option '%s'\nTry 'kavro --help'.\n", arg.c_str());
      status = 2;
      return std::nullopt;
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 1 || files[0].empty()) {
    std::fprintf(stderr, "kavro: %s\nTry 'kavro --help'.\n",
                 files.empty()      ? "no file to show"
                 : files.size() > 1 ? "one file at a time"
                                    : "'' is an empty file name");
    status = 2;
    return std::nullopt;
  }
  return files[0];
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  int status = 0;
  const std::optional<std::string> name = ParseArguments(argc, argv, status);
  if (!name) return status;
  const auto help_folders = kavro::HelpFolders(ProgramFolder(argv[0]), KAVRO_INSTALLED_HELP);
  const kavro::TextFile file = kavro::ReadFirstFound(kavro::PlacesToLook(*name, help_folders));
  if (file.error != 0) {
    std::fprintf(stderr, "kavro: cannot open %s: %s\n", name->c_str(), file.reason.c_str());
    return 1;
  }
  // Not on a terminal (a pipe, a file): the text goes out as it is.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return WriteOut(file.bytes.data(), file.bytes.size());
  }
  CatchEndSignals();
  bool terminal_gone = false;
  const int shown = Show(*name, kavro::DisplayLines(file.bytes), terminal_gone);
  if (terminal_gone) std::fputs("kavro: the terminal went away\n", stderr);
  if (end_signal != 0) {
    // The terminal is back; now end as the signal would have, so the caller sees it.
    const int signal_number = end_signal;
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    return 128 + signal_number;
  }
  return shown;
}
