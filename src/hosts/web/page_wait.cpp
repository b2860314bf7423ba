// SPDX-License-Identifier: MIT
#include "hosts/web/page_wait.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>

namespace hosts::web {
namespace {

// The continuation runs as a promise's reaction, so a wake-up from a browser callback
// resumes the game only once that callback has returned.
EM_ASYNC_JS(void, tarvo_page_sleep, (double ms), {
  await new Promise(function(resolve) {
    var timer = setTimeout(done, ms);
    function done() {
      clearTimeout(timer);
      if (Module["tarvoWake"] == done) Module["tarvoWake"] = null;
      resolve();
    }
    Module["tarvoWake"] = done;
  });
});

EM_JS(void, tarvo_page_wake, (), {
  if (Module["tarvoWake"]) Module["tarvoWake"]();
});

EM_JS(int, tarvo_page_hidden, (), { return document.hidden ? 1 : 0; });

}  // namespace

void SleepFor(console::Nanos span) {
  // Whole milliseconds rounded up, so that the wait never ends before the span.
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(span).count();
  tarvo_page_sleep(static_cast<double>(std::clamp<long long>(ms, 0, 0x7FFFFFFF)));
}

void Wake() { tarvo_page_wake(); }

bool PageHidden() { return tarvo_page_hidden() != 0; }

}  // namespace hosts::web
