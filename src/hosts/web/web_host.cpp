// SPDX-License-Identifier: MIT
#include "hosts/web/web_host.h"

#include <emscripten/emscripten.h>

#include <limits>

#include "console/fatal_error.h"
#include "hosts/posix/local_time.h"
#include "hosts/web/help_viewer.h"
#include "hosts/web/page_wait.h"
#include "hosts/web/screen_text.h"

namespace hosts::web {
namespace {

// More keys than anyone types ahead into the viewer; beyond this they are dropped.
constexpr std::size_t kMostViewerKeys = 4096;
// How long the viewer sleeps while no key comes.
constexpr console::Nanos kViewerWait = std::chrono::seconds(3600);

EM_JS(void, tarvo_page_full_screen, (), {
  if (Module["tarvoFullScreen"]) Module["tarvoFullScreen"]();
});

// A page without this hook is simply not told. UTF8ToString makes a JavaScript string of the text,
// so the pointer need only last for the call.
EM_JS(void, tarvo_page_ended, (const char* words), {
  if (Module["tarvoEnded"]) Module["tarvoEnded"](UTF8ToString(words));
});

// The game is under way (from the first key the player gives it on a text screen, so not on
// the title) or over: a reload or closing the tab asks first only while it is under way.
EM_JS(void, tarvo_page_in_game, (int playing), {
  if (Module["tarvoInGame"]) Module["tarvoInGame"](playing != 0);
});

// What the screen shows, for the page's text mirror: the text screen's lines, or none on
// the graphics screen (the title).
EM_JS(void, tarvo_page_screen_text, (const char* lines, int graphics), {
  if (Module["tarvoScreenText"]) Module["tarvoScreenText"](graphics ? null : UTF8ToString(lines));
});

void TellScreenText(const console::TextScreen& screen) {
  tarvo_page_screen_text(web::ScreenText(screen).c_str(), 0);
}

// The help text of the viewer's file, read from the page's files, as lines, or a line saying
// why it cannot be shown.
std::vector<std::string> ViewerLines(console::FileStore& files, const std::string& name) {
  try {
    const auto bytes = files.Read(name, std::numeric_limits<std::size_t>::max());
    return web::HelpLines(std::string(bytes.begin(), bytes.end()));
  } catch (const console::PlatformError& error) {
    return {std::string("kavro: ") + error.what()};
  }
}

}  // namespace

WebHost::WebHost()
    : start_ms_(emscripten_get_now()),
      page_keys_([this](console::KeyText key) { KeyArrived(std::move(key)); },
                 [](web::PageCommand command) {
                   if (command == web::PageCommand::kFullScreen) tarvo_page_full_screen();
                 }) {}

WebHost::~WebHost() = default;

// --- the picture --------------------------------------------------------------------------

std::optional<console::Nanos> WebHost::NextToggle(console::Nanos now) const {
  if (!text_ || viewer_open_) return std::nullopt;
  return hosts::pc_display::NextBlinkChange(*text_, now);
}

void WebHost::DrawText(hosts::pc_display::BlinkPhase phase) {
  console::PixelDamage drawn = console::PixelDamage::Everything();
  if (drawn_text_) {
    // Only what changed since the last drawing: a cursor's toggle costs its cell.
    drawn = hosts::pc_display::UpdateText(*drawn_text_, drawn_phase_, *text_, unshown_damage_,
                                          phase, text_picture_);
  } else {
    hosts::pc_display::RenderText(*text_, phase, text_picture_);
  }
  drawn_text_ = text_;
  drawn_phase_ = phase;
  unshown_damage_ = console::ScreenDamage();
  if (drawn.Area()) canvas_.Show(text_picture_, *drawn.Area());
}

void WebHost::Draw() {
  if (!text_) {
    canvas_.Show(graphics_picture_);
    return;
  }
  DrawText(hosts::pc_display::BlinkPhaseAt(Now()));
}

// The browser shows the canvas only once the game waits, so what is presented is drawn then:
// a run of presents without a wait between them (the rolling digits) costs one drawing.
void WebHost::Present(const console::TextScreen& screen, const console::ScreenDamage& damage) {
  text_ = screen;
  unshown_damage_.Add(damage);
  unshown_ = true;
}

void WebHost::Present(const console::GraphicsScreen& screen, const console::PixelDamage&) {
  text_.reset();
  drawn_text_.reset();  // the next text screen is drawn whole
  hosts::pc_display::RenderGraphics(screen, graphics_picture_);
  unshown_ = true;
}

void WebHost::ShowPresented() {
  if (!unshown_) return;
  unshown_ = false;
  Draw();
  if (text_) {
    TellScreenText(*text_);
  } else {
    tarvo_page_screen_text("", 1);
  }
}

// --- keys ---------------------------------------------------------------------------------

void WebHost::KeyArrived(console::KeyText key) {
  if (text_ && !in_game_ && !ended_) {
    in_game_ = true;
    tarvo_page_in_game(1);
  }
  if (viewer_open_) {
    if (viewer_keys_.size() < kMostViewerKeys) viewer_keys_.push_back(std::move(key));
  } else if (keyboard_ != nullptr) {
    keyboard_->Press(key);
    key_arrived_ = true;
  }
  web::Wake();
}

// --- time ---------------------------------------------------------------------------------

console::Nanos WebHost::Now() const {
  const double ms = emscripten_get_now() - start_ms_;
  return console::Nanos(static_cast<console::Nanos::rep>(ms * 1e6));
}

double WebHost::HostTimeOfDay() const { return hosts::posix::LocalTimeOfDay(); }

void WebHost::WaitUntil(console::Nanos deadline, WaitFor why) {
  key_arrived_ = false;
  ShowPresented();
  for (;;) {
    if (why == WaitFor::kKey && key_arrived_) return;
    const console::Nanos now = Now();
    const bool in_sight = !web::PageHidden();
    const auto toggle = in_sight ? NextToggle(now) : std::nullopt;
    if (toggle && hosts::pc_display::BlinkPhaseAt(now) != drawn_phase_) Draw();
    if (now >= deadline) return;
    web::SleepFor((toggle ? std::min(deadline, *toggle) : deadline) - now);
  }
}

// --- the help viewer and the rest ---------------------------------------------------------

bool WebHost::RunProgram(const std::vector<std::string>& argv) {
  const auto name = web::ViewerFileOf(argv);
  if (!name) return false;
  ShowPresented();
  web::HelpViewer viewer(*name, ViewerLines(files_, *name));
  viewer_open_ = true;
  viewer_keys_.clear();
  bool open = true;
  while (open) {
    hosts::pc_display::PcPicture picture;
    hosts::pc_display::RenderText(viewer.Screen(), hosts::pc_display::BlinkPhase{}, picture);
    canvas_.Show(picture);
    TellScreenText(viewer.Screen());
    while (viewer_keys_.empty()) web::SleepFor(kViewerWait);
    while (open && !viewer_keys_.empty()) {
      open = viewer.Press(viewer_keys_.front());
      viewer_keys_.pop_front();
    }
  }
  // The viewer's picture covered the game's: the next drawing is whole.
  drawn_text_.reset();
  unshown_ = true;
  // Keys typed after the one that left are the game's.
  viewer_open_ = false;
  for (auto& key : viewer_keys_) KeyArrived(std::move(key));
  viewer_keys_.clear();
  return true;
}

void WebHost::Ended(const std::string& words) {
  ShowPresented();
  // The last screen stays, still: its cells shown, the cursor of the ended game not.
  if (text_) DrawText(hosts::pc_display::BlinkPhase{true, false});
  in_game_ = false;
  ended_ = true;
  tarvo_page_in_game(0);
  tarvo_page_ended(words.c_str());
}

}  // namespace hosts::web
