// SPDX-License-Identifier: MIT
#include "hosts/audio/pulse_device.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <string_view>

#include "hosts/audio/pcm16.h"

namespace hosts::audio {

namespace {

// Plays a StreamPlayer's samples on a PipeWire server through libpulse, whose main loop runs on a
// thread of its own. StartOnPipeWire connects and checks the server; Open then adds a stream,
// whose write requests reach Fill on the loop's thread. Callbacks run there with the loop's lock
// held, so other threads take that lock before they touch the context or the stream. State changes
// signal the loop, which wakes the calls waiting for a connection, and the loss of a started
// stream is told once per Open.
constexpr char kName[] = "Tarvolenquistramonde";
// 256 mono frames of 2 bytes: 512 bytes.
constexpr std::size_t kCycleBytes = PulseDevice::kCycleFrames * sizeof(short);

std::string ContextError(pa_context* context) {
  return std::string("sound server: ") + pa_strerror(pa_context_errno(context));
}

bool Finished(pa_context_state_t state) {
  return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

bool Finished(pa_stream_state_t state) {
  return state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED;
}

struct ServerName {
  pa_threaded_mainloop* loop;
  std::string name;
  bool known = false;
};

// A failed query arrives with a null `info`: `known` is set all the same, so that the wait ends,
// and the name stays empty, which counts as no PipeWire.
void TakeServerName(pa_context*, const pa_server_info* info, void* target) {
  auto& server = *static_cast<ServerName*>(target);
  if (info != nullptr && info->server_name != nullptr) server.name = info->server_name;
  server.known = true;
  pa_threaded_mainloop_signal(server.loop, 0);
}

// Holds the main loop's lock for as long as it lives.
class Locked {
 public:
  explicit Locked(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
  ~Locked() { pa_threaded_mainloop_unlock(loop_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  pa_threaded_mainloop* loop_;
};

}  // namespace

std::unique_ptr<PulseDevice> PulseDevice::StartOnPipeWire(std::string& why_not) {
  std::unique_ptr<PulseDevice> device(new PulseDevice);
  device->loop_ = pa_threaded_mainloop_new();
  if (device->loop_ == nullptr || pa_threaded_mainloop_start(device->loop_) < 0) {
    why_not = "sound server: no main loop";
    return nullptr;
  }
  // Declared after `device`, so on an early return the lock is released before the destructor
  // takes it again and stops the loop.
  const Locked locked(device->loop_);
  if (!device->Connect(why_not)) return nullptr;
  ServerName server{device->loop_, {}};
  pa_operation* asking = pa_context_get_server_info(device->context_, &TakeServerName, &server);
  if (asking == nullptr) return nullptr;
  // The wait can wake for other signals, hence the loop; a connection that dies meanwhile ends it
  // too.
  while (!server.known && !Finished(pa_context_get_state(device->context_))) {
    pa_threaded_mainloop_wait(device->loop_);
  }
  pa_operation_unref(asking);
  // PipeWire names itself within the server name it reports, so a search is enough. `why_not`
  // stays untouched here: another server is no error.
  if (server.name.find("PipeWire") == std::string::npos) return nullptr;
  return device;
}

PulseDevice::~PulseDevice() {
  if (loop_ == nullptr) return;
  {
    // Released before the stop below, which waits for the loop's thread and would deadlock if that
    // thread still needed the lock.
    const Locked locked(loop_);
    Disconnect();
  }
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
}

// One cycle: 256 x 1,000,000,000 / 48,000 = 5,333,333 ns, rounded down.
StreamPlayer::Settling PulseDevice::Settling() const {
  return {console::Nanos(std::int64_t{kCycleFrames} * 1'000'000'000 / kSampleRate), true};
}

bool PulseDevice::Connect(std::string& why_not) {
  // A connection still ready is used again by the next Open; one that failed is dropped and made
  // anew.
  if (context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY) return true;
  Disconnect();
  context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), kName);
  if (context_ == nullptr) {
    why_not = "sound server: no context";
    return false;
  }
  // Set before connecting, since its signal is what wakes the wait below.
  pa_context_set_state_callback(context_, &PulseDevice::ContextChanged, this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    why_not = ContextError(context_);
    return false;
  }
  for (;;) {
    const pa_context_state_t state = pa_context_get_state(context_);
    if (state == PA_CONTEXT_READY) return true;
    if (Finished(state)) {
      why_not = ContextError(context_);
      return false;
    }
    // Gives up the lock while it sleeps, so that the loop's thread can run the callbacks, and
    // holds it again on return.
    pa_threaded_mainloop_wait(loop_);
  }
}

void PulseDevice::DropStream() {
  if (stream_ == nullptr) return;
  // The callbacks go first, so that the disconnection made here is not taken for a loss.
  pa_stream_set_write_callback(stream_, nullptr, nullptr);
  pa_stream_set_state_callback(stream_, nullptr, nullptr);
  pa_stream_disconnect(stream_);  // refused, harmlessly, by a stream that failed
  pa_stream_unref(stream_);
  stream_ = nullptr;
}

void PulseDevice::Disconnect() {
  // The stream goes before the context it was made on.
  DropStream();
  if (context_ != nullptr) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
}

bool PulseDevice::Open(StreamPlayer& player, std::function<void()> lost, std::string& why_not) {
  Close();
  const Locked locked(loop_);
  if (!Connect(why_not)) return false;
  // Only the address is kept: the player has to live until Close.
  player_ = &player;
  lost_ = std::move(lost);
  lost_told_ = false;
  buffer_.assign(kCycleFrames, 0.0f);
  samples_.assign(kCycleFrames, 0);
  const pa_sample_spec sample_format{PA_SAMPLE_S16NE, kSampleRate, 1};
  stream_ = pa_stream_new(context_, kName, &sample_format, nullptr);
  if (stream_ == nullptr) {
    why_not = ContextError(context_);
    return false;
  }
  pa_stream_set_state_callback(stream_, &PulseDevice::StreamChanged, this);
  pa_stream_set_write_callback(stream_, &PulseDevice::Writable, this);
  // The least the server will hold; it grants more, which Fill leaves unused. No
  // prebuffering: the stream plays from the first cycle written and plays silence, rather
  // than stopping, after a cycle that came too late.
  pa_buffer_attr attributes{};
  attributes.maxlength = static_cast<std::uint32_t>(-1);
  // Asks for two cycles, 1024 bytes, as the target and for requests of at least one.
  attributes.tlength = 2 * kCycleBytes;
  attributes.prebuf = 0;
  attributes.minreq = kCycleBytes;
  attributes.fragsize = static_cast<std::uint32_t>(-1);
  if (pa_stream_connect_playback(stream_, nullptr, &attributes, PA_STREAM_ADJUST_LATENCY, nullptr,
                                 nullptr) < 0) {
    why_not = ContextError(context_);
    // Takes the lock a second time on this thread, which the main loop's recursive mutex allows.
    Close();
    return false;
  }
  for (;;) {
    const pa_stream_state_t state = pa_stream_get_state(stream_);
    if (state == PA_STREAM_READY) {
      // Set with the lock still held, so no state change slips in between; failures before this
      // point are returned to the caller instead of being told through `lost_`.
      ready_ = true;
      return true;
    }
    if (Finished(state) || Finished(pa_context_get_state(context_))) {
      why_not = ContextError(context_);
      DropStream();
      return false;
    }
    pa_threaded_mainloop_wait(loop_);
  }
}

void PulseDevice::Close() {
  const Locked locked(loop_);  // no callback runs while the stream goes
  ready_ = false;
  DropStream();
  player_ = nullptr;
}

// Tops the queue up to at least one cycle. With 1536 bytes granted and 1536 writable nothing is
// queued, so one cycle is written and the loop ends at 512; with 1000 writable, 536 are queued and
// nothing is written.
void PulseDevice::Fill(std::size_t writable_bytes) {
  const pa_buffer_attr* granted = pa_stream_get_buffer_attr(stream_);
  if (granted == nullptr) return;
  // What the server still holds of the stream: its target less what it asks for.
  std::size_t queued = granted->tlength > writable_bytes ? granted->tlength - writable_bytes : 0;
  while (queued < kCycleBytes && writable_bytes >= kCycleBytes) {
    player_->Render(buffer_.data(), buffer_.size());
    std::transform(buffer_.begin(), buffer_.end(), samples_.begin(), Pcm16);
    // Without a free callback libpulse copies the data, so `samples_` can be filled again at once.
    if (pa_stream_write(stream_, samples_.data(), kCycleBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0) {
      return;
    }
    queued += kCycleBytes;
    writable_bytes -= kCycleBytes;
  }
}

// Stream and context can both report the same loss; the flag lets the first through. `lost_` runs
// on the loop's thread, where the lock must not be taken, so it cannot call Open or Close itself.
void PulseDevice::TellLost() {
  if (lost_told_ || !ready_) return;
  lost_told_ = true;
  if (lost_) lost_();
}

void PulseDevice::ContextChanged(pa_context* context, void* self) {
  auto& device = *static_cast<PulseDevice*>(self);
  if (Finished(pa_context_get_state(context))) device.TellLost();
  pa_threaded_mainloop_signal(device.loop_, 0);
}

void PulseDevice::StreamChanged(pa_stream* stream, void* self) {
  auto& device = *static_cast<PulseDevice*>(self);
  if (Finished(pa_stream_get_state(stream))) device.TellLost();
  pa_threaded_mainloop_signal(device.loop_, 0);
}

void PulseDevice::Writable(pa_stream*, std::size_t bytes, void* self) {
  static_cast<PulseDevice*>(self)->Fill(bytes);
}

}  // namespace hosts::audio
