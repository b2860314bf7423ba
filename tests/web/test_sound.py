#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Browser test: the page's sound goes on while the page's main thread is busy.

Usage: test_sound.py PAGE_FOLDER RENDER_SCREEN_TOOL

In headless Chromium the page's loudspeaker worklet is followed by a tap, another audio
worklet that hands every sample it is given to the page, so that the test records exactly
what the page plays. The title's music turns sound on (F1), the name is typed once the page's
audio rests, and while the board's rolling digits sound, the first sound after the name, the
page's main thread is kept busy for 100 ms. What the page plays must be the rolling digits'
schedule: one unbroken sound of 4 x 39 tones, 200 to 4000 Hz in steps of 100, 3 ticks of
the music clock (1193182 / 2048 Hz) each; every tone's zero crossings at its own frequency,
in order, so nothing is missing, nothing repeated and no gap is inside.

Needs what test_page.py needs.
"""

import os
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from test_page import (BLOCK, DEADLINE, Failure, check, play_in_browser,  # noqa: E402
                       wait_for_intro)

from selenium.webdriver.common.keys import Keys  # noqa: E402

MUSIC_CLOCK_HZ = 1193182 / 2048
TONE_TICKS = 3
ROLLING_FREQUENCIES = [f for _ in range(4) for f in range(200, 4001, 100)]
BUSY_MS = 100
# The rolling digits' tone after whose sending the main thread is kept busy: in the second
# digit, with most of the run still to come.
BUSY_AFTER_TONE = 60
# The music's level (the worklet's volume), and what counts as sound and as silence.
LOUD = 0.05
QUIET = 0.02
# The longest stretch near zero an unbroken square wave has: its edges, a sample or two.
MOST_QUIET_FRAMES = 4
# Sound a tone's edges take to settle, left out of its window (seconds).
EDGE = 0.0003
# How near a tone's frequency its zero crossings must be: well under the 100 Hz between two
# tones of the run.
MOST_HZ_OFF = 30

# Put before the page's own script: the tap worklet loaded before the page's worklet, put
# behind the page's node that plays into the browser's output; its samples kept with the
# frame they start at. The tones the page sends its worklet are counted from the rolling
# digits' first (200 Hz for 3 ticks), and after the BUSY_AFTER_TONE-th the main thread is
# kept busy for BUSY_MS.
TAP = """
(function() {
  const tapSource = `
    class Tap extends AudioWorkletProcessor {
      constructor() { super(); this.chunk = new Float32Array(4096); this.used = 0;
                      this.start = 0; }
      process(inputs, outputs) {
        const input = inputs[0] && inputs[0][0];
        for (let i = 0; i < 128; ++i) {
          if (this.used == 0) this.start = currentFrame + i;
          this.chunk[this.used++] = input ? input[i] : 0;
          if (this.used == this.chunk.length) {
            this.port.postMessage({start: this.start, samples: this.chunk, rate: sampleRate});
            this.chunk = new Float32Array(4096);
            this.used = 0;
          }
        }
        return true;
      }
    }
    registerProcessor("test-tap", Tap);`;
  const tapUrl = URL.createObjectURL(new Blob([tapSource], {type: "application/javascript"}));
  window.testSound = {chunks: [], rate: 0, rolling: 0, busy: null};
  const addModule = AudioWorklet.prototype.addModule;
  AudioWorklet.prototype.addModule = function(url, options) {
    const worklet = this;
    return addModule.call(worklet, tapUrl).then(() => addModule.call(worklet, url, options));
  };
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function(target) {
    if (target instanceof AudioDestinationNode && this instanceof AudioWorkletNode &&
        !window.testTap) {
      const tap = new AudioWorkletNode(this.context, "test-tap",
                                       {numberOfInputs: 1, outputChannelCount: [1]});
      tap.port.onmessage = (event) => {
        window.testSound.rate = event.data.rate;
        window.testSound.chunks.push([event.data.start, Array.from(event.data.samples)]);
      };
      connect.call(this, tap);
      connect.call(tap, target);
      window.testTap = tap;
      const port = this.port;
      const post = port.postMessage;
      port.postMessage = function(message) {
        const sound = window.testSound;
        if (sound.rolling == 0 && !message.silence && message.frequency == 200 &&
            message.end - message.start < 6) {
          sound.rolling = 1;
        } else if (sound.rolling > 0) {
          ++sound.rolling;
        }
        if (sound.rolling == """ + str(BUSY_AFTER_TONE) + """) {
          setTimeout(() => {
            const begin = performance.now();
            sound.busy = {sent: sound.rolling};
            while (performance.now() - begin < """ + str(BUSY_MS) + """) {}
            sound.busy.ms = performance.now() - begin;
          }, 0);
        }
        return post.apply(this, arguments);
      };
    }
    return connect.apply(this, arguments);
  };
})();
"""

AUDIO_STATE = "return Module.tarvoAudio ? Module.tarvoAudio.state : 'none'"


def wait_for_rest(page, what, deadline):
    """Waits until the page's audio rests: the worklet played nothing for a second."""
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        if page.script(AUDIO_STATE) == "suspended":
            return
        time.sleep(0.1)
    raise Failure(f"the page's audio does not rest {what} (it is {page.script(AUDIO_STATE)})")


