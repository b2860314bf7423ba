// SPDX-License-Identifier: MIT
#include "hosts/web/page_keys.h"

#include <emscripten/html5.h>

namespace hosts::web {
namespace {

// Listens for keydown events on the stage and sorts each press in Pressed: left to the browser, a
// page command, or a key for the game.
constexpr const char* kStage = "#stage";

EM_BOOL OnKeyDown(int, const EmscriptenKeyboardEvent* event, void* self) {
  BrowserKey press;
  press.key = event->key;
  press.shift = event->shiftKey != 0;
  press.ctrl = event->ctrlKey != 0;
  press.alt = event->altKey != 0;
  press.meta = event->metaKey != 0;
  // A true result makes Emscripten prevent the browser's default action.
  return static_cast<PageKeys*>(self)->Pressed(press) ? EM_TRUE : EM_FALSE;
}

}  // namespace

PageKeys::PageKeys(std::function<void(console::KeyText)> on_key,
                   std::function<void(PageCommand)> on_command)
    : on_key_(std::move(on_key)), on_command_(std::move(on_command)) {
  // The browser side keeps this raw pointer, so the object must stay in place until its destructor
  // removes the listener.
  emscripten_set_keydown_callback(kStage, this, EM_TRUE, &OnKeyDown);
}

PageKeys::~PageKeys() { emscripten_set_keydown_callback(kStage, nullptr, EM_TRUE, nullptr); }

bool PageKeys::Pressed(const BrowserKey& press) {
  if (!HeldFromBrowser(press)) return false;  // the browser's: not the game's too
  if (const PageCommand command = CommandFor(press); command != PageCommand::kNone) {
    on_command_(command);
  } else if (auto key = KeyFromBrowser(press)) {
    on_key_(std::move(*key));
  }
  return true;
}

}  // namespace hosts::web
