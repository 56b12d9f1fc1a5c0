#pragma once

#include <string>

namespace TestSupport {

// A four-channel tracker module ("M.K.") with one looping square-wave sample and two orders: order
// 0 is one silent row, order 1 one row that strikes the note on channel 0. Each row lasts 120 ms
// (speed 6 at 125 BPM); then the song ends (or starts over when looping).
std::string SilentThenNoteModule();

// `frames` MPEG-1 Layer I frames, mono at 44100 Hz (384 samples each), every one holding the same
// steady non-zero signal in the lowest subband.
std::string MpegLayerOneFrames(int frames);

} // namespace TestSupport
