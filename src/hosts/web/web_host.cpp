// SPDX-License-Identifier: MIT
#include "hosts/web/web_host.h"

#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "hosts/posix/local_time.h"
#include "hosts/web/help_viewer.h"
#include "hosts/web/page_wait.h"

namespace console {
namespace {

// More keys than anyone types ahead into the viewer; beyond this they are dropped.
constexpr std::size_t kMostViewerKeys = 4096;
// How long the viewer sleeps while no key comes.
constexpr Nanos kViewerWait = std::chrono::seconds(3600);

EM_JS(void, tarvo_page_full_screen, (), {
  if (Module["tarvoFullScreen"]) Module["tarvoFullScreen"]();
});

EM_JS(void, tarvo_page_ended, (const char* words), {
  if (Module["tarvoEnded"]) Module["tarvoEnded"](UTF8ToString(words));
});

// The help text of the viewer's file as lines, or a line saying why it cannot be shown.
std::vector<std::string> ViewerLines(const std::string& name) {
  std::ifstream file(name, std::ios::binary);
  if (!file) return {"kavro: cannot open " + name + ": " + std::strerror(errno)};
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  return web::HelpLines(bytes);
}

}  // namespace

WebHost::WebHost()
    : start_ms_(emscripten_get_now()),
      page_keys_([this](KeyText key) { KeyArrived(std::move(key)); },
                 [](web::PageCommand command) {
                   if (command == web::PageCommand::kFullScreen) tarvo_page_full_screen();
                 }) {}

WebHost::~WebHost() = default;

// --- the picture --------------------------------------------------------------------------

std::optional<Nanos> WebHost::NextToggle(Nanos now) const {
  if (!text_ || viewer_open_) return std::nullopt;
  return window::NextBlinkChange(*text_, now);
}

const window::PcPicture& WebHost::TextPicture(window::BlinkPhase phase) {
  const std::size_t index = (phase.cells_shown ? 2 : 0) + (phase.cursor_shown ? 1 : 0);
  if (!text_rendered_[index]) {
    window::RenderText(*text_, phase, text_pictures_[index]);
    text_rendered_[index] = true;
  }
  return text_pictures_[index];
}

void WebHost::Draw() {
  if (!text_) {
    canvas_.Show(graphics_picture_);
    return;
  }
  drawn_phase_ = window::BlinkPhaseAt(Now());
  canvas_.Show(TextPicture(drawn_phase_));
}

void WebHost::Present(const TextScreen& screen, const ScreenDamage&) {
  text_ = screen;
  text_rendered_.fill(false);
  Draw();
}

void WebHost::Present(const GraphicsScreen& screen, const PixelDamage&) {
  text_.reset();
  window::RenderGraphics(screen, graphics_picture_);
  Draw();
}

// --- keys ---------------------------------------------------------------------------------

void WebHost::KeyArrived(KeyText key) {
  if (viewer_open_) {
    if (viewer_keys_.size() < kMostViewerKeys) viewer_keys_.push_back(std::move(key));
  } else if (keyboard_ != nullptr) {
    keyboard_->Press(key);
    key_arrived_ = true;
  }
  web::Wake();
}

// --- time ---------------------------------------------------------------------------------

Nanos WebHost::Now() const {
  const double ms = emscripten_get_now() - start_ms_;
  return Nanos(static_cast<Nanos::rep>(ms * 1e6));
}

double WebHost::HostTimeOfDay() const { return LocalTimeOfDay(); }

void WebHost::WaitUntil(Nanos deadline, WaitFor why) {
  key_arrived_ = false;
  for (;;) {
    if (why == WaitFor::kKey && key_arrived_) return;
    const Nanos now = Now();
    const bool in_sight = !web::PageHidden();
    const auto toggle = in_sight ? NextToggle(now) : std::nullopt;
    if (toggle && window::BlinkPhaseAt(now) != drawn_phase_) Draw();
    if (now >= deadline) return;
    web::SleepFor((toggle ? std::min(deadline, *toggle) : deadline) - now);
  }
}

// --- the help viewer and the rest ---------------------------------------------------------

bool WebHost::RunProgram(const std::vector<std::string>& argv) {
  const auto name = web::ViewerFileOf(argv);
  if (!name) return false;
  web::HelpViewer viewer(*name, ViewerLines(*name));
  viewer_open_ = true;
  viewer_keys_.clear();
  bool open = true;
  while (open) {
    window::PcPicture picture;
    window::RenderText(viewer.Screen(), window::BlinkPhase{}, picture);
    canvas_.Show(picture);
    while (viewer_keys_.empty()) web::SleepFor(kViewerWait);
    while (open && !viewer_keys_.empty()) {
      open = viewer.Press(viewer_keys_.front());
      viewer_keys_.pop_front();
    }
  }
  // Keys typed after the one that left are the game's.
  viewer_open_ = false;
  for (auto& key : viewer_keys_) KeyArrived(std::move(key));
  viewer_keys_.clear();
  return true;
}

void WebHost::Ended(const std::string& words) {
  text_.reset();
  canvas_.Clear();
  tarvo_page_ended(words.c_str());
}

}  // namespace console
