#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/graphics_screen.h"
#include "console/key_text.h"
#include "console/screen_damage.h"
#include "console/text_screen.h"
#include "console/time_source.h"

namespace console {

// What the console needs of the machine it is shown on. A host only presents the console's
// screen and hands it keys; every rule of the screen and the keyboard lives in the console.
class Host {
 public:
  virtual ~Host() = default;

  // Monotonic time, waiting, and the host's time of day.
  virtual TimeSource& Time() = 0;

  // Shows the text screen. Called when it changed, at most about 60 times a second, and
  // always before the game waits. `damage` covers every cell that may differ from the text
  // screen presented before (everything at the first, and after the graphics screen); the
  // cursor and its shape are not in it.
  virtual void Present(const TextScreen& screen, const ScreenDamage& damage) = 0;
  // Shows the graphics screen (the intro's mode 9), under the same rules; `damage` holds every
  // pixel that may differ from the graphics screen presented before. A host that cannot show
  // pixels may leave it out.
  virtual void Present(const GraphicsScreen&, const PixelDamage&) {}

  // Hands over the keys that arrived, oldest first: calls `offer` for each until it returns
  // false (nowhere to put the key) and keeps the rest for the next call. Throws
  // EndRequest when the player or the system asked the program to end.
  virtual void DeliverKeys(const std::function<bool(const KeyText&)>& offer) = 0;

  // Runs a program with these arguments and waits for it, with the screen and keyboard handed
  // over to it meanwhile. Returns false when the program could not be started.
  virtual bool RunProgram(const std::vector<std::string>& argv) = 0;

  // The value of an environment variable, if set.
  virtual std::optional<std::string> Environment(const std::string& name) const = 0;

  // The once-per-boot marker byte: nullopt when none is stored since the machine started.
  virtual std::optional<int> ReadRunMarker() = 0;
  // Stores it; false (with a reason the host reports) when it cannot be stored.
  virtual bool WriteRunMarker(int value) = 0;
};

}  // namespace console
