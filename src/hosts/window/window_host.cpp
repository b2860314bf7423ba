#include "hosts/window/window_host.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "console/fatal_error.h"
#include "hosts/common/blink_timing.h"
#include "hosts/common/local_time.h"
#include "hosts/common/program_runner.h"
#include "hosts/window/terminal_command.h"

namespace console {
namespace {

constexpr char kTitle[] = "Tarvolenquistramonde v(1.0)";
constexpr char kHelpTitle[] = "Tarvolenquistramonde v(1.0) - Help is open in the terminal";

// More keys than anyone types ahead; beyond this keys are dropped.
constexpr std::size_t kMostKeysKept = 4096;

// What a wake-up event says (its user code).
constexpr Sint32 kSignalArrived = 0;
constexpr Sint32 kProgramEnded = 1;

std::optional<std::string> GetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// Milliseconds for SDL's wait, rounded up so that the wait never ends before `span`.
int WaitMilliseconds(Nanos span) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(span).count();
  return static_cast<int>(std::clamp<long long>(ms, 1, INT_MAX));
}

}  // namespace

WindowHost::WindowHost(window::ScaleMode scale)
    : start_(std::chrono::steady_clock::now()),
      view_(scale, kTitle),
      wake_event_(SDL_RegisterEvents(1)),
      wakeup_(signals_.WakeFd(), wake_event_),
      marker_(GetEnvironment("XDG_RUNTIME_DIR")) {
  SDL_StartTextInput();
}

WindowHost::~WindowHost() {
  for (const auto& note : notes_) std::fprintf(stderr, "tarvo: %s\n", note.c_str());
}

// --- the picture --------------------------------------------------------------------------

window::BlinkPhase WindowHost::PhaseAt(Nanos t) const { return {BlinkOn(t), CursorOn(t)}; }

std::optional<Nanos> WindowHost::NextToggle(Nanos now) const {
  if (!text_) return std::nullopt;
  if (window::CursorBlinks(*text_)) return NextCursorToggle(now);
  if (window::CellsBlink(*text_)) return NextBlinkToggle(now);
  return std::nullopt;
}

void WindowHost::DrawText(const TextScreen& screen, const ScreenDamage& damage) {
  const window::BlinkPhase phase = PhaseAt(Now());
  PixelDamage drawn = PixelDamage::Everything();
  if (text_) {
    drawn = window::UpdateText(*text_, drawn_phase_, screen, damage, phase, picture_);
  } else {
    window::RenderText(screen, phase, picture_);
  }
  text_ = screen;
  drawn_phase_ = phase;
  if (drawn.Area()) view_.Show(picture_, *drawn.Area());
}

void WindowHost::Present(const TextScreen& screen, const ScreenDamage& damage) {
  graphics_shown_ = false;
  DrawText(screen, damage);
}

void WindowHost::Present(const GraphicsScreen& screen, const PixelDamage& damage) {
  // Coming from the text screen, the whole picture changes.
  const PixelDamage area = graphics_shown_ ? damage : PixelDamage::Everything();
  text_.reset();
  graphics_shown_ = true;
  if (!area.Area()) return;
  window::RenderGraphics(screen, *area.Area(), picture_);
  view_.Show(picture_, *area.Area());
}

// --- events -------------------------------------------------------------------------------

void WindowHost::Handle(const SDL_Event& event, bool keys_wanted) {
  switch (event.type) {
    case SDL_QUIT:
      RequestEnd(0);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) RequestEnd(0);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        view_.Redraw();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      view_.Redraw();
      break;
    case SDL_RENDER_DEVICE_RESET:
      view_.DeviceReset();
      if (text_) DrawText(*text_, ScreenDamage());
      view_.Show(picture_);
      break;
    case SDL_KEYDOWN: {
      const auto press = translator_.Pressed(event.key.keysym.scancode, event.key.keysym.sym,
                                             event.key.keysym.mod);
      switch (press.command) {
        case window::WindowCommand::kZoomIn:
          view_.Zoom(+1);
          break;
        case window::WindowCommand::kZoomOut:
          view_.Zoom(-1);
          break;
        case window::WindowCommand::kZoomReset:
          view_.Zoom(0);
          break;
        case window::WindowCommand::kFullScreen:
          if (event.key.repeat == 0) view_.ToggleFullScreen();
          break;
        case window::WindowCommand::kEnd:
          RequestEnd(SIGINT);
          break;
        case window::WindowCommand::kNone:
          if (press.key && keys_wanted && keys_.size() < kMostKeysKept) keys_.push_back(*press.key);
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (auto& key : translator_.Typed(event.text.text)) {
        if (keys_wanted && keys_.size() < kMostKeysKept) keys_.push_back(std::move(key));
      }
      break;
    default:
      break;  // the wake-up events only end the wait; the signals are read afterwards
  }
}

void WindowHost::TakeEvents(bool keys_wanted) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event, keys_wanted);
}

