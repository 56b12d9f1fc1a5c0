#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

namespace Plat {

// The framework's window (declared by the window layer); the device only passes it on.
class Window;

// Result of a device call: 0 or more is success, negative a failure. The failure codes are the
// device layer's own; callers show them in hexadecimal.
using DeviceResult = std::int32_t;

inline constexpr DeviceResult kDeviceOk = 0;
inline constexpr DeviceResult kDeviceErrInvalidCall = std::int32_t(0x8C5E0001u);
inline constexpr DeviceResult kDeviceErrNotAvailable = std::int32_t(0x8C5E0002u);
inline constexpr DeviceResult kDeviceErrOutOfMemory = std::int32_t(0x8C5E0003u);
inline constexpr DeviceResult kDeviceErrDeviceLost = std::int32_t(0x8C5E0004u);
inline constexpr DeviceResult kDeviceErrDeviceNotReset = std::int32_t(0x8C5E0005u);
// A failure of the graphics library underneath: its own error number in the low 16 bits.
inline constexpr DeviceResult kDeviceErrLibrary = std::int32_t(0x8C5F0000u);

inline constexpr bool DeviceFailed(DeviceResult result)
{
    return result < 0;
}

enum class PixelFormat : std::uint32_t {
    Unknown,
    R8G8B8,
    X8R8G8B8,
    A8R8G8B8,
    A1R5G5B5,
    X1R5G5B5,
    R5G6B5,
    YUY2, // packed YUV 4:2:2, Y0 U Y1 V
    UYVY, // packed YUV 4:2:2, U Y0 V Y1
};

// The format's name as the log shows it ("X8R8G8B8").
const char* PixelFormatName(PixelFormat format);

// Where a resource lives: Default is the device's memory only (lost with the device), Managed is
// kept by the device and restored by it.
enum class MemoryPool : std::uint32_t { Default, Managed };
enum class TextureUsage : std::uint32_t { Normal, RenderTarget };
enum class SwapEffect : std::uint32_t { Copy, CopyVSync };
enum class PresentInterval : std::uint32_t { Default, One, Immediate };
enum class PrimitiveType : std::uint32_t { LineList, TriangleStrip };
// The one vertex layout of the device: DeviceVertex.
enum class VertexFormat : std::uint32_t { TransformedColorTex1 };

enum class RenderStateType : std::uint32_t {
    Lighting, // bool
    DitherEnable, // bool
    SpecularEnable, // bool
    CullMode, // CullMode
    ZEnable, // bool
    ZWriteEnable, // bool
    AlphaBlendEnable, // bool
    SrcBlend, // BlendFactor
    DestBlend, // BlendFactor
    ColorWriteEnable, // bits: red 1, green 2, blue 4, alpha 8
};

enum class CullMode : std::uint32_t { None, Clockwise, CounterClockwise };
enum class BlendFactor : std::uint32_t {
    Zero,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestColor,
    InvDestColor,
};

enum class TextureStageStateType : std::uint32_t {
    ColorOp, // TextureOp
    ColorArg1, // TextureArg
    ColorArg2, // TextureArg
    AlphaOp, // TextureOp
    AlphaArg1, // TextureArg
    AlphaArg2, // TextureArg
    AddressU, // TextureAddress
    AddressV, // TextureAddress
    MinFilter, // TextureFilter
    MagFilter, // TextureFilter
    MipFilter, // TextureFilter
};

// Modulate: arg1 × arg2; Add: arg1 + arg2, saturated.
enum class TextureOp : std::uint32_t { Modulate, Add };
enum class TextureArg : std::uint32_t { Diffuse, Texture };
enum class TextureAddress : std::uint32_t { Wrap, Clamp };
enum class TextureFilter : std::uint32_t { None, Point, Linear };

struct AdapterIdentifier {
    std::string driver;
    std::string description;
    std::uint32_t vendorId = 0;
    std::uint32_t deviceId = 0;
    // Four 16-bit parts, most significant first.
    std::uint64_t driverVersion = 0;
};

struct DeviceCaps {
    // Textures whose sides are not powers of two work (with clamped addressing, one level).
    bool nonPow2Conditional = false;
    int maxTextureWidth = 0;
    int maxTextureHeight = 0;
    // Largest ratio of the longer side to the shorter; 0 when the device states none.
    int maxTextureAspectRatio = 0;
};

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;
    PixelFormat format = PixelFormat::Unknown;
};

