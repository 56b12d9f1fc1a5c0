#pragma once

#include "velk/framework/image/MemoryImage.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace TestSupport {

// Compares picture pixel for pixel with the expected PNG tests/fixtures/<fixture>. With
// QUORVIN_WRITE_GOLDEN=1 in the environment the picture is written there instead (look at it
// before committing it). On a difference the test fails naming how many pixels differ, their
// share, the box round them and the first of them, and leaves this run's picture beside the
// expected one in build/artefacts/golden/ (<name>.actual.png and <name>.expected.png).
void ExpectMatchesGolden(Fw::MemoryImage& picture, const std::string& fixture);
// The same within a tolerance, for pictures that a GPU draws: a pixel differs when one of its
// channels is more than channelTolerance away, and the test fails when more than maxDiffering
// pixels differ.
void ExpectNearGolden(
    Fw::MemoryImage& picture, const std::string& fixture, int channelTolerance, int maxDiffering);
// The same against a picture made by the test (of the same size); name names it in the failure and
// in the files left in build/artefacts/golden/.
void ExpectNearPicture(Fw::MemoryImage& picture, Fw::MemoryImage& expected, const std::string& name,
    int channelTolerance, int maxDiffering);

// The picture at half size, each pixel the rounded mean of a 2 x 2 block per channel: expected
// pictures of whole screens stay small while every drawn detail still shows in them.
boost::intrusive_ptr<Fw::MemoryImage> HalfSize(Fw::MemoryImage& picture);

} // namespace TestSupport
