#include "console/loudspeaker.h"

namespace console {

void Loudspeaker::PlayMusic(std::string_view) {}
void Loudspeaker::Tone(double, double) {}
void Loudspeaker::Beep() {}
void Loudspeaker::DropQueued() {}

}  // namespace console
