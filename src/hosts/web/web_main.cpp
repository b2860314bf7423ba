// SPDX-License-Identifier: MIT
// tarvo in a web page: the number-guessing game Tarvolenquistramonde on the page's canvas,
// with its sound through Web Audio. The page (index.html) loads this module and runs it.
#include <memory>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/fatal_error.h"
#include "flow/game.h"
#include "hosts/web/page_replay.h"
#include "hosts/web/web_audio.h"
#include "hosts/web/web_host.h"
#include "replay/recording.h"
#include "replay/replay_host.h"
#include "replay/replay_reader.h"
#include "rules/game_state.h"

int main() {
  hosts::web::WebHost host;
  std::string words;  // why the game stopped, when it did not simply end
  try {
    // A replay in the page's address plays that game at its recorded speed.
    std::optional<replay::Recording> recording;
    std::unique_ptr<replay::ReplayHost> replay_host;
    if (const auto text = hosts::web::PageReplay()) {
      recording = replay::ReadRecording(*text, "the replay of the link");
      replay::ReplayHost::Settings settings;
      settings.recording = &*recording;
      settings.paced = true;
      replay_host = std::make_unique<replay::ReplayHost>(host, settings, false);
    }
    console::Console con(replay_host ? static_cast<console::Host&>(*replay_host) : host);
    hosts::web::WebAudio sound(con.Speaker());
    if (recording) con.Speaker().SetWakeLead(replay::kWakeLead);  // as the recorded game had it
    rules::GameState game;
    flow::StartOptions start;
    if (recording) start.intro_now = recording->intro_now;
    try {
      flow::RunGame(con, game, start);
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