struct PresentParameters {
    int backBufferWidth = 0;
    int backBufferHeight = 0;
    PixelFormat backBufferFormat = PixelFormat::Unknown;
    int backBufferCount = 1;
    SwapEffect swapEffect = SwapEffect::Copy;
    Window* window = nullptr; // null: a window of the device's own
    bool windowed = true;
    bool lockableBackBuffer = false;
    PresentInterval interval = PresentInterval::Default;
};

// A rectangle by its edges: x1, y1 inside, x2, y2 just outside.
struct DeviceRect {
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    bool operator==(const DeviceRect&) const = default;
};

// Locked pixels: rows of 32-bit 0xAARRGGBB values (every format is held with four bytes per
// pixel), pitch bytes apart, top row first.
struct LockedRect {
    int pitch = 0;
    void* bits = nullptr;
};

enum LockFlags : unsigned {
    LockReadOnly = 1, // the contents are read, not written
    LockNoSysLock = 2,
};

// Depth is kept but unused: the device draws without a depth buffer.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minZ = 0;
    float maxZ = 1;
    bool operator==(const Viewport&) const = default;
};

// A vertex already in target pixels (28 bytes): z is 0 and rhw 1 for 2D drawing; the colour is
// 0xAARRGGBB; u and v are fractions of the texture.
struct DeviceVertex {
    float x = 0;
    float y = 0;
    float z = 0;
    float rhw = 1;
    std::uint32_t color = 0;
    float u = 0;
    float v = 0;
};
static_assert(sizeof(DeviceVertex) == 28);

// A picture the device draws into or copies from: the back buffer, a render target, or one level
// of a texture.
class Surface {
public:
    virtual ~Surface() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual PixelFormat GetFormat() const = 0;
    // rect null: the whole surface.
    virtual DeviceResult LockRect(LockedRect& out, const DeviceRect* rect, unsigned flags) = 0;
    virtual DeviceResult UnlockRect() = 0;
};

class Texture {
public:
    virtual ~Texture() = default;
    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual PixelFormat GetFormat() const = 0;
    // Only level 0 exists. rect null: the whole level. Writes reach the device at UnlockRect.
    virtual DeviceResult LockRect(int level, LockedRect& out, const DeviceRect* rect, unsigned flags) = 0;
    virtual DeviceResult UnlockRect(int level) = 0;
    // The level as a surface that can be a render target or the destination of a copy. It shares
    // the texture's pixels and keeps the texture alive.
    virtual DeviceResult GetSurfaceLevel(int level, std::shared_ptr<Surface>& out) = 0;
};

// Write-only vertex storage; the data given at Lock reaches the device at Unlock.
class VertexBuffer {
public:
    virtual ~VertexBuffer() = default;
    virtual unsigned GetSize() const = 0; // bytes
    // size 0: from offset to the end.
    virtual DeviceResult Lock(unsigned offset, unsigned size, void*& data, unsigned flags) = 0;
    virtual DeviceResult Unlock() = 0;
};

// Write-only 16-bit index storage.
class IndexBuffer {
public:
    virtual ~IndexBuffer() = default;
    virtual unsigned GetSize() const = 0; // bytes
    virtual DeviceResult Lock(unsigned offset, unsigned size, void*& data, unsigned flags) = 0;
    virtual DeviceResult Unlock() = 0;
};

// The drawing device of the display, in place of the platform's 3D interface: the adapter it runs
// on (identity, capabilities, display modes), and, once created with present parameters, the
// device itself with its surfaces, textures, buffers, states and draw calls.
//
// Coordinates are target pixels with pixel centres on whole numbers; vertices are not moved by
// the viewport, which only bounds drawing and clearing. Triangles are not culled. Clear writes
// all four channels whatever the colour write mask.
//
// Threads: the device and its objects are used on one thread (the main thread), except that
// textures may be destroyed on any thread.
class Device {
public:
    virtual ~Device() = default;

    // The adapter; answers without a created device.
    virtual DeviceResult GetAdapterIdentifier(AdapterIdentifier& out) = 0;
    virtual DeviceResult GetDeviceCaps(DeviceCaps& out) = 0;
    virtual DeviceResult GetAdapterDisplayMode(DisplayMode& out) = 0;
    virtual int GetAdapterModeCount() = 0;
    virtual DeviceResult EnumAdapterModes(int index, DisplayMode& out) = 0;

    // The window's client area in pixels (window null: the device's own window).
    virtual void GetClientSize(Window* window, int& width, int& height) = 0;
    // The pointer in the window's client coordinates.
    virtual void GetCursorPosition(Window* window, int& x, int& y) = 0;

