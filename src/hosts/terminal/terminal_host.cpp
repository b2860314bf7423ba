#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "console/fatal_error.h"
#include "hosts/common/blink_timing.h"
#include "hosts/common/local_time.h"
#include "hosts/common/program_runner.h"
#include "hosts/terminal/final_screen.h"
#include "hosts/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {
namespace {

// More keys than anyone types ahead; beyond this (a huge paste) keys are dropped.
constexpr std::size_t kMostKeysKept = 4096;
// How often a game that keeps busy (a tune loop) looks whether its terminal went away.
constexpr Nanos kHangUpCheckInterval = std::chrono::milliseconds(250);

std::optional<std::string> GetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

timespec ToTimespec(Nanos span) {
  const long long ns = span.count() < 0 ? 0 : span.count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

TerminalHost::TerminalHost()
    : start_(std::chrono::steady_clock::now()),
      styles_(guard_.Depth()),
      painter_(styles_, STDOUT_FILENO),
      graphics_painter_(styles_, guard_.Depth()),
      marker_(GetEnvironment("XDG_RUNTIME_DIR")) {}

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
  painter_.Release();
  guard_.End();
  if (print_final_screen_ && !showing_graphics_ && painter_.Last() && guard_.HasAlternateScreen() &&
      guard_.Cols() >= kCols) {
    const std::string text = FinalScreenText(*painter_.Last(), guard_.Depth());
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
  }
  guard_.Close();
  for (const auto& note : notes_) std::fprintf(stderr, "tarvo: %s\n", note.c_str());
  notes_.clear();
}

void TerminalHost::Present(const TextScreen& screen, const ScreenDamage& damage) {
  if (restored_) return;
  HandleSignals();
  ShowMode(false);
  painter_.Paint(screen, damage, BlinkOn(Now()));
}

void TerminalHost::Present(const GraphicsScreen& screen, const PixelDamage& damage) {
  if (restored_) return;
  HandleSignals();
  ShowMode(true);
  graphics_painter_.Paint(screen, damage);
}

void TerminalHost::ShowMode(bool graphics) {
  if (graphics == showing_graphics_) return;
  showing_graphics_ = graphics;
  painter_.Release();  // the library draws the graphics screen; back from it, all is drawn
  graphics_painter_.Invalidate();
}

void TerminalHost::DeliverKeys(const std::function<bool(const KeyText&)>& offer) {
  if (restored_) return;
  HandleSignals();
  NoticeHangUp();
  ThrowIfEnding();
  ReadKeys();
  while (!keys_.empty() && offer(keys_.front())) keys_.pop_front();
}

void TerminalHost::NoticeHangUp() {
  const Nanos now = Now();
  if (now - last_hangup_check_ < kHangUpCheckInterval) return;
  last_hangup_check_ = now;
  pollfd input = {STDIN_FILENO, POLLIN, 0};
  if (poll(&input, 1, 0) > 0 && (input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
      end_signal_ == 0 && !end_thrown_) {
    end_signal_ = SIGHUP;
  }
}

void TerminalHost::ReadKeys() {
  wint_t value = 0;
  for (;;) {
    const int kind = wget_wch(stdscr, &value);
    if (kind == ERR) break;
    std::optional<KeyText> key;
    if (kind == KEY_CODE_YES) {
      const int code = static_cast<int>(value);
      if (code == KEY_RESIZE) {
        RedrawAll();
        continue;
      }
      const char* name = code > KEY_MAX ? keyname(code) : nullptr;
      key = DecodeKeyCode(code, name != nullptr ? name : "");
    } else {
      key = DecodeCharacter(static_cast<char32_t>(value));
    }
    if (key && keys_.size() < kMostKeysKept) keys_.push_back(*key);
  }
}

bool TerminalHost::RunProgram(const std::vector<std::string>& argv) {
  if (restored_) return false;
  painter_.Release();
  guard_.Lend();
  const bool started = RunAndWait(argv, &signals_);
  guard_.TakeBack();
  guard_.SyncSize();
  painter_.Invalidate();
  graphics_painter_.Invalidate();
  return started;
}

std::optional<std::string> TerminalHost::Environment(const std::string& name) const {
  return GetEnvironment(name.c_str());
}

std::optional<int> TerminalHost::ReadRunMarker() { return marker_.Read(); }

bool TerminalHost::WriteRunMarker(int value) {
  if (marker_.Write(value)) return true;
  notes_.push_back("the intro will show again next time: " + marker_.LastError());
  return false;
}

Nanos TerminalHost::Now() const {
  return std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now() - start_);
}

double TerminalHost::HostTimeOfDay() const { return LocalTimeOfDay(); }

void TerminalHost::WaitUntil(Nanos deadline, WaitFor why) {
  if (restored_) {  // nothing to watch any more: just let the time pass
    const Nanos left = deadline - Now();
    if (left > Nanos::zero()) {
      const timespec span = ToTimespec(left);
      nanosleep(&span, nullptr);
    }
    return;
  }
  const bool for_key = why == WaitFor::kKey;
  if (for_key && !keys_.empty()) return;
  for (;;) {
    HandleSignals();
    ThrowIfEnding();
    const Nanos now = Now();
    if (now >= deadline) return;
    const bool blinking = !showing_graphics_ && painter_.BlinkInView();
    const Nanos wake = blinking ? std::min(deadline, NextBlinkToggle(now)) : deadline;
    pollfd watched[2] = {{signals_.WakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const timespec timeout = ToTimespec(wake - now);
    const int ready = ppoll(watched, for_key ? 2 : 1, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) return;  // cannot sleep: let the caller go on
    if (for_key && watched[1].revents != 0) {
      if ((watched[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && !end_thrown_) {
        end_signal_ = SIGHUP;  // the terminal went away
        continue;
      }
      return;  // a key may have arrived
    }
    if (blinking) painter_.Repaint(BlinkOn(Now()));
  }
}

void TerminalHost::HandleSignals() {
  SignalNotes notes = signals_.Take();
  if (notes.suspend && notes.end_signal == 0 && end_signal_ == 0) {
    Suspend();
    // The continue that woke the game is part of the suspension; an end request that came
    // meanwhile is not.
    notes.end_signal = signals_.Take().end_signal;
  }
  // Once the end is under way, further requests to end change nothing.
  if (notes.end_signal != 0 && end_signal_ == 0 && !end_thrown_) end_signal_ = notes.end_signal;
  if (end_signal_ != 0) return;  // the end comes first; nothing else matters now
  if (notes.suspend || notes.resized || notes.resumed) RedrawAll();
}

void TerminalHost::ThrowIfEnding() {
  if (end_signal_ == 0) return;
  const int signal_number = end_signal_;
  end_signal_ = 0;
  end_thrown_ = true;
  throw EndRequest(signal_number);
}

void TerminalHost::Suspend() {
  painter_.Release();
  guard_.Lend();
  signals_.StopProcess();  // until the shell continues the game
  guard_.TakeBack();
}

void TerminalHost::RedrawAll() {
  guard_.SyncSize();
  painter_.Invalidate();
  graphics_painter_.Invalidate();
  if (showing_graphics_) {
    graphics_painter_.Repaint();
  } else {
    painter_.Repaint(BlinkOn(Now()));
  }
}

}  // namespace console
