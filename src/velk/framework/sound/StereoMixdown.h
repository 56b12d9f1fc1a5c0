#pragma once

#include <cstddef>
#include <cstdint>

namespace Fw {

// Mixes frames of interleaved 16-bit samples with more than two channels down to interleaved
// stereo. The channels are taken in the Ogg Vorbis order (3: L C R; 4: FL FR RL RR; 5: FL C FR RL
// RR; 6: as 5 and LFE; 7: FL C FR SL SR RC LFE; 8: FL C FR SL SR RL RR LFE): the centre and the
// surrounds go to their side at -3 dB, the rear centre to both, the LFE channel is left out; an
// order beyond eight channels is undefined, so every channel goes to both sides alike. Each side
// is scaled by the sum of its gains, so the mix never clips. out may be in: each frame is read
// before its stereo frame is written, and a stereo frame is never longer than the one it comes
// from.
void MixDownToStereo(const std::int16_t* in, std::int16_t* out, std::size_t frames, int channels);

} // namespace Fw
