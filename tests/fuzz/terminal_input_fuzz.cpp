// The terminal's input bytes through the game's own reading of them: the terminal library
// reads them from a pipe in place of a terminal (the xterm-256color description in a UTF-8
// locale, the keypad on, reading without waiting, as the terminal host sets it up), and
// ReadTerminalKeys turns them into the PC's key texts as the terminal host does. Escape
// sequences whole and broken off, mouse and resize reports, invalid UTF-8 and resizes of the
// terminal between them: every key that reaches the keyboard is a PC key text, no more keys
// come out than bytes went in, a full keyboard leaves the input unread, and keys that are to
// be dropped reach nothing.
//
// Input: steps, each starting with a byte:
//   0xFE        the terminal resized, then two bytes: its rows and columns;
//   0xFD        a full keyboard, then a byte n and n bytes typed meanwhile;
//   0xFC        the size notice up, then a byte n and n bytes typed meanwhile;
//   otherwise   (the byte modulo 64) + 1 bytes typed.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/key_text.h"
#include "console/keyboard_input.h"
#include "fuzz_support.h"
#include "hosts/terminal/terminal_keys.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace {

// One terminal session for the whole run, reading from a pipe and drawing to /dev/null.
class PipeTerminal {
 public:
  PipeTerminal() {
    std::setlocale(LC_ALL, "C.UTF-8");
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    read_fd_ = fds[0];
    write_fd_ = fds[1];
    fcntl(write_fd_, F_SETFL, O_NONBLOCK);
    FILE* in = fdopen(read_fd_, "r");
    FILE* out = std::fopen("/dev/null", "w");
    if (in == nullptr || out == nullptr) std::abort();
    if (newterm("xterm-256color", out, in) == nullptr) {
      std::fprintf(stderr, "no terminal description for xterm-256color\n");
      std::abort();
    }
    raw();
    noecho();
    nonl();
    keypad(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    // The game waits 25 ms for the rest of a key after an Esc; with every byte already in
    // the pipe, no wait is needed, and the fuzzer does not wait at every Esc at the end.
    set_escdelay(0);
  }
  // Bytes the library has not read yet.
  int Unread() const {
    int count = 0;
    ioctl(read_fd_, FIONREAD, &count);
    return count;
  }
  // Writes what the pipe takes; the rest is dropped.
  std::size_t Write(const std::vector<std::uint8_t>& bytes) const {
    const ssize_t n = write(write_fd_, bytes.data(), bytes.size());
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }

 private:
  int read_fd_ = -1;
  int write_fd_ = -1;
};

// The keyboard as the fuzzer sees it: every key checked, full on request.
class CheckingKeyboard final : public console::KeyboardInput {
 public:
  void Press(const console::KeyText& key) override {
    fuzz::Expect(!full, "a key pressed into a full keyboard");
    fuzz::Expect(!dropping, "a key pressed while keys are dropped");
    fuzz::Expect(key.size() == 1 || key.size() == 2, "a key text of neither one nor two bytes");
    if (key.size() == 1) fuzz::Expect(key[0] != '\0', "a one-byte key text of code 0");
    if (key.size() == 2)
      fuzz::Expect(key[0] == '\0' && key[1] != '\0',
                   "a two-byte key text "
                   "without a scan code");
    ++pressed;
  }
  bool Full() const override { return full; }

  bool full = false;
  bool dropping = false;
  std::size_t pressed = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static PipeTerminal terminal;
  CheckingKeyboard keyboard;
  std::size_t written = 0;
  const auto read_keys = [&] {
    console::ReadTerminalKeys(
        keyboard, [&] { return keyboard.dropping; }, [] {});
  };
  std::size_t at = 0;
  const auto next = [&] { return at < size ? data[at++] : std::uint8_t{0}; };
  const auto type = [&](std::size_t count) {
    const std::size_t n = std::min(count, size - at);
    written += terminal.Write(std::vector<std::uint8_t>(data + at, data + at + n));
    at += n;
  };
  while (at < size) {
    const std::uint8_t step = next();
    if (step == 0xFE) {  // the terminal resized between two reads
      const int rows = 1 + next() % 120;
      resizeterm(rows, 1 + next());
    } else if (step == 0xFD) {  // a full keyboard: nothing is read
      keyboard.full = true;
      type(next());
      const int before = terminal.Unread();
      const std::size_t pressed = keyboard.pressed;
      read_keys();
      fuzz::Expect(terminal.Unread() == before, "input read while the keyboard was full");
      fuzz::Expect(keyboard.pressed == pressed, "a key came out while the keyboard was full");
      keyboard.full = false;
    } else if (step == 0xFC) {  // the notice of a small terminal is up
      keyboard.dropping = true;
      type(next());
      read_keys();
      keyboard.dropping = false;
    } else {
      type(step % 64 + 1u);
      read_keys();
      // Once the terminal shows nothing more waiting, the host sleeps until it does: the
      // library must not be holding a key back then.
      if (terminal.Unread() == 0) {
        const std::size_t pressed = keyboard.pressed;
        read_keys();
        fuzz::Expect(keyboard.pressed == pressed, "a key held back after the input was read");
      }
    }
    fuzz::Expect(keyboard.pressed <= written, "more keys than bytes");
  }
  // What is left is read as the host reads it, a pass each time the terminal shows input
  // waiting; each pass takes some of it, and nothing stays for the next input.
  for (std::size_t pass = 0; pass <= written && terminal.Unread() > 0; ++pass) read_keys();
  fuzz::Expect(terminal.Unread() == 0, "input left unread with room in the keyboard");
  fuzz::Expect(keyboard.pressed <= written, "more keys than bytes");
  flushinp();
  resizeterm(25, 80);
  return 0;
}
