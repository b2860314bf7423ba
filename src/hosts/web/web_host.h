// SPDX-License-Identifier: MIT
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/screen_damage.h"
#include "console/time_source.h"
#include "hosts/pc_display/pc_picture.h"
#include "hosts/web/page_canvas.h"
#include "hosts/web/page_files.h"
#include "hosts/web/page_keys.h"

namespace hosts::web {

// The game in a web page: the PC's 640 x 350 picture of either screen on the page's canvas,
// blinking cells and the blinking cursor at the PC's rates (not drawn while the page is out
// of sight), keys from the page's keyboard as the PC's key texts, the browser's clock, and
// the game's waits as the browser's own waiting (SleepFor). Help's viewer is shown in the
// page; the once-per-boot marker is kept for the browser session. Each text screen shown (the
// help viewer's too) goes to the page's text mirror for assistive technology as its lines
// (ScreenText); the page is told when the game is under way, so that leaving it asks first.
class WebHost final : public console::Host, public console::TimeSource {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  // --- Host -------------------------------------------------------------------------------
  console::TimeSource& Time() override { return *this; }
  console::FileStore& Files() override { return files_; }
  // The canvas finds the changed region itself, blinking included, so the damage is not used.
  void Present(const console::TextScreen& screen, const console::ScreenDamage& damage) override;
  void Present(const console::GraphicsScreen& screen, const console::PixelDamage& damage) override;
  // Keys are pressed into the keyboard as the page hands them over (the page calls back only
  // while the game waits). The page cannot leave keys unread: a key typed while the keyboard
  // is full is lost.
  void ConnectKeyboard(console::KeyboardInput& keyboard) override { keyboard_ = &keyboard; }
  // The page has no signals: nothing arrives here that did not arrive as a key.
  void TakeInput() override {}
  // Shows the help viewer in the page for the viewer's command ("kavro FILE", the file read
  // from the page's folder) until the player leaves it; keys typed meanwhile are the
  // viewer's. False for any other program: the page has no command interpreter.
  bool RunProgram(const std::vector<std::string>& argv) override;
  // The page has no environment: none is set.
  std::optional<std::string> Environment(const std::string&) const override { return {}; }

  // --- TimeSource -------------------------------------------------------------------------
  console::Nanos Now() const override;
  // Sleeps until the deadline, or for kKey until a key arrives, redrawing at the blink
  // toggles while the page is in sight.
  void WaitUntil(console::Nanos deadline, WaitFor why) override;
  double HostTimeOfDay() const override;

  // The game is over: the last screen stays on the canvas (a text screen with its blinking
  // cells shown and no cursor), and the page says so beside it, with `words` (a reason the
  // game stopped) when not empty, and offers another game.
  void Ended(const std::string& words);

 private:
  void KeyArrived(console::KeyText key);
  // Whether the picture changes at blink toggles, and the next toggle after `now`.
  std::optional<console::Nanos> NextToggle(console::Nanos now) const;
  // Shows the text screen in the present blink phase (the graphics screen is rendered as it
  // is presented).
  void Draw();
  // Shows the text screen in `phase`, drawing only what changed since it was last drawn.
  void DrawText(hosts::pc_display::BlinkPhase phase);
  // Draws what was presented since the last drawing, and tells the page's text mirror.
  void ShowPresented();

  double start_ms_;
  web::PageCanvas canvas_;
  web::PageFiles files_;
  console::KeyboardInput* keyboard_ = nullptr;
  bool key_arrived_ = false;                  // a key was pressed since the last wait began
  std::deque<console::KeyText> viewer_keys_;  // for the help viewer while it is open
  bool viewer_open_ = false;
  bool in_game_ = false;  // the player gave the game a key on a text screen, and it goes on
  bool ended_ = false;
  web::PageKeys page_keys_;
  std::optional<console::TextScreen> text_;  // the text screen shown; none while graphics are shown
  // The picture of drawn_text_ in drawn_phase_, as the canvas shows it; none drawn while
  // graphics or the help viewer were shown since.
  hosts::pc_display::PcPicture text_picture_;
  std::optional<console::TextScreen> drawn_text_;
  hosts::pc_display::BlinkPhase drawn_phase_{};
  console::ScreenDamage unshown_damage_;  // from drawn_text_ to text_
  hosts::pc_display::PcPicture graphics_picture_;
  bool unshown_ = false;  // presented, not drawn yet
};

}  // namespace hosts::web
