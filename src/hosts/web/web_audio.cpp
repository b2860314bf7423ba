// SPDX-License-Identifier: MIT
#include "hosts/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <chrono>

namespace hosts::web {
namespace {

constexpr float kVolume = 0.2f;  // as the audio device's: the plain square wave is loud
constexpr console::Nanos kRestAfter = std::chrono::seconds(1);
// More entries than a whole tune; beyond this, what is queued before the audio opens is lost.
constexpr std::size_t kMostWaiting = 4096;

// Opens the page's audio at the first key press or click (the browser's rule for starting
// sound) and tells the owner its rate; the processor node asks the owner for every buffer
// and lets the audio rest when told there is nothing to play.
EM_JS(void, tarvo_audio_offer, (WebAudio * owner), {
  var start = function() {
    window.removeEventListener("keydown", start, true);
    window.removeEventListener("pointerdown", start, true);
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Module["tarvoAudioOwner"] != owner || !Context) return;
    var context = new Context({latencyHint : "interactive"});
    var node = context.createScriptProcessor(1024, 0, 1);
    node.onaudioprocess = function(event) {
      var out = event.outputBuffer.getChannelData(0);
      var from = Module["tarvoAudioOwner"] == owner
                     ? Module["_tarvo_web_audio_render"](owner, out.length)
                     : 0;
      if (from) {
        out.set(HEAPF32.subarray(from >> 2, (from >> 2) + out.length));
      } else {
        out.fill(0);
        if (context.state == "running") context.suspend();
      }
    };
    node.connect(context.destination);
    Module["tarvoAudio"] = context;
    var hint = document.getElementById("sound-hint");
    if (hint) hint.hidden = true;
    Module["_tarvo_web_audio_started"](owner, context.sampleRate);
  };
  Module["tarvoAudioOwner"] = owner;
  window.addEventListener("keydown", start, true);
  window.addEventListener("pointerdown", start, true);
});

EM_JS(void, tarvo_audio_wake, (), {
  var context = Module["tarvoAudio"];
  if (context && context.state == "suspended") context.resume();
});

EM_JS(void, tarvo_audio_close, (), {
  Module["tarvoAudioOwner"] = 0;
  var context = Module["tarvoAudio"];
  Module["tarvoAudio"] = null;
  if (context) context.close();
});

}  // namespace

WebAudio::WebAudio(console::Loudspeaker& speaker) : speaker_(speaker) {
  speaker_.AddSink(*this);
  tarvo_audio_offer(this);
}

WebAudio::~WebAudio() {
  tarvo_audio_close();
  speaker_.RemoveSink(*this);
}

void WebAudio::KeepWaiting(const console::ScheduledEntry& entry) {
  const console::Nanos now = speaker_.Time().Now();
  while (!waiting_.empty() && waiting_.front().End() <= now) waiting_.pop_front();
  if (entry.End() > now && waiting_.size() < kMostWaiting) waiting_.push_back(entry);
}

void WebAudio::Queued(const console::ScheduledEntry& entry) {
  if (!player_) {
    KeepWaiting(entry);
    return;
  }
  if (!in_session_) {  // the page's audio was resting: it plays from now on again
    player_->BeginSession();
    in_session_ = true;
  }
  player_->Queued(entry);
  sounding_until_ = std::max(sounding_until_, entry.End());
  tarvo_audio_wake();
}

void WebAudio::Silenced(console::Nanos at) {
  if (!player_) {
    waiting_.clear();
    return;
  }
  player_->Silenced(at);
  sounding_until_ = std::min(sounding_until_, at);
}

void WebAudio::Started(int sample_rate) {
  if (player_ || sample_rate <= 0) return;
  // The page calls back on the game's own thread, so the player reads the game's clock.
  player_ =
      std::make_unique<audio::StreamPlayer>(sample_rate, audio::SquareWave::Shape::kSmooth, kVolume,
                                            [this] { return speaker_.Time().Now(); });
  player_->BeginSession();
  in_session_ = true;
  // What the loudspeaker plays now and later sounds from now on.
  const console::Nanos now = speaker_.Time().Now();
  for (const auto& entry : waiting_) {
    if (entry.End() <= now) continue;
    player_->Queued(entry);
    sounding_until_ = std::max(sounding_until_, entry.End());
  }
  waiting_.clear();
  if (sounding_until_ > now) tarvo_audio_wake();
}

const float* WebAudio::Render(int count) {
  if (!player_ || count <= 0) return nullptr;
  if (speaker_.Time().Now() > sounding_until_ + kRestAfter) {
    if (in_session_) player_->EndSession();  // the page's audio rests until the next sound
    in_session_ = false;
    return nullptr;
  }
  buffer_.resize(static_cast<std::size_t>(count));
  player_->Render(buffer_.data(), buffer_.size());
  return buffer_.data();
}

}  // namespace hosts::web

// The page's audio calls these with the owner it was offered.
extern "C" {
EMSCRIPTEN_KEEPALIVE void tarvo_web_audio_started(hosts::web::WebAudio* owner, int rate) {
  owner->Started(rate);
}
EMSCRIPTEN_KEEPALIVE const float* tarvo_web_audio_render(hosts::web::WebAudio* owner, int count) {
  return owner->Render(count);
}
}