def recording(page):
    """What the tap took since the page's audio was last cleared: the samples in order, and
    the rate; checks that no chunk is missing."""
    chunks = page.script("return window.testSound.chunks")
    rate = page.script("return window.testSound.rate")
    check(chunks and rate > 0, "the tap recorded nothing")
    samples = []
    frame = chunks[0][0]
    for start, chunk in chunks:
        check(start == frame, f"the recording jumps from frame {frame} to {start}")
        samples.extend(chunk)
        frame = start + len(chunk)
    return samples, rate


def zero_crossings(samples, first, last):
    """The places (in frames, between samples) where the sound crosses zero in [first, last)."""
    places = []
    for i in range(max(first, 1), last):
        a, b = samples[i - 1], samples[i]
        if (a < 0) != (b < 0) and a != b:
            places.append(i - 1 + a / (a - b))
    return places


def check_rolling_digits(samples, rate):
    """The recording holds the rolling digits' one unbroken sound, every tone in order."""
    loud = [i for i, x in enumerate(samples) if abs(x) > LOUD]
    check(loud, "the rolling digits are not heard")
    first, last = loud[0], loud[-1]
    tone = TONE_TICKS / MUSIC_CLOCK_HZ
    expected = len(ROLLING_FREQUENCIES) * tone
    heard = (last + 1 - first) / rate
    check(abs(heard - expected) < 0.003,
          f"the rolling digits sound for {heard * 1000:.1f} ms, not {expected * 1000:.1f} ms")
    quiet, longest = 0, 0
    for x in samples[first:last]:
        quiet = quiet + 1 if abs(x) < QUIET else 0
        longest = max(longest, quiet)
    check(longest <= MOST_QUIET_FRAMES,
          f"the rolling digits break off: {longest} frames of silence inside")
    wrong = []
    for k, frequency in enumerate(ROLLING_FREQUENCIES):
        begin = first + round((k * tone + EDGE) * rate)
        end = first + round(((k + 1) * tone - EDGE) * rate)
        places = zero_crossings(samples, begin, end)
        if len(places) < 2:
            check(frequency < 300, f"tone {k} ({frequency} Hz) has no two zero crossings")
            continue
        heard_hz = (len(places) - 1) * rate / (2 * (places[-1] - places[0]))
        if abs(heard_hz - frequency) > MOST_HZ_OFF:
            wrong.append(f"tone {k} at {heard_hz:.0f} Hz, not {frequency} Hz")
    check(not wrong, "the rolling digits' tones are out of order: " + "; ".join(wrong[:8]))


def run(page, server):
    page.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TAP})
    page.driver.get(server.url)
    page.first_picture_ms()
    wait_for_intro(page)
    page.keys(Keys.F1)
    page.wait("the board after the intro", lambda s: s.text(3, 4, 12) == " Your Name: ",
              deadline=30)
    check(page.script(AUDIO_STATE) != "none", "F1 did not turn the page's sound on")
    # The title's tune plays out behind the board; the rolling digits come after silence.
    wait_for_rest(page, "after the title's music", 90)
    page.script("window.testSound.chunks = []")
    page.keys("Ann", Keys.ENTER)
    page.wait("the board with the masked secret",
              lambda s: s.text(4, 16, 4) == BLOCK * 4 and s.text(5, 3, 13) == " Your Input: ")
    wait_for_rest(page, "after the rolling digits", DEADLINE)
    busy = page.script("return window.testSound.busy")
    check(busy is not None, "the page's main thread was never kept busy")
    check(busy["ms"] >= BUSY_MS, f"the main thread was busy for {busy['ms']:.0f} ms only")
    check(busy["sent"] < len(ROLLING_FREQUENCIES),
          "the main thread was busy only after the page had sent the whole run")
    samples, rate = recording(page)
    check_rolling_digits(samples, rate)
    print(f"rolling digits recorded at {rate} Hz, the main thread busy for {busy['ms']:.0f} ms "
          f"after {busy['sent']} of {len(ROLLING_FREQUENCIES)} tones were sent")
    page.check_no_errors()


def main():
    return play_in_browser(__doc__, "page sound", "tarvo-web-sound-",
                           lambda page, server, profile, folder: run(page, server))


if __name__ == "__main__":
    sys.exit(main())
