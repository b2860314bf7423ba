// SPDX-License-Identifier: MIT
#include "flow/help.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace flow {
namespace {

constexpr char kScreenFile[] = "scr.tmp";
constexpr char kViewerCommand[] = "kavro readme.hlp";

}  // namespace

Step Help(console::Console& con, rules::GameState& game) {
  bool saved = true;
  try {
    con.SaveTextScreen(kScreenFile);
  } catch (const console::PlatformError&) {
    saved = false;  // a folder we may not write in: the copy in memory brings the board back
  }
  con.TimerEvents(console::Switch::kHeld);
  game.savedRow = static_cast<float>(con.CursorRow());
  game.savedCol = static_cast<float>(con.CursorCol());

  std::array<std::uint8_t, console::kImageBytes> board{};
  bool loaded = saved;
  try {
    // No clock tick can run from here on, so this copy is the board the viewer goes over.
    board = con.SaveTextImage();
    try {
      con.RunCommand(kViewerCommand);
    } catch (const console::PlatformError&) {
      // No command interpreter to start: nothing was shown, and the board comes back as usual.
    }
    if (saved) {
      try {
        con.LoadTextScreen(kScreenFile);
      } catch (const console::PlatformError&) {
        loaded = false;  // gone or spoilt while the viewer ran
      }
    }
    if (!loaded) con.LoadTextImage(board);
    con.MoveCursor(static_cast<int>(std::lround(game.savedRow)),
                   static_cast<int>(std::lround(game.savedCol)));
    con.TimerEvents(console::Switch::kOn);
  } catch (const console::EndRequest&) {
    // The game was asked to end while the viewer ran: the board's copy on disk goes too.
    if (saved) {
      try {
        con.DeleteFile(kScreenFile);
      } catch (...) {
        // On the way out there is nothing more to do about it.
      }
    }
    throw;
  }
  if (saved) {
    try {
      con.DeleteFile(kScreenFile);
    } catch (const console::PlatformError&) {
      // Already gone, or not ours to delete: the game goes on either way.
    }
  }
  return Step::kInputLoop;
}

}  // namespace flow
