#include "hosts/audio/output.h"

namespace console::audio {

Output::Output(Loudspeaker& speaker, std::unique_ptr<SdlDevice> device,
               std::unique_ptr<WavRecorder> recorder, std::string notice)
    : speaker_(speaker),
      device_(std::move(device)),
      recorder_(std::move(recorder)),
      notice_(std::move(notice)) {
  if (device_) speaker_.AddSink(device_->Player());
  if (recorder_) speaker_.AddSink(*recorder_);
}

Output::~Output() { Close(); }

std::string Output::Close() {
  if (closed_) return closing_words_;
  closed_ = true;
  if (device_) {
    speaker_.RemoveSink(device_->Player());
    device_.reset();
  }
  closing_words_ = notice_;
  if (recorder_) {
    speaker_.RemoveSink(*recorder_);
    recorder_->Finish(speaker_.Time().Now());
    if (!recorder_->Error().empty()) {
      recording_failed_ = true;
      if (!closing_words_.empty()) closing_words_ += '\n';
      closing_words_ += recorder_->Error();
    }
    recorder_.reset();
  }
  return closing_words_;
}

std::unique_ptr<Output> OpenOutput(const SoundOptions& options, Loudspeaker& speaker,
                                   std::unique_ptr<WavRecorder> recorder) {
  if (!recorder && !options.wav_file.empty()) {
    recorder = std::make_unique<WavRecorder>(options.wav_file);
  }
  std::unique_ptr<SdlDevice> device;
  std::string notice;
  if (!options.mute) {
    std::string why_not;
    device = SdlDevice::Open(why_not);
    if (!device) {
      notice = "sound is off: no audio device could be opened";
      if (!why_not.empty()) notice += " (" + why_not + ")";
    }
  }
  return std::make_unique<Output>(speaker, std::move(device), std::move(recorder),
                                  std::move(notice));
}

}  // namespace console::audio
