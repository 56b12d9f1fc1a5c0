#pragma once

#include <gtest/gtest.h>

namespace TestSupport {

// Offscreen video and the OpenGL library for the whole run of a test program that draws through the
// OpenGL device; register it once per program with testing::AddGlobalTestEnvironment. Unloading
// Mesa's driver when a device's window goes loses memory the driver never frees, which the leak
// checker of sanitizer builds would report; kept loaded, the driver still holds it.
class OffscreenVideo : public testing::Environment {
public:
    void SetUp() override;
};

} // namespace TestSupport
