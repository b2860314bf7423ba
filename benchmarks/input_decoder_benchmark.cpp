// SPDX-License-Identifier: MIT
// How long the terminal's input decoder takes over what a terminal sends: a paste of 10,000
// keys read as the host reads it (256 bytes a read, decided after each), keys typed one at a
// time, and a string reply too long to take apart, which is skipped to its end.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/input_decoder.h"

namespace {

using console::Nanos;
using hosts::terminal::InputDecoder;
using hosts::terminal::InputEvent;

// The bytes fed in reads of `read_size` bytes, `pace` apart, each read decided at once.
std::size_t Decode(std::string_view bytes, std::size_t read_size, Nanos pace) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  Nanos now{0};
  for (std::size_t at = 0; at < bytes.size(); at += read_size) {
    decoder.Feed(bytes.substr(at, read_size), now);
    decoder.Take(now, events);
    now += pace;
  }
  decoder.Take(now + InputDecoder::kStringWait, events);
  return events.size();
}

void BM_PasteOfTenThousandKeys(benchmark::State& state) {
  std::string paste;
  while (paste.size() < 10'000) paste += "1234\r";
  for (auto _ : state) benchmark::DoNotOptimize(Decode(paste, 256, Nanos(0)));
  state.SetItemsProcessed(state.iterations() * static_cast<long long>(paste.size()));
}
BENCHMARK(BM_PasteOfTenThousandKeys);

void BM_KeysTypedOneAtATime(benchmark::State& state) {
  std::string keys;
  for (int i = 0; i < 1000; ++i) keys += (i % 7 == 0) ? "\x1b[A" : "k";
  for (auto _ : state) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    Nanos now{0};
    for (std::size_t at = 0; at < keys.size();) {
      const std::size_t length = keys[at] == '\x1b' ? 3 : 1;
      decoder.Feed(std::string_view(keys).substr(at, length), now);
      decoder.Take(now, events);
      at += length;
      now += std::chrono::milliseconds(40);
    }
    benchmark::DoNotOptimize(events.size());
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_KeysTypedOneAtATime);

void BM_OverlongStringReply(benchmark::State& state) {
  const std::string reply = "\x1bP" + std::string(20'000, '0') + "\x1b\\";
  for (auto _ : state) benchmark::DoNotOptimize(Decode(reply, 256, Nanos(0)));
  state.SetBytesProcessed(state.iterations() * static_cast<long long>(reply.size()));
}
BENCHMARK(BM_OverlongStringReply);

}  // namespace

BENCHMARK_MAIN();
