#include "hosts/terminal/terminal_host.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

#include "hosts/common/blink_timing.h"
#include "hosts/terminal/final_screen.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {
namespace {

// How often a game that keeps busy (a tune loop) looks whether its terminal went away.
constexpr Nanos kHangUpCheckInterval = std::chrono::milliseconds(250);

timespec ToTimespec(Nanos span) {
  const long long ns = span.count() < 0 ? 0 : span.count();
  return timespec{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
}

}  // namespace

TerminalHost::TerminalHost()
    : styles_(guard_.Depth()),
      painter_(styles_, STDOUT_FILENO),
      graphics_painter_(styles_, guard_.Depth()) {}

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
  TellNotes();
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

void TerminalHost::TakeInput() {
  if (restored_) return;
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
  if (keyboard_ == nullptr) return;
  std::vector<InputEvent> events;
  for (;;) {
    // While the keyboard is full the input waits unread in the terminal.
    while (!decided_keys_.empty() && !keyboard_->Full()) {
      keyboard_->Press(decided_keys_.front());
      decided_keys_.pop_front();
    }
    if (keyboard_->Full()) return;
    events.clear();
    decoder_.Take(Now(), events);
    for (auto& event : events) {
      if (auto* key = std::get_if<KeyText>(&event)) decided_keys_.push_back(std::move(*key));
    }
    if (!decided_keys_.empty()) continue;
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0 || (input.revents & POLLIN) == 0) return;
    char bytes[256];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    if (got <= 0) return;
    decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), Now());
  }
}

bool TerminalHost::RunProgram(const std::vector<std::string>& argv) {
  if (restored_) return false;
  painter_.Release();
  guard_.Lend();
  const bool started = RunAndWaitFor(argv, true);
  guard_.TakeBack();
  guard_.SyncSize();
  painter_.Invalidate();
  graphics_painter_.Invalidate();
  return started;
}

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
  for (;;) {
    HandleSignals();
    EndRequests().ThrowIfPending();
    const Nanos now = Now();
    if (now >= deadline) return;
    const bool blinking = !showing_graphics_ && painter_.BlinkInView();
    Nanos wake = blinking ? std::min(deadline, NextBlinkToggle(now)) : deadline;
    // An Esc alone is decided once it has waited for the rest of a sequence.
    const std::optional<Nanos> undecided = decoder_.Deadline();
    if (for_key && undecided) {
      if (*undecided <= now) return;
      wake = std::min(wake, *undecided);
    }
    pollfd watched[2] = {{SignalWakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    const timespec timeout = ToTimespec(wake - now);
    const int ready = ppoll(watched, for_key ? 2 : 1, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) return;  // cannot sleep: let the caller go on
    if (for_key && watched[1].revents != 0) {
      if ((watched[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 && !EndRequests().Thrown()) {
        EndRequests().Request(SIGHUP);  // the terminal went away
        continue;
      }
      return;  // a key may have arrived
    }
    if (blinking) painter_.Repaint(BlinkOn(Now()));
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
  painter_.Release();
  guard_.Lend();
  StopProcess();  // until the shell continues the game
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
