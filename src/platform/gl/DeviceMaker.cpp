/*
 * Hands out the rendering device. A maker registered through SetDeviceMaker takes precedence over
 * the built-in GlDevice; the atomic pointer does not own the maker, so the maker has to outlive
 * its registration.
 */
#include "platform/Device.h"
#include "platform/gl/GlDevice.h"

#include <atomic>

namespace Plat {
namespace {

std::atomic<DeviceMaker*> gMaker { nullptr };

} // namespace

const char* PixelFormatName(PixelFormat format)
{
    switch (format) {
    case PixelFormat::R8G8B8:
        return "R8G8B8";
    case PixelFormat::X8R8G8B8:
        return "X8R8G8B8";
    case PixelFormat::A8R8G8B8:
        return "A8R8G8B8";
    case PixelFormat::A1R5G5B5:
        return "A1R5G5B5";
    case PixelFormat::X1R5G5B5:
        return "X1R5G5B5";
    case PixelFormat::R5G6B5:
        return "R5G6B5";
    case PixelFormat::YUY2:
        return "YUY2";
    case PixelFormat::UYVY:
        return "UYVY";
    case PixelFormat::Unknown:
        break;
    }
    return "UNKNOWN";
}

std::unique_ptr<Device> MakeDevice()
{
    if (DeviceMaker* maker = gMaker.load())
        return maker->MakeDevice();
    // The constructor reports failure through Usable(), so a device that could not get a context
    // becomes null here.
    auto device = std::make_unique<GlDevice>();
    if (!device->Usable())
        return nullptr;
    return device;
}

void SetDeviceMaker(DeviceMaker* maker)
{
    gMaker.store(maker);
}

} // namespace Plat
