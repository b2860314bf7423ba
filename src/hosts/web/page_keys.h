// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

#include "console/key_text.h"
#include "hosts/web/browser_keys.h"

namespace hosts::web {

// The keyboard of the page: the key presses made while the stage (the element with id
// "stage", which holds the canvas) has the focus, as the PC's key texts (KeyFromBrowser),
// handed to `on_key` as they come; Alt+Enter goes to `on_command`. A press is either the game's,
// held back from the browser, or the browser's, not given to the game (HeldFromBrowser). Listens
// for as long as it lives.
class PageKeys {
 public:
  PageKeys(std::function<void(console::KeyText)> on_key,
           std::function<void(PageCommand)> on_command);
  ~PageKeys();
  PageKeys(const PageKeys&) = delete;
  PageKeys& operator=(const PageKeys&) = delete;

  // Handles one press; true when the browser's own use of it is to be held back.
  bool Pressed(const BrowserKey& press);

 private:
  std::function<void(console::KeyText)> on_key_;
  std::function<void(PageCommand)> on_command_;
};

}  // namespace hosts::web
