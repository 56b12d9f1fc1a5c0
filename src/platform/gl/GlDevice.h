#pragma once

#include "platform/Device.h"

#include <SDL.h>

#include <memory>

namespace Plat {

// How the OpenGL device finds the SDL window behind the framework's window. The window layer
// installs it when it makes its windows (with SDL_WINDOW_OPENGL); without a resolver, or when it
// answers null, the device draws into a hidden window of its own (headless runs, tests).
using GlWindowResolver = SDL_Window* (*)(Window* window);
void SetGlWindowResolver(GlWindowResolver resolver);
// The framebuffer and context attributes the device asks of SDL; a window the device draws into is
// made after them, so that its pixel format suits the device's context. SDL's video must be up.
void SetGlWindowAttributes();

struct GlContext;

// The device over OpenGL 3.3 (core profile) on an SDL window. The back buffer, render targets
// and texture levels are framebuffer objects over textures, rows stored top row first; Present
// copies the back buffer into the window and swaps. Managed textures keep a copy in system memory
// (locks read and write it, unlocks upload it); render-target textures are read from the device.
// A device created to wait for the vertical retrace presents at most once per refresh period of
// its display, also where the swap does not wait (RetracePacer).
// Every texture format is stored as 32-bit ARGB; the device offers no 24-bit or packed-YUV
// textures, so callers fall back to ARGB.
//
// The adapter reports the limits a 3D device of the platform's kind would report: textures of
// power-of-two sides up to the library's maximum, an aspect ratio of at most 8, the desktop mode
// and display modes from SDL. The device is never lost.
//
// Threads: used on the thread that made it; textures destroyed on another thread are freed at the
// device's next call.
class GlDevice final : public Device {
public:
    // Opens SDL's video and a hidden window with an OpenGL context; Usable() tells whether that
    // worked.
    GlDevice();
    ~GlDevice() override;
    GlDevice(const GlDevice&) = delete;
    GlDevice& operator=(const GlDevice&) = delete;

    bool Usable() const;

    using Device::SetRenderState;
    using Device::SetTextureStageState;

    DeviceResult GetAdapterIdentifier(AdapterIdentifier& out) override;
    DeviceResult GetDeviceCaps(DeviceCaps& out) override;
    DeviceResult GetAdapterDisplayMode(DisplayMode& out) override;
    int GetAdapterModeCount() override;
    DeviceResult EnumAdapterModes(int index, DisplayMode& out) override;
    void GetClientSize(Window* window, int& width, int& height) override;
    void GetCursorPosition(Window* window, int& x, int& y) override;
    DeviceResult CreateDevice(const PresentParameters& parameters) override;
    void ReleaseDevice() override;
    bool HasDevice() const override { return mCreated; }
    DeviceResult TestCooperativeLevel() override;
    DeviceResult GetRenderTarget(std::shared_ptr<Surface>& out) override;
    DeviceResult SetRenderTarget(const std::shared_ptr<Surface>& target) override;
    DeviceResult GetBackBuffer(int index, std::shared_ptr<Surface>& out) override;
    DeviceResult CreateRenderTarget(
        int width, int height, PixelFormat format, bool lockable, std::shared_ptr<Surface>& out) override;
    DeviceResult CreateTexture(int width, int height, int levels, TextureUsage usage, PixelFormat format,
        MemoryPool pool, std::shared_ptr<Texture>& out) override;
    DeviceResult CreateVertexBuffer(unsigned bytes, std::shared_ptr<VertexBuffer>& out) override;
    DeviceResult CreateIndexBuffer(unsigned bytes, std::shared_ptr<IndexBuffer>& out) override;
    DeviceResult CopyRects(Surface& source, Surface& destination) override;
    DeviceResult SetRenderState(RenderStateType state, std::uint32_t value) override;
    DeviceResult SetTextureStageState(int stage, TextureStageStateType state, std::uint32_t value) override;
    DeviceResult SetTexture(int stage, const std::shared_ptr<Texture>& texture) override;
    DeviceResult SetVertexFormat(VertexFormat format) override;
    DeviceResult SetStreamSource(
        int stream, const std::shared_ptr<VertexBuffer>& buffer, unsigned stride) override;
    DeviceResult SetIndices(const std::shared_ptr<IndexBuffer>& buffer, unsigned baseVertex) override;
    DeviceResult SetViewport(const Viewport& viewport) override;
    DeviceResult Clear(
        int count, const DeviceRect* rects, std::uint32_t color, float z, std::uint32_t stencil) override;
    DeviceResult BeginScene() override;
    DeviceResult EndScene() override;
    DeviceResult DrawPrimitive(PrimitiveType type, unsigned startVertex, unsigned primitiveCount) override;
    DeviceResult DrawIndexedPrimitive(PrimitiveType type, unsigned minIndex, unsigned numVertices,
        unsigned startIndex, unsigned primitiveCount) override;
    DeviceResult Present(const DeviceRect* source, const DeviceRect* destination) override;

private:
    struct State;

    SDL_Window* DrawWindow() const;
    DeviceResult PrepareDraw();

    std::shared_ptr<GlContext> mContext;
    std::unique_ptr<State> mState;
    bool mCreated = false;
};

} // namespace Plat
