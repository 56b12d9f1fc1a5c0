#pragma once

#include "platform/Device.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Plat {

// A device for tests: it draws nothing, but records every draw call with the vertices, indices
// and states it was made with, every clear, present and state change, and keeps textures and
// surfaces in system memory so that uploads, copies and read-backs can be checked. What the
// adapter reports and which calls fail are set through its Config.
//
// Checks the device's own rules too: a draw while the stream or index buffer is locked, or one
// that reaches past a buffer, fails with kDeviceErrInvalidCall and counts in invalidCalls.
class RecordingDevice final : public Device {
public:
    struct Config {
        AdapterIdentifier identifier { "recording", "Recording device", 0x10DE, 0x611,
            0x0006000E000A0C3Full };
        DeviceResult identifierResult = kDeviceOk;
        DeviceCaps caps { false, 2048, 2048, 8 };
        DeviceResult capsResult = kDeviceOk;
        DisplayMode desktop { 1280, 1024, 60, PixelFormat::X8R8G8B8 };
        DeviceResult desktopResult = kDeviceOk;
        std::vector<DisplayMode> modes { { 1024, 768, 60, PixelFormat::X8R8G8B8 },
            { 1280, 1024, 60, PixelFormat::X8R8G8B8 } };
        int clientWidth = 1024;
        int clientHeight = 768;
        DeviceResult createDeviceResult = kDeviceOk;
        DeviceResult vertexBufferResult = kDeviceOk;
        DeviceResult indexBufferResult = kDeviceOk;
        DeviceResult renderTargetResult = kDeviceOk;
        DeviceResult cooperativeLevel = kDeviceOk;
        // Texture creations that succeed before every further one fails (-1: all succeed).
        int texturesBeforeFailure = -1;
        // Formats whose textures cannot be made.
        std::vector<PixelFormat> unsupportedTextureFormats { PixelFormat::R8G8B8, PixelFormat::YUY2,
            PixelFormat::UYVY };
        bool textureLockFails = false;
    };

    struct DrawCall {
        PrimitiveType type = PrimitiveType::TriangleStrip;
        bool indexed = false;
        unsigned startVertex = 0; // DrawPrimitive's first vertex, or the minimum index
        unsigned vertexCount = 0;
        unsigned startIndex = 0;
        unsigned primitiveCount = 0;
        std::vector<DeviceVertex> vertices; // vertexCount vertices from startVertex
        std::vector<std::uint16_t> indices; // as stored (numbered from the stream's start)
        int textureId = 0; // stage 0's texture, 0 for none
        std::uint32_t srcBlend = 0;
        std::uint32_t destBlend = 0;
        std::uint32_t colorOp = 0;
        std::uint32_t minFilter = 0;
        std::uint32_t colorWriteMask = 0;
        Viewport viewport;
        int targetId = 0; // the render target's surface id

        // The vertices in drawing order: through the indices when indexed.
        std::vector<DeviceVertex> Sequence() const;
    };

    struct ClearCall {
        std::vector<DeviceRect> rects;
        std::uint32_t color = 0;
        int targetId = 0;
    };

    struct PresentCall {
        bool hasSource = false;
        DeviceRect source;
        bool hasDestination = false;
        DeviceRect destination;
    };

    struct StateCall {
        int stage = -1; // -1 for a render state
        std::uint32_t state = 0;
        std::uint32_t value = 0;
    };

    struct TextureInfo {
        int id = 0;
        int width = 0;
        int height = 0;
        PixelFormat format = PixelFormat::Unknown;
        MemoryPool pool = MemoryPool::Managed;
        TextureUsage usage = TextureUsage::Normal;
    };

    RecordingDevice();
    explicit RecordingDevice(const Config& config);
    ~RecordingDevice() override;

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

    // The id of a texture or surface made by this device (0 for null).
    static int IdOf(const Texture* texture);
    static int IdOf(const Surface* surface);
    // The pixels of a surface or texture level, row by row (width × height values).
    static std::vector<std::uint32_t> PixelsOf(Surface& surface);

    // Render-state and texture-stage values of the moment.
    std::uint32_t RenderStateValue(RenderStateType state) const;
    std::uint32_t StageStateValue(TextureStageStateType state) const;
    int BackBufferId() const;

    Config config;
    PresentParameters presentParameters;
    int cursorX = 0;
    int cursorY = 0;

    std::vector<DrawCall> draws;
    std::vector<ClearCall> clears;
    std::vector<PresentCall> presents;
    std::vector<StateCall> stateCalls; // render and texture-stage states, in order
    std::vector<int> textureBinds; // SetTexture of stage 0: the texture id, in order
    std::vector<int> renderTargets; // SetRenderTarget: the surface id, in order
    std::vector<TextureInfo> texturesMade;
    std::vector<std::pair<int, int>> copies; // CopyRects: source and destination ids
    int devicesCreated = 0;
    int devicesReleased = 0;
    int scenesBegun = 0;
    int scenesEnded = 0;
    int invalidCalls = 0;

    int liveTextures = 0; // textures of this device not yet destroyed

private:
    class MemSurface;
    class MemTexture;
    class MemBuffer;
    class MemVertexBuffer;
    class MemIndexBuffer;

    DeviceResult Invalid();
    DeviceResult RecordDraw(DrawCall call, unsigned indexCount);

    bool mCreated = false;
    int mTexturesMade = 0;
    std::shared_ptr<Surface> mBackBuffer;
    std::shared_ptr<Surface> mTarget;
    std::shared_ptr<Texture> mTexture;
    std::shared_ptr<VertexBuffer> mStream;
    unsigned mStride = 0;
    std::shared_ptr<IndexBuffer> mIndices;
    Viewport mViewport;
    std::vector<std::uint32_t> mRenderStates;
    std::vector<std::uint32_t> mStageStates;
    // This device while it lives, for its textures, which may outlive it.
    std::shared_ptr<RecordingDevice*> mSelf;
    std::shared_ptr<RecordingDevice*> mMakerSlot; // the maker's Last(), cleared at destruction

    friend class RecordingDeviceMaker;
};

// Installs itself as the device maker for its lifetime; each device it makes gets the config and
// is reachable through Last() until it is destroyed.
class RecordingDeviceMaker final : public DeviceMaker {
public:
    RecordingDeviceMaker();
    explicit RecordingDeviceMaker(const RecordingDevice::Config& config);
    ~RecordingDeviceMaker() override;
    RecordingDeviceMaker(const RecordingDeviceMaker&) = delete;
    RecordingDeviceMaker& operator=(const RecordingDeviceMaker&) = delete;

    std::unique_ptr<Device> MakeDevice() override;

    // The last device made, or null once it is gone.
    RecordingDevice* Last() const { return *mLast; }

    RecordingDevice::Config config;
    // MakeDevice answers null (no graphics system) while set.
    bool failMaking = false;

private:
    std::shared_ptr<RecordingDevice*> mLast;
};

} // namespace Plat
