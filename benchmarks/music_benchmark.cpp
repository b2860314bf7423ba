// SPDX-License-Identifier: MIT
// How fast a music string becomes samples: reading the string into queue entries, and the
// sound device's path from those entries to the samples of a 48 kHz buffer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "console/music_entry.h"
#include "console/music_string.h"
#include "hosts/audio/sample_clock.h"
#include "hosts/audio/square_wave.h"
#include "hosts/audio/stream_player.h"
#include "screens/win.h"

namespace {

using console::MusicEntry;
using console::Nanos;

constexpr int kRate = 48000;
constexpr std::size_t kBuffer = 1024;  // the device's buffer

// The queue entries of the whole win tune (24 chunks), from the start values of the music
// state.
std::vector<MusicEntry> WinTuneEntries() {
  console::MusicState state;
  std::vector<MusicEntry> entries;
  for (const auto chunk : screens::kWinTune) {
    console::MusicStringParser parser(chunk, state);
    while (const auto entry = parser.Next()) entries.push_back(*entry);
  }
  return entries;
}

// Reading the 24 strings of the win tune into queue entries.
void BM_ReadWinTune(benchmark::State& state) {
  std::int64_t entries = 0;
  for (auto _ : state) {
    console::MusicState music;
    for (const auto chunk : screens::kWinTune) {
      console::MusicStringParser parser(chunk, music);
      while (const auto entry = parser.Next()) {
        benchmark::DoNotOptimize(entry);
        ++entries;
      }
    }
  }
  state.SetItemsProcessed(entries);
}
BENCHMARK(BM_ReadWinTune);

// The win tune from its strings to the device's samples: read, queued as one run, rendered
// buffer by buffer by the device's player (band-limited wave) as the device would ask.
void BM_WinTuneToSamples(benchmark::State& state) {
  const std::vector<MusicEntry> tune = WinTuneEntries();
  std::int64_t tune_ticks = 0;
  for (const auto& entry : tune) tune_ticks += entry.ticks;
  const std::int64_t tune_samples = hosts::audio::TicksToSamples(tune_ticks, kRate);
  std::vector<float> buffer(kBuffer);
  std::int64_t samples = 0;
  for (auto _ : state) {
    Nanos now{0};
    hosts::audio::StreamPlayer player(kRate, hosts::audio::SquareWave::Shape::kSmooth, 0.2f,
                                      [&now] { return now; });
    console::MusicState music;
    std::int64_t run_ticks = 0;
    for (const auto chunk : screens::kWinTune) {
      console::MusicStringParser parser(chunk, music);
      while (const auto entry = parser.Next()) {
        player.Queued({*entry, Nanos(0), run_ticks});
        run_ticks += entry->ticks;
      }
    }
    for (std::int64_t done = 0; done < tune_samples + 2 * static_cast<std::int64_t>(kBuffer);
         done += static_cast<std::int64_t>(kBuffer)) {
      now = Nanos(done * 1'000'000'000 / kRate);
      player.Render(buffer.data(), kBuffer);
      benchmark::DoNotOptimize(buffer.data());
    }
    samples += player.Rendered();
  }
  state.SetItemsProcessed(samples);
  // Seconds of music made per second of work.
  state.counters["realtime_factor"] =
      benchmark::Counter(static_cast<double>(samples) / kRate, benchmark::Counter::kIsRate);
  state.counters["tune_seconds"] = static_cast<double>(tune_samples) / kRate;
}
BENCHMARK(BM_WinTuneToSamples)->Unit(benchmark::kMillisecond);

// One device buffer of a 440 Hz tone, plain or band-limited.
void BM_SquareWaveBuffer(benchmark::State& state) {
  const auto shape = state.range(0) == 0 ? hosts::audio::SquareWave::Shape::kExact
                                         : hosts::audio::SquareWave::Shape::kSmooth;
  hosts::audio::SquareWave wave(kRate, shape, 0.2f);
  std::vector<float> buffer(kBuffer);
  for (auto _ : state) {
    wave.Render(440, buffer.data(), kBuffer);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBuffer));
  state.SetLabel(state.range(0) == 0 ? "exact" : "smooth");
}
BENCHMARK(BM_SquareWaveBuffer)->Arg(0)->Arg(1);

}  // namespace

BENCHMARK_MAIN();
