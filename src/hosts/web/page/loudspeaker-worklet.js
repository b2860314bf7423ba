// SPDX-License-Identifier: MIT
// The PC loudspeaker on the page's audio thread: the square wave rendered from the tones the
// game's loudspeaker schedules, sent here as they are queued, so that a busy page does not
// break the sound. The game's times map to the audio's frames by one line, drawn when the
// first tone after a rest arrives; every tone of a run is placed from the run's own times,
// so a tune keeps its pace to the frame. A tone that arrives after its place was played (the
// game fell behind) sounds in full at once and the rest of its run follows it. After a second
// without sound the processor says it rests, and the page suspends its audio.

// How far behind the game's time the sound plays, for the message to arrive in time.
const kDelaySeconds = 0.02;
// Where the low-pass filter rounds the edges off: well above the game's highest notes.
const kFilterCornerHz = 9000;
// The plain square wave is loud: its level.
const kVolume = 0.2;

// Band-limited step correction (polynomial BLEP) at phase t of a period, dt the phase step.
function stepCorrection(t, dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1;
  }
  if (t > 1 - dt) {
    t = (t - 1) / dt;
    return t * t + t + t + 1;
  }
  return 0;
}

class Loudspeaker extends AudioWorkletProcessor {
  constructor() {
    super();
    this.tones = [];           // {start, end, frequency}, frames, in the order queued
    this.runShift = new Map(); // frames a late run is moved by, by the run's start
    this.line = null;          // {frame, ms}: the game's time `ms` sounds at `frame`
    this.soundEnd = 0;         // the frame at which the last tone ends
    this.resting = true;
    this.received = 0;         // messages taken, so that the page knows what it may rest on
    this.rate = Math.round(sampleRate);
    this.phase = 0;            // position in the period, in 1/rate parts of a period
    this.filtered = 0;         // the low-pass filter's state
    this.coefficient = 1 - Math.exp(-2 * Math.PI * kFilterCornerHz / sampleRate);
    this.port.onmessage = (event) => this.take(event.data);
  }

  frameAt(ms) {
    return Math.round(this.line.frame + (ms - this.line.ms) * sampleRate / 1000);
  }

  take(message) {
    ++this.received;
    if (message.silence) {
      this.tones = [];
      this.soundEnd = currentFrame;
      return;
    }
    if (!this.line) {
      this.line = {frame: currentFrame + Math.round(kDelaySeconds * sampleRate), ms: message.now};
    }
    let start = this.frameAt(message.start);
    let end = this.frameAt(message.end);
    const shift = Math.max(this.runShift.get(message.run) || 0, currentFrame - start, 0);
    if (shift > 0) this.runShift.set(message.run, shift);
    start += shift;
    end += shift;
    this.tones.push({start: start, end: end, frequency: message.frequency});
    this.soundEnd = Math.max(this.soundEnd, end);
    this.resting = false;
  }

  sample(frequency) {
    let raw = 0;
    if (frequency != 0 && 2.2 * frequency < this.rate) {
      const t = this.phase / this.rate;
      const dt = frequency / this.rate;
      raw = t < 0.5 ? 1 : -1;
      raw += stepCorrection(t, dt);
      raw -= stepCorrection((t + 0.5) % 1, dt);
      this.phase = (this.phase + frequency) % this.rate;
    }
    this.filtered += this.coefficient * (raw * kVolume - this.filtered);
    return this.filtered;
  }

  process(inputs, outputs) {
    const out = outputs[0][0];
    for (let i = 0; i < out.length; ++i) {
      const frame = currentFrame + i;
      while (this.tones.length && this.tones[0].end <= frame) this.tones.shift();
      const tone = this.tones.length && this.tones[0].start <= frame ? this.tones[0] : null;
      out[i] = this.sample(tone ? tone.frequency : 0);
    }
    if (!this.resting && !this.tones.length && currentFrame > this.soundEnd + sampleRate) {
      this.resting = true;
      this.line = null;
      this.runShift.clear();
      this.port.postMessage({resting: this.received});
    }
    return true;
  }
}

registerProcessor("tarvo-loudspeaker", Loudspeaker);