void WindowHost::RequestEnd(int signal_number) {
  // Once the end is under way, further requests to end change nothing.
  if (!end_signal_ && !end_thrown_) end_signal_ = signal_number;
}

void WindowHost::HandleSignals() {
  const SignalNotes notes = signals_.Take();
  if (notes.end_signal != 0) RequestEnd(notes.end_signal);
  if (notes.suspend && !end_signal_) signals_.StopProcess();  // until the shell continues it
}

void WindowHost::ThrowIfEnding() {
  if (!end_signal_) return;
  const int signal_number = *end_signal_;
  end_signal_.reset();
  end_thrown_ = true;
  throw EndRequest(signal_number);
}

void WindowHost::DeliverKeys(const std::function<bool(const KeyText&)>& offer) {
  HandleSignals();
  TakeEvents(true);
  ThrowIfEnding();
  while (!keys_.empty() && offer(keys_.front())) keys_.pop_front();
}

// --- time ---------------------------------------------------------------------------------

Nanos WindowHost::Now() const {
  return std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now() - start_);
}

double WindowHost::HostTimeOfDay() const { return LocalTimeOfDay(); }

void WindowHost::WaitUntil(Nanos deadline, WaitFor why) {
  const bool for_key = why == WaitFor::kKey;
  for (;;) {
    HandleSignals();
    TakeEvents(true);
    ThrowIfEnding();
    if (for_key && !keys_.empty()) return;
    const Nanos now = Now();
    if (NextToggle(now) && PhaseAt(now) != drawn_phase_) DrawText(*text_, ScreenDamage());
    if (now >= deadline) return;
    const auto toggle = NextToggle(now);
    const Nanos wake = toggle ? std::min(deadline, *toggle) : deadline;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, WaitMilliseconds(wake - now)) != 0) Handle(event, true);
  }
}

// --- programs and the rest ----------------------------------------------------------------

bool WindowHost::RunProgram(const std::vector<std::string>& argv) {
  const auto command = window::TerminalCommand(argv, window::HasOwnTerminal(), window::OnPath);
  if (!command) {
    notes_.push_back(
        "Help needs a terminal: start the game from one, or install xterm for a window of its "
        "own");
    return false;
  }
  view_.SetTitle(kHelpTitle);
  std::atomic<bool> started = false;
  const Uint32 done_event = wake_event_;
  std::thread runner([&started, &command, done_event] {
    started = RunAndWait(*command);
    SDL_Event event{};
    event.type = done_event;
    event.user.code = kProgramEnded;
    SDL_PushEvent(&event);
  });
  // The window keeps drawing while the program runs; keys typed into it go nowhere, and a
  // request to end waits until the program has ended.
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) break;  // cannot wait: just wait for the program
    if (event.type == wake_event_ && event.user.code == kProgramEnded) break;
    Handle(event, false);
    const SignalNotes notes = signals_.Take();
    if (notes.end_signal != 0) RequestEnd(notes.end_signal);
  }
  runner.join();
  view_.SetTitle(kTitle);
  return started;
}

std::optional<std::string> WindowHost::Environment(const std::string& name) const {
  return GetEnvironment(name.c_str());
}

bool WindowHost::WriteRunMarker(int value) {
  if (marker_.Write(value)) return true;
  notes_.push_back("the intro will show again next time: " + marker_.LastError());
  return false;
}

}  // namespace console
