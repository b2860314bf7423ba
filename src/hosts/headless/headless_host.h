// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/keyboard_input.h"
#include "hosts/headless/headless_files.h"

namespace hosts::headless {

// The in-memory host for tests: virtual time and scripted keys. Time moves only when the game
// waits (it jumps straight to the deadline) and by one microsecond per event check, the cost
// of a console operation, so a loop that reads the clock until it moves comes to an end.
// Waits for a key run no further than the limit the test allows; there the host hands control
// back to the test (see HeadlessSession). Files are the real ones on disk unless the test
// makes a step fail (see HeadlessFiles); the marker is kept in memory.
class HeadlessHost final : public console::Host, public console::TimeSource {
 public:
  // `time_of_day` is the host's clock at virtual time 0, in seconds since midnight.
  explicit HeadlessHost(double time_of_day = 10 * 3600.0);

  // TimeSource
  console::Nanos Now() const override { return now_; }
  void WaitUntil(console::Nanos deadline, WaitFor why) override;
  double HostTimeOfDay() const override;

  // Host
  console::TimeSource& Time() override { return *this; }
  HeadlessFiles& Files() override { return files_; }
  void Present(const console::TextScreen& screen, const console::ScreenDamage& damage) override;
  void Present(const console::GraphicsScreen& screen, const console::PixelDamage& damage) override;
  void ConnectKeyboard(console::KeyboardInput& keyboard) override { keyboard_ = &keyboard; }
  // Presses the scripted keys due by now into the keyboard, oldest first, also while it is
  // full (it drops the ordinary keys it has no room for); the others wait in the script.
  // Throws EndRequest after RequestEnd, at every call.
  void TakeInput() override;
  bool RunProgram(const std::vector<std::string>& argv) override;
  std::optional<std::string> Environment(const std::string& name) const override;

  // --- scripting ---------------------------------------------------------------------------
  void KeyAt(console::Nanos at, console::KeyText key);  // a key pressed at a virtual time
  void Key(console::KeyText key) { KeyAt(now_, std::move(key)); }
  // Scripted keys have not reached the keyboard yet (not due).
  bool KeysLeft() const { return !keys_.empty(); }
  // `stop_anywhere`: the loudspeaker's waits stop at the limit too (a tune loop that never
  // polls); otherwise only waits for a key do.
  void SetLimit(console::Nanos limit, bool stop_anywhere = false) {
    limit_ = limit;
    stop_anywhere_ = stop_anywhere;
  }
  // Called where a wait for a key would pass the limit; the session parks the game there.
  void OnLimit(std::function<void()> park) { park_ = std::move(park); }
  // After this, the next event check ends the program as a signal would.
  void RequestEnd() { end_requested_ = true; }

  void SetEnvironment(const std::string& name, std::optional<std::string> value);
  // The once-per-boot marker as stored before the game starts (see HeadlessFiles).
  void SetMarker(std::optional<int> value) { files_.SetMarker(value); }
  // What a started program does (runs on the game's thread); by default it starts and ends.
  void OnProgram(std::function<bool(const std::vector<std::string>&)> program) {
    program_ = std::move(program);
  }

  const std::vector<std::vector<std::string>>& Programs() const { return programs_; }
  int Presents() const { return presents_; }
  const console::TextScreen& LastPresented() const { return last_presented_; }
  const console::GraphicsScreen& LastPresentedGraphics() const { return last_presented_graphics_; }
  // The damage the console handed over with the last present of each screen.
  const console::ScreenDamage& LastDamage() const { return last_damage_; }
  const console::PixelDamage& LastGraphicsDamage() const { return last_graphics_damage_; }

 private:
  struct ScriptedKey {
    console::Nanos at;
    console::KeyText key;
  };

  double time_of_day_at_zero_;
  console::Nanos now_{0};
  console::Nanos limit_{0};
  bool stop_anywhere_ = false;
  std::deque<ScriptedKey> keys_;
  console::KeyboardInput* keyboard_ = nullptr;
  std::function<void()> park_;
  bool end_requested_ = false;
  std::map<std::string, std::string> environment_;
  HeadlessFiles files_;
  std::function<bool(const std::vector<std::string>&)> program_;
  std::vector<std::vector<std::string>> programs_;
  int presents_ = 0;
  console::TextScreen last_presented_;
  console::GraphicsScreen last_presented_graphics_;
  console::ScreenDamage last_damage_;
  console::PixelDamage last_graphics_damage_;
};

}  // namespace hosts::headless
