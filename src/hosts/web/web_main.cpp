// SPDX-License-Identifier: MIT
// tarvo in a web page: the number-guessing game Tarvolenquistramonde on the page's canvas,
// with its sound through Web Audio. The page (index.html) loads this module and runs it.
#include <string>

#include "console/console.h"
#include "console/fatal_error.h"
#include "flow/game.h"
#include "hosts/web/web_audio.h"
#include "hosts/web/web_host.h"
#include "rules/game_state.h"

int main() {
  hosts::web::WebHost host;
  std::string words;  // why the game stopped, when it did not simply end
  try {
    console::Console con(host);
    hosts::web::WebAudio sound(con.Speaker());
    rules::GameState game;
    try {
      flow::RunGame(con, game);
    } catch (const console::EndRequest&) {
      // The page has no signals; an end request ends the game like Quit.
    } catch (const console::FatalError& error) {
      words = error.what();
    }
    con.Shutdown();
  } catch (const console::FatalError& error) {
    words = error.what();
  }
  host.Ended(words);
  return 0;
}