    // Makes the device; it must not exist yet.
    virtual DeviceResult CreateDevice(const PresentParameters& parameters) = 0;
    // Frees the device and the device's own objects; nothing without one. Objects still held by
    // callers stay valid to destroy but do nothing more.
    virtual void ReleaseDevice() = 0;
    virtual bool HasDevice() const = 0;
    // kDeviceOk while the device can draw; kDeviceErrDeviceLost or kDeviceErrDeviceNotReset
    // when it cannot.
    virtual DeviceResult TestCooperativeLevel() = 0;

    virtual DeviceResult GetRenderTarget(std::shared_ptr<Surface>& out) = 0;
    virtual DeviceResult SetRenderTarget(const std::shared_ptr<Surface>& target) = 0;
    virtual DeviceResult GetBackBuffer(int index, std::shared_ptr<Surface>& out) = 0;
    virtual DeviceResult CreateRenderTarget(
        int width, int height, PixelFormat format, bool lockable, std::shared_ptr<Surface>& out)
        = 0;
    // One level only. New textures hold transparent black.
    virtual DeviceResult CreateTexture(int width, int height, int levels, TextureUsage usage,
        PixelFormat format, MemoryPool pool, std::shared_ptr<Texture>& out)
        = 0;
    virtual DeviceResult CreateVertexBuffer(unsigned bytes, std::shared_ptr<VertexBuffer>& out) = 0;
    virtual DeviceResult CreateIndexBuffer(unsigned bytes, std::shared_ptr<IndexBuffer>& out) = 0;
    // Copies the whole source into the destination's top-left corner (the common part of both).
    virtual DeviceResult CopyRects(Surface& source, Surface& destination) = 0;

    virtual DeviceResult SetRenderState(RenderStateType state, std::uint32_t value) = 0;
    virtual DeviceResult SetTextureStageState(int stage, TextureStageStateType state, std::uint32_t value)
        = 0;
    // Null: no texture; sampling then gives opaque white.
    virtual DeviceResult SetTexture(int stage, const std::shared_ptr<Texture>& texture) = 0;
    virtual DeviceResult SetVertexFormat(VertexFormat format) = 0;
    virtual DeviceResult SetStreamSource(
        int stream, const std::shared_ptr<VertexBuffer>& buffer, unsigned stride)
        = 0;
    virtual DeviceResult SetIndices(const std::shared_ptr<IndexBuffer>& buffer, unsigned baseVertex) = 0;
    virtual DeviceResult SetViewport(const Viewport& viewport) = 0;

    // Clears the rectangles (count 0: the whole viewport) within the viewport.
    virtual DeviceResult Clear(
        int count, const DeviceRect* rects, std::uint32_t color, float z, std::uint32_t stencil)
        = 0;
    virtual DeviceResult BeginScene() = 0;
    virtual DeviceResult EndScene() = 0;
    virtual DeviceResult DrawPrimitive(PrimitiveType type, unsigned startVertex, unsigned primitiveCount) = 0;
    // Indices count from the stream's first vertex; minIndex and numVertices bound the vertices used.
    virtual DeviceResult DrawIndexedPrimitive(PrimitiveType type, unsigned minIndex, unsigned numVertices,
        unsigned startIndex, unsigned primitiveCount)
        = 0;
    // Shows the source part of the back buffer (null: all) in the destination part of the window
    // (null: all).
    virtual DeviceResult Present(const DeviceRect* source, const DeviceRect* destination) = 0;

    // The enumerated forms of SetRenderState and SetTextureStageState.
    template <class E>
    requires std::is_enum_v<E> DeviceResult SetRenderState(RenderStateType state, E value)
    {
        return SetRenderState(state, static_cast<std::uint32_t>(value));
    }
    template <class E>
    requires std::is_enum_v<E> DeviceResult SetTextureStageState(
        int stage, TextureStageStateType state, E value)
    {
        return SetTextureStageState(stage, state, static_cast<std::uint32_t>(value));
    }
};

// Makes device objects in place of the system's; tests install a recording one.
class DeviceMaker {
public:
    virtual ~DeviceMaker() = default;
    // A new device object, or null when no graphics system is available.
    virtual std::unique_ptr<Device> MakeDevice() = 0;
};

// A new device object of the installed maker (the OpenGL device unless one was installed); null
// when no graphics system is available.
std::unique_ptr<Device> MakeDevice();

// Installs a maker for the whole process; nullptr puts the OpenGL device back. The caller keeps
// ownership and must keep the maker alive while it is installed.
void SetDeviceMaker(DeviceMaker* maker);

} // namespace Plat
