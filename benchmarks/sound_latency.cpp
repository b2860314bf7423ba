// SPDX-License-Identifier: MIT
// Plays short tones through the game's own sound output (the audio device as the game opens
// it) and prints the moment each was queued, for tools/bench/sound_latency.py, which finds
// when each reached the sound server's output.
//
// Usage: sound_latency COUNT GAP_MS   (SDL_AUDIODRIVER chooses the driver)
// Prints "queued NS" for each tone, NS on CLOCK_MONOTONIC (Python's time.monotonic_ns).
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "console/loudspeaker.h"
#include "hosts/audio/output.h"

namespace {

// Real time without a terminal: sleeps for every wait.
class SteadyTime final : public console::TimeSource {
 public:
  console::Nanos Now() const override {
    return std::chrono::duration_cast<console::Nanos>(std::chrono::steady_clock::now() - start_);
  }
  void WaitUntil(console::Nanos deadline, WaitFor) override {
    std::this_thread::sleep_until(
        start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(deadline));
  }
  double HostTimeOfDay() const override { return 0; }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

long long MonotonicNs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<long long>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20;
  const int gap_ms = argc > 2 ? std::atoi(argv[2]) : 300;
  SteadyTime time;
  console::Loudspeaker speaker(time);
  const auto output = hosts::audio::OpenOutput({}, speaker);
  if (!output->Audible()) {
    std::fprintf(stderr, "%s\n", output->Notice().c_str());
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the device settles
  for (int i = 0; i < count; ++i) {
    std::printf("queued %lld\n", MonotonicNs());
    std::fflush(stdout);
    speaker.Tone(1000, 0.1);
    std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
  }
  const std::string words = output->Close();
  if (!words.empty()) std::fprintf(stderr, "%s\n", words.c_str());
  return 0;
}
