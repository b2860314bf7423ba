// SPDX-License-Identifier: MIT
#include "hosts/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <chrono>

namespace hosts::web {
namespace {

// More entries than a whole tune; beyond this, what is queued before the audio opens is lost.
constexpr std::size_t kMostWaiting = 4096;

double Milliseconds(console::Nanos t) {
  return std::chrono::duration<double, std::milli>(t).count();
}

// Opens the page's audio at the first key press or click (the browser's rule for starting
// sound): the loudspeaker's worklet, fed the tones as they are queued (those sent before it
// has loaded wait in the page). The worklet says when it rests; the page then suspends its
// audio, unless a tone was sent since, and resumes it for the next tone.
EM_JS(void, tarvo_audio_offer, (WebAudio * owner), {
  var start = function() {
    window.removeEventListener("keydown", start, true);
    window.removeEventListener("pointerdown", start, true);
    var Context = window.AudioContext || window.webkitAudioContext;
    if (Module["tarvoAudioOwner"] != owner || !Context) return;
    var context = new Context({latencyHint : "interactive"});
    var audio = {context : context, node : null, waiting : [], sent : 0};
    context.audioWorklet.addModule("loudspeaker-worklet.js")
        .then(function() {
          if (Module["tarvoAudioState"] != audio) return;
          var node = new AudioWorkletNode(context, "tarvo-loudspeaker",
                                          {numberOfInputs : 0, outputChannelCount : [1]});
          node.port.onmessage = function(event) {
            if (event.data.resting == audio.sent && context.state == "running") context.suspend();
          };
          node.connect(context.destination);
          audio.node = node;
          audio.waiting.forEach(function(message) { node.port.postMessage(message); });
          audio.waiting = [];
        })
        .catch(function(error) { console.warn("tarvo: the page has no sound: " + error); });
    Module["tarvoAudio"] = context;
    Module["tarvoAudioState"] = audio;
    var hint = document.getElementById("sound-hint");
    if (hint) hint.hidden = true;
    Module["_tarvo_web_audio_started"](owner);
  };
  Module["tarvoAudioOwner"] = owner;
  window.addEventListener("keydown", start, true);
  window.addEventListener("pointerdown", start, true);
});

EM_JS(void, tarvo_audio_send,
      (double now, double start, double end, int frequency, double run, int silence), {
        var audio = Module["tarvoAudioState"];
        if (!audio) return;
        var message = {
          now : now,
          start : start,
          end : end,
          frequency : frequency,
          run : run,
          silence : silence != 0
        };
        ++audio.sent;
        if (audio.context.state == "suspended") audio.context.resume();
        if (audio.node) {
          audio.node.port.postMessage(message);
        } else {
          audio.waiting.push(message);
        }
      });

EM_JS(void, tarvo_audio_close, (), {
  Module["tarvoAudioOwner"] = 0;
  var audio = Module["tarvoAudioState"];
  Module["tarvoAudioState"] = null;
  Module["tarvoAudio"] = null;
  if (audio) audio.context.close();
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

void WebAudio::Send(const console::ScheduledEntry& entry) {
  tarvo_audio_send(Milliseconds(speaker_.Time().Now()), Milliseconds(entry.Start()),
                   Milliseconds(entry.End()), entry.entry.frequency, Milliseconds(entry.run_start),
                   0);
}

void WebAudio::Queued(const console::ScheduledEntry& entry) {
  if (started_) {
    Send(entry);
  } else {
    KeepWaiting(entry);
  }
}

void WebAudio::Silenced(console::Nanos at) {
  if (started_) {
    tarvo_audio_send(Milliseconds(speaker_.Time().Now()), Milliseconds(at), Milliseconds(at), 0, 0,
                     1);
  } else {
    waiting_.clear();
  }
}

void WebAudio::Started() {
  if (started_) return;
  started_ = true;
  // What the loudspeaker plays now and later sounds from now on.
  const console::Nanos now = speaker_.Time().Now();
  for (const auto& entry : waiting_) {
    if (entry.End() > now) Send(entry);
  }
  waiting_.clear();
}

}  // namespace hosts::web

// The page's audio calls this with the owner it was offered.
extern "C" {
EMSCRIPTEN_KEEPALIVE void tarvo_web_audio_started(hosts::web::WebAudio* owner) { owner->Started(); }
}
