// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/file_store.h"
#include "console/graphics_screen.h"
#include "console/keyboard_input.h"
#include "console/screen_damage.h"
#include "console/text_screen.h"
#include "console/time_source.h"

namespace console {

// What the console needs of the machine it is shown on. A host only presents the console's
// screen and presses keys into its keyboard; every rule of the screen and the keyboard lives
// in the console.
class Host {
 public:
  virtual ~Host() = default;

  // Monotonic time, waiting, and the host's time of day. A wait for a key (WaitFor::kKey)
  // ends as soon as a key was pressed into the keyboard.
  virtual TimeSource& Time() = 0;
  // The screen file and the once-per-boot marker.
  virtual FileStore& Files() = 0;

  // Shows the text screen. Called when it changed, at most about 60 times a second, and
  // always before the game waits. `damage` covers every cell that may differ from the text
  // screen presented before (everything at the first, and after the graphics screen); the
  // cursor and its shape are not in it.
  virtual void Present(const TextScreen& screen, const ScreenDamage& damage) = 0;
  // Shows the graphics screen (the intro's mode 9), under the same rules; `damage` holds every
  // pixel that may differ from the graphics screen presented before. A host that cannot show
  // pixels may leave it out.
  virtual void Present(const GraphicsScreen&, const PixelDamage&) {}

  // The keyboard every key the host reads goes to, given once by the console before anything
  // else is asked of the host; it outlives the host's use of it.
  virtual void ConnectKeyboard(KeyboardInput& keyboard) = 0;
  // Takes in what arrived, without waiting: presses the keys read into the keyboard, oldest
  // first (also while it is Full: it drops the ordinary keys, never the armed function keys),
  // and throws EndRequest when the player or the system asked the program to end. A real
  // host throws it once only, so that the end path itself runs undisturbed.
  virtual void TakeInput() = 0;

  // Runs a program with these arguments and waits for it, with the screen and keyboard handed
  // over to it meanwhile. Returns false when the program could not be started.
  virtual bool RunProgram(const std::vector<std::string>& argv) = 0;

  // The value of an environment variable, if set.
  virtual std::optional<std::string> Environment(const std::string& name) const = 0;
};

}  // namespace console
