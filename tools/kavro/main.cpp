// kavro: the help viewer the game starts on F1 ("kavro readme.hlp"). Shows a text file
// full-screen; the arrows, Page Up, Page Down, Home and End move, q or Esc leaves. The
// terminal is given back as it was found on every way out, a signal included.
#include <curses.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "kavro/text_file.h"
#include "kavro/view_position.h"

#ifndef TARVO_DATA_DIR
#define TARVO_DATA_DIR ""
#endif

namespace {

constexpr int kEscape = 27;
constexpr int kKeyWaitMs = 200;  // how soon a signal is noticed while no key comes
constexpr int kEscapeDelayMs = 25;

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
    timeout(kKeyWaitMs);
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
      return kavro::ViewMove::kLineUp;
    case KEY_DOWN:
      return kavro::ViewMove::kLineDown;
    case KEY_LEFT:
      return kavro::ViewMove::kLeft;
    case KEY_RIGHT:
      return kavro::ViewMove::kRight;
    case KEY_PPAGE:
      return kavro::ViewMove::kPageUp;
    case KEY_NPAGE:
      return kavro::ViewMove::kPageDown;
    case KEY_HOME:
    case KEY_FIND:  // Home on terminals that send the editing-keypad code
      return kavro::ViewMove::kHome;
    case KEY_END:
    case KEY_SELECT:  // End likewise
      return kavro::ViewMove::kEnd;
    default:
      return std::nullopt;
  }
}

// One line on screen row `row`, from text column `left` on, cut at the window's edge.
void DrawLine(int row, const std::wstring& line, int left) {
  int column = 0;
  std::size_t first = 0;
  while (first < line.size() && column < left) column += std::max(0, wcwidth(line[first++]));
  std::size_t count = 0;
  int width = column - left;
  while (first + count < line.size()) {
    const int w = std::max(0, wcwidth(line[first + count]));
    if (width + w > COLS) break;
    width += w;
    ++count;
  }
  mvaddnwstr(row, std::max(0, column - left), line.c_str() + first, static_cast<int>(count));
}

void DrawStatus(const std::string& name, kavro::ViewPosition at, const kavro::ViewExtent& extent) {
  std::string status = " " + name + "   ";
  if (extent.lines == 0) {
    status += "(empty)";
  } else {
    const int last = std::min(extent.lines, at.top + extent.rows);
    status += std::to_string(at.top + 1) + "-" + std::to_string(last) + " of " +
              std::to_string(extent.lines);
  }
  status += "   Arrows PgUp PgDn Home End: move   q Esc: leave ";
  attron(A_REVERSE);
  mvhline(LINES - 1, 0, ' ', COLS);
  mvaddnstr(LINES - 1, 0, status.c_str(), COLS);
  attroff(A_REVERSE);
}

// The window as it is now: a status row at the bottom when there is room for it.
kavro::ViewExtent ExtentNow(const std::vector<std::wstring>& lines, int widest) {
  return {static_cast<int>(lines.size()), widest, std::max(1, LINES > 1 ? LINES - 1 : LINES),
          std::max(1, COLS)};
}

// Shows the lines until the player leaves or a signal ends it. Returns the exit status.
int Show(const std::string& name, const std::vector<std::wstring>& lines) {
  int widest = 0;
  for (const auto& line : lines) widest = std::max(widest, kavro::LineWidth(line));
  CursesScreen screen;
  if (!screen.Started()) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "kavro: cannot use the terminal (TERM=%s)\n", term ? term : "");
    return 1;
  }
  kavro::ViewPosition at;
  bool redraw = true;
  while (end_signal == 0) {
    const kavro::ViewExtent extent = ExtentNow(lines, widest);
    at = kavro::Clamp(at, extent);  // the window may have grown or shrunk
    if (redraw) {
      erase();
      for (int row = 0; row < extent.rows && at.top + row < extent.lines; ++row) {
        DrawLine(row, lines[static_cast<std::size_t>(at.top + row)], at.left);
      }
      if (LINES > 1) DrawStatus(name, at, extent);
      refresh();
      redraw = false;
    }
    const int key = getch();
    if (key == ERR) continue;
    if (key == 'q' || key == 'Q' || key == kEscape) break;
    if (key == KEY_RESIZE) {
      redraw = true;
    } else if (const auto move = MoveForKey(key)) {
      const kavro::ViewPosition next = kavro::Scroll(at, *move, extent);
      redraw = !(next == at);
      at = next;
    }
  }
  return 0;
}

void Usage(std::FILE* to) {
  std::fputs(
      "usage: kavro FILE\n"
      "Shows a text file full-screen: the arrows, Page Up, Page Down, Home and End move,\n"
      "q or Esc leaves.\n",
      to);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
    Usage(stdout);
    return 0;
  }
  if (argc != 2 || argv[1][0] == '\0') {
    Usage(stderr);
    return 2;
  }
  const std::string name = argv[1];
  const kavro::TextFile file =
      kavro::ReadFirstFound(kavro::PlacesToLook(name, ProgramFolder(argv[0]), TARVO_DATA_DIR));
  if (file.error != 0) {
    std::fprintf(stderr, "kavro: cannot open %s: %s\n", name.c_str(), std::strerror(file.error));
    return 1;
  }
  // Not on a terminal (a pipe, a file): the text goes out as it is.
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    const bool written =
        std::fwrite(file.bytes.data(), 1, file.bytes.size(), stdout) == file.bytes.size();
    return std::fflush(stdout) == 0 && written ? 0 : 1;
  }
  CatchEndSignals();
  const int status = Show(name, kavro::DisplayLines(file.bytes));
  if (end_signal != 0) {
    // The terminal is back; now end as the signal would have, so the caller sees it.
    const int signal_number = end_signal;
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    return 128 + signal_number;
  }
  return status;
}
