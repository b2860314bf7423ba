// SPDX-License-Identifier: MIT
#include "flow/confirm_prompt.h"

#include <string>

#include "console/key_text.h"
#include "screens/board.h"
#include "screens/red_banner.h"
#include "screens/status_bar.h"

namespace flow {
namespace {

// Asks a yes-or-no question in the banner and waits for a valid key. Each polled key goes through
// UpperCase, which changes only a to z, so y and Y answer alike.
std::string UpperCase(std::string key) {
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return key;
}

}  // namespace

void ConfirmPrompt(console::Console& con, float& answer) {
  con.TimerEvents(console::Switch::kHeld);
  screens::RedBanner(con, 21, "Are you sure ?,  <Y>es   <N>o ");
  const console::KeyText esc = console::CharKey(console::code::kEsc);
  std::string key;
  while (key != "Y" && key != "N" && key != esc) key = UpperCase(con.PollKey());
  screens::StatusBar(con);
  con.SetColor(console::color::kWhite, screens::kBoardBackground);
  // N and Esc both leave 0.
  answer = 0;
  if (key == "Y") {
    answer = 1;
    con.TimerEvents(console::Switch::kOn);
  }
}

}  // namespace flow
