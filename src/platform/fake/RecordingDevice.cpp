/*
 * Stands in for a graphics device by keeping surfaces, textures and buffers in ordinary memory and
 * logging what is asked of it. A call is first checked against the rules the device enforces.
 * Misuse is counted through Invalid, while failures chosen in the configuration are returned
 * without being counted. Draws go through RecordDraw, which copies the vertices, indices and
 * current state, so a record stays true after the caller reuses its buffers. Clears and surface
 * copies do change pixels, but draws only leave records. The device must be created before
 * resources are made, and draws must fall between BeginScene and EndScene. The maker at the end
 * hands out such devices and keeps track of the latest one.
 */
#include "platform/fake/RecordingDevice.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace Plat {
namespace {

// Shared by surfaces and textures of all devices in the process, so an id names one object only.
// It starts at 1 because IdOf answers 0 for no object.
std::atomic<int> gNextId { 1 };

// A line list takes two vertices per line, so 3 lines need 6. Other types are counted as connected
// runs, where each primitive after the first adds one vertex: 2 triangles need 4. For indexed
// draws the same figure is the number of indices.
unsigned VerticesOf(PrimitiveType type, unsigned primitives)
{
    return type == PrimitiveType::LineList ? primitives * 2 : primitives + 2;
}

using Pixels = std::shared_ptr<std::vector<std::uint32_t>>;

// Uses one 32-bit word per pixel whatever the format, starting at zero. The sizes are widened
// before multiplying so that the product is not computed in int.
Pixels NewPixels(int width, int height)
{
    return std::make_shared<std::vector<std::uint32_t>>(std::size_t(width) * std::size_t(height), 0u);
}

// A null rect selects the whole area. The right and bottom edges are exclusive: on a 64x32 image,
// {0, 0, 64, 32} is accepted, while {10, 0, 10, 5} is refused as empty. On refusal the out value
// has still been written, so callers must test the result first.
bool LockArea(int width, int height, const DeviceRect* rect, DeviceRect& out)
{
    out = rect ? *rect : DeviceRect { 0, 0, width, height };
    return out.x1 >= 0 && out.y1 >= 0 && out.x2 <= width && out.y2 <= height && out.x1 < out.x2
        && out.y1 < out.y2;
}

} // namespace

// An image in memory: a back buffer, a render target or the view of a texture's level. The pixel
// store is shared, so writing through a texture's surface changes the texture as well.
class RecordingDevice::MemSurface final : public Surface {
public:
    MemSurface(int width, int height, PixelFormat format, Pixels pixels, std::shared_ptr<Texture> owner)
        : id(gNextId++)
        , width(width)
        , height(height)
        , format(format)
        , pixels(std::move(pixels))
        , owner(std::move(owner))
    {
    }

    int GetWidth() const override { return width; }
    int GetHeight() const override { return height; }
    PixelFormat GetFormat() const override { return format; }

    DeviceResult LockRect(LockedRect& out, const DeviceRect* rect, unsigned) override
    {
        DeviceRect area;
        // Only one lock may be open at a time. Refusals here go straight back to the caller and do
        // not add to the device's count of invalid calls.
        if (locked || !LockArea(width, height, rect, area))
            return kDeviceErrInvalidCall;
        locked = true;
        // The pitch is in bytes but the offset below is in pixels, as the data pointer steps by
        // 32-bit words. With width 64, an area starting at (3, 2) begins at word 2 * 64 + 3 = 131
        // and has a pitch of 256.
        out.pitch = width * 4;
        out.bits = pixels->data() + std::size_t(area.y1) * std::size_t(width) + std::size_t(area.x1);
        return kDeviceOk;
    }

    DeviceResult UnlockRect() override
    {
        if (!locked)
            return kDeviceErrInvalidCall;
        locked = false;
        return kDeviceOk;
    }

    const int id;
    const int width;
    const int height;
    const PixelFormat format;
    Pixels pixels;
    std::shared_ptr<Texture> owner; // the texture whose level this is, kept alive
    bool locked = false;
};

// A single-level texture that may outlive its device. It reaches the device through a shared slot,
// which the device's destructor sets to null, and not through a direct pointer.
class RecordingDevice::MemTexture final : public Texture, public std::enable_shared_from_this<MemTexture> {
public:
    MemTexture(const TextureInfo& info, std::shared_ptr<RecordingDevice*> device)
        : info(info)
        , pixels(NewPixels(info.width, info.height))
        , device(std::move(device))
    {
    }

    ~MemTexture() override
    {
        // The slot is null once the device is gone, and then there is no counter left to lower.
        if (*device)
            --(*device)->liveTextures;
    }

    int GetWidth() const override { return info.width; }
    int GetHeight() const override { return info.height; }
    PixelFormat GetFormat() const override { return info.format; }

    DeviceResult LockRect(int level, LockedRect& out, const DeviceRect* rect, unsigned) override
    {
        DeviceRect area;
        if (level != 0 || locked || !LockArea(info.width, info.height, rect, area))
            return kDeviceErrInvalidCall;
        // The configured failure is tested before the lock flag is set, so the texture stays
        // unlocked after it.
        if (*device && (*device)->config.textureLockFails)
            return kDeviceErrInvalidCall;
        locked = true;
        out.pitch = info.width * 4;
        out.bits = pixels->data() + std::size_t(area.y1) * std::size_t(info.width) + std::size_t(area.x1);
        return kDeviceOk;
    }

    DeviceResult UnlockRect(int level) override
    {
        if (level != 0 || !locked)
            return kDeviceErrInvalidCall;
        locked = false;
        return kDeviceOk;
    }

    DeviceResult GetSurfaceLevel(int level, std::shared_ptr<Surface>& out) override
    {
        if (level != 0)
            return kDeviceErrInvalidCall;
        // The surface is made on first request and then reused, so the level keeps one id across
        // calls and draws to it can be matched. It gets no owner, because a texture owning a
        // surface that owned the texture would never be freed.
        if (!surface)
            surface = std::make_shared<MemSurface>(info.width, info.height, info.format, pixels, nullptr);
        // The returned handle keeps the texture alive; the texture keeps only the pixels' view.
        out = std::shared_ptr<Surface>(shared_from_this(), surface.get());
        return kDeviceOk;
    }

    const TextureInfo info;
    Pixels pixels;
    std::shared_ptr<MemSurface> surface;
    std::shared_ptr<RecordingDevice*> device;
    bool locked = false;
};

// Byte storage and a single-lock rule shared by the vertex and index buffers. RecordDraw reads the
// data and the lock flag directly.
class RecordingDevice::MemBuffer {
public:
    explicit MemBuffer(unsigned bytes)
        : data(bytes)
    {
    }

    DeviceResult LockBytes(unsigned offset, unsigned size, void*& out)
    {
        // Size 0 means everything from the offset to the end: offset 40 in a 100-byte buffer gives
        // 60 bytes. The offset test keeps the subtraction from wrapping; an offset past the end
        // keeps size 0 and is refused by the next check.
        if (size == 0 && offset <= data.size())
            size = unsigned(data.size()) - offset;
        if (locked || std::size_t(offset) + size > data.size())
            return kDeviceErrInvalidCall;
        locked = true;
        out = data.data() + offset;
        return kDeviceOk;
    }

    DeviceResult UnlockBytes()
    {
        if (!locked)
            return kDeviceErrInvalidCall;
        locked = false;
        return kDeviceOk;
    }

    std::vector<std::uint8_t> data;
    bool locked = false;
};

class RecordingDevice::MemVertexBuffer final : public VertexBuffer, public MemBuffer {
public:
    using MemBuffer::MemBuffer;
    unsigned GetSize() const override { return unsigned(data.size()); }
    // The last argument is ignored, so earlier contents are still there after any lock.
    DeviceResult Lock(unsigned offset, unsigned size, void*& out, unsigned) override
    {
        return LockBytes(offset, size, out);
    }
    DeviceResult Unlock() override { return UnlockBytes(); }
};

class RecordingDevice::MemIndexBuffer final : public IndexBuffer, public MemBuffer {
public:
    using MemBuffer::MemBuffer;
    unsigned GetSize() const override { return unsigned(data.size()); }
    DeviceResult Lock(unsigned offset, unsigned size, void*& out, unsigned) override
    {
        return LockBytes(offset, size, out);
    }
    DeviceResult Unlock() override { return UnlockBytes(); }
};

// Gives the vertices in the order they are drawn, resolving indices where the draw has them, so
// indexed and plain draws can be compared alike.
std::vector<DeviceVertex> RecordingDevice::DrawCall::Sequence() const
{
    if (!indexed)
        return vertices;
    std::vector<DeviceVertex> out;
    // Indices count from the start of the stream, but the saved vertices begin at startVertex.
    // With startVertex 4, index 6 reads saved vertex 2. RecordDraw has already refused indices
    // outside the saved range.
    for (std::uint16_t index : indices)
        out.push_back(vertices.at(index - startVertex));
    return out;
}

RecordingDevice::RecordingDevice()
    : RecordingDevice(Config())
{
}

// The state tables are sized by the highest enumerator they must hold, so a state added after it
// needs a larger table. The self slot is what textures use to find the device.
RecordingDevice::RecordingDevice(const Config& config)
    : config(config)
    , mRenderStates(std::size_t(RenderStateType::ColorWriteEnable) + 1, 0u)
    , mStageStates(std::size_t(TextureStageStateType::MipFilter) + 1, 0u)
    , mSelf(std::make_shared<RecordingDevice*>(this))
{
}

// Nulls the self slot before the members are destroyed, so a texture released by them or held by a
// caller no longer touches this object.
RecordingDevice::~RecordingDevice()
{
    *mSelf = nullptr;
    // The maker's slot names only its latest device. If it made A and then B, destroying A must
    // leave the slot pointing at B.
    if (mMakerSlot && *mMakerSlot == this)
        *mMakerSlot = nullptr;
}

// The common exit for misuse: a test can check the counter to learn that a caller broke a rule
// even if the caller ignored the result.
DeviceResult RecordingDevice::Invalid()
{
    ++invalidCalls;
    return kDeviceErrInvalidCall;
}

DeviceResult RecordingDevice::GetAdapterIdentifier(AdapterIdentifier& out)
{
    // A failure set in the configuration leaves the out value untouched and is not counted as
    // misuse. The caps and desktop mode queries below work the same way.
    if (DeviceFailed(config.identifierResult))
        return config.identifierResult;
    out = config.identifier;
    return kDeviceOk;
}

DeviceResult RecordingDevice::GetDeviceCaps(DeviceCaps& out)
{
    if (DeviceFailed(config.capsResult))
        return config.capsResult;
    out = config.caps;
    return kDeviceOk;
}

DeviceResult RecordingDevice::GetAdapterDisplayMode(DisplayMode& out)
{
    if (DeviceFailed(config.desktopResult))
        return config.desktopResult;
    out = config.desktop;
    return kDeviceOk;
}

int RecordingDevice::GetAdapterModeCount()
{
    return int(config.modes.size());
}

DeviceResult RecordingDevice::EnumAdapterModes(int index, DisplayMode& out)
{
    if (index < 0 || index >= int(config.modes.size()))
        return Invalid();
    out = config.modes[std::size_t(index)];
    return kDeviceOk;
}

void RecordingDevice::GetClientSize(Window*, int& width, int& height)
{
    width = config.clientWidth;
    height = config.clientHeight;
}

void RecordingDevice::GetCursorPosition(Window*, int& x, int& y)
{
    x = cursorX;
    y = cursorY;
}

DeviceResult RecordingDevice::CreateDevice(const PresentParameters& parameters)
{
    // A device must be released before it is created again. The configured failure comes before
    // the size check, so a bad size is not counted while creation is set to fail.
    if (mCreated)
        return Invalid();
    if (DeviceFailed(config.createDeviceResult))
        return config.createDeviceResult;
    if (parameters.backBufferWidth <= 0 || parameters.backBufferHeight <= 0)
        return Invalid();
    presentParameters = parameters;
    mCreated = true;
    ++devicesCreated;
    mBackBuffer = std::make_shared<MemSurface>(parameters.backBufferWidth, parameters.backBufferHeight,
        parameters.backBufferFormat, NewPixels(parameters.backBufferWidth, parameters.backBufferHeight),
        nullptr);
    // Drawing starts on the back buffer with a viewport covering it, so the target is never null
    // while the device is created.
    mTarget = mBackBuffer;
    mViewport = { 0, 0, parameters.backBufferWidth, parameters.backBufferHeight, 0, 1 };
    // A device created again must not inherit state from its predecessor. The blend factors One
    // and Zero make the source replace what is in the target.
    std::fill(mRenderStates.begin(), mRenderStates.end(), 0u);
    std::fill(mStageStates.begin(), mStageStates.end(), 0u);
    mRenderStates[std::size_t(RenderStateType::SrcBlend)] = std::uint32_t(BlendFactor::One);
    mRenderStates[std::size_t(RenderStateType::DestBlend)] = std::uint32_t(BlendFactor::Zero);
    mRenderStates[std::size_t(RenderStateType::ColorWriteEnable)] = 0xF;
    return kDeviceOk;
}

void RecordingDevice::ReleaseDevice()
{
    // A repeated release does nothing, so devicesReleased counts real releases only.
    if (!mCreated)
        return;
    mCreated = false;
    ++devicesReleased;
    // Drops only the device's own references; resources the caller still holds stay alive, and
    // live textures stay counted.
    mBackBuffer.reset();
    mTarget.reset();
    mTexture.reset();
    mStream.reset();
    mIndices.reset();
}

DeviceResult RecordingDevice::TestCooperativeLevel()
{
    // Without a created device the answer is a lost device, and asking is not counted as misuse.
    return mCreated ? config.cooperativeLevel : kDeviceErrDeviceLost;
}

DeviceResult RecordingDevice::GetRenderTarget(std::shared_ptr<Surface>& out)
{
    if (!mCreated)
        return Invalid();
    out = mTarget;
    return kDeviceOk;
}

DeviceResult RecordingDevice::SetRenderTarget(const std::shared_ptr<Surface>& target)
{
    // The cast yields null for a null target as well as for a surface of another kind. To go back
    // to the back buffer, the caller must pass that surface itself.
    if (!mCreated || !dynamic_cast<MemSurface*>(target.get()))
        return Invalid();
    mTarget = target;
    // The old viewport may not fit the new target, so it is reset to cover it. A caller wanting a
    // smaller viewport must set it after this call.
    mViewport = { 0, 0, target->GetWidth(), target->GetHeight(), 0, 1 };
    renderTargets.push_back(IdOf(target.get()));
    return kDeviceOk;
}

DeviceResult RecordingDevice::GetBackBuffer(int index, std::shared_ptr<Surface>& out)
{
    if (!mCreated || index != 0)
        return Invalid();
    out = mBackBuffer;
    return kDeviceOk;
}

DeviceResult RecordingDevice::CreateRenderTarget(
    int width, int height, PixelFormat format, bool, std::shared_ptr<Surface>& out)
{
    // The arguments are checked before the configured failure, so a bad size counts as misuse even
    // when render targets are set to fail.
    if (!mCreated || width <= 0 || height <= 0)
        return Invalid();
    if (DeviceFailed(config.renderTargetResult))
        return config.renderTargetResult;
    out = std::make_shared<MemSurface>(width, height, format, NewPixels(width, height), nullptr);
    return kDeviceOk;
}

DeviceResult RecordingDevice::CreateTexture(int width, int height, int levels, TextureUsage usage,
    PixelFormat format, MemoryPool pool, std::shared_ptr<Texture>& out)
{
    if (!mCreated || levels != 1 || width <= 0 || height <= 0 || width > config.caps.maxTextureWidth
        || height > config.caps.maxTextureHeight)
        return Invalid();
    if (usage == TextureUsage::RenderTarget && pool != MemoryPool::Default)
        return Invalid();
    // An unsupported format is an answer about the device and not misuse, so it is not counted.
    if (std::find(config.unsupportedTextureFormats.begin(), config.unsupportedTextureFormats.end(), format)
        != config.unsupportedTextureFormats.end())
        return kDeviceErrNotAvailable;
    // A negative limit turns this off. A limit of 2 lets two textures through and fails the third
    // and later ones, since only successes are counted. Releasing a texture does not lower this
    // count.
    if (config.texturesBeforeFailure >= 0 && mTexturesMade >= config.texturesBeforeFailure)
        return kDeviceErrOutOfMemory;
    ++mTexturesMade;
    const TextureInfo info { gNextId++, width, height, format, pool, usage };
    texturesMade.push_back(info);
    // Lowered again by the texture's destructor, unlike texturesMade, which keeps its entry.
    ++liveTextures;
    out = std::make_shared<MemTexture>(info, mSelf);
    return kDeviceOk;
}

DeviceResult RecordingDevice::CreateVertexBuffer(unsigned bytes, std::shared_ptr<VertexBuffer>& out)
{
    if (!mCreated || bytes == 0)
        return Invalid();
    if (DeviceFailed(config.vertexBufferResult))
        return config.vertexBufferResult;
    out = std::make_shared<MemVertexBuffer>(bytes);
    return kDeviceOk;
}

DeviceResult RecordingDevice::CreateIndexBuffer(unsigned bytes, std::shared_ptr<IndexBuffer>& out)
{
    if (!mCreated || bytes == 0)
        return Invalid();
    if (DeviceFailed(config.indexBufferResult))
        return config.indexBufferResult;
    out = std::make_shared<MemIndexBuffer>(bytes);
    return kDeviceOk;
}

DeviceResult RecordingDevice::CopyRects(Surface& source, Surface& destination)
{
    auto* from = dynamic_cast<MemSurface*>(&source);
    auto* to = dynamic_cast<MemSurface*>(&destination);
    if (!mCreated || !from || !to)
        return Invalid();
    // Copies only the area common to both, from the top left and without scaling: 64x64 into
    // 32x128 copies 32x64. It goes row by row because the two widths may differ.
    const int w = std::min(from->width, to->width);
    const int h = std::min(from->height, to->height);
    for (int y = 0; y < h; ++y)
        std::memcpy(to->pixels->data() + std::size_t(y) * std::size_t(to->width),
            from->pixels->data() + std::size_t(y) * std::size_t(from->width), std::size_t(w) * 4);
    copies.emplace_back(from->id, to->id);
    return kDeviceOk;
}

DeviceResult RecordingDevice::SetRenderState(RenderStateType state, std::uint32_t value)
{
    if (!mCreated || std::size_t(state) >= mRenderStates.size())
        return Invalid();
    mRenderStates[std::size_t(state)] = value;
    // Stage -1 marks a render state. Both kinds of state share one log, so their relative order is
    // kept, and repeated values are logged too.
    stateCalls.push_back({ -1, std::uint32_t(state), value });
    return kDeviceOk;
}

DeviceResult RecordingDevice::SetTextureStageState(
    int stage, TextureStageStateType state, std::uint32_t value)
{
    if (!mCreated || stage != 0 || std::size_t(state) >= mStageStates.size())
        return Invalid();
    mStageStates[std::size_t(state)] = value;
    stateCalls.push_back({ stage, std::uint32_t(state), value });
    return kDeviceOk;
}

DeviceResult RecordingDevice::SetTexture(int stage, const std::shared_ptr<Texture>& texture)
{
    // A null texture is accepted and unbinds the current one, which is logged as id 0.
    if (!mCreated || stage != 0 || (texture && !dynamic_cast<MemTexture*>(texture.get())))
        return Invalid();
    mTexture = texture;
    textureBinds.push_back(IdOf(texture.get()));
    return kDeviceOk;
}

DeviceResult RecordingDevice::SetVertexFormat(VertexFormat)
{
    return mCreated ? kDeviceOk : Invalid();
}

DeviceResult RecordingDevice::SetStreamSource(
    int stream, const std::shared_ptr<VertexBuffer>& buffer, unsigned stride)
{
    // RecordDraw copies whole DeviceVertex records, so a bound buffer must use exactly that
    // stride. A null buffer unbinds the stream and its stride is not checked.
    if (!mCreated || stream != 0 || (buffer && stride != sizeof(DeviceVertex)))
        return Invalid();
    mStream = buffer;
    mStride = stride;
    return kDeviceOk;
}

DeviceResult RecordingDevice::SetIndices(const std::shared_ptr<IndexBuffer>& buffer, unsigned baseVertex)
{
    // With no base offset, an index is directly a position in the vertex stream, which is what
    // RecordDraw and Sequence assume.
    if (!mCreated || baseVertex != 0)
        return Invalid();
    mIndices = buffer;
    return kDeviceOk;
}

DeviceResult RecordingDevice::SetViewport(const Viewport& viewport)
{
    // The viewport must lie within the current target. Clear relies on this to stay inside the
    // pixel store, since it clips to the viewport alone. An empty viewport is allowed.
    if (!mCreated || viewport.x < 0 || viewport.y < 0 || viewport.width < 0 || viewport.height < 0
        || viewport.x + viewport.width > mTarget->GetWidth()
        || viewport.y + viewport.height > mTarget->GetHeight())
        return Invalid();
    mViewport = viewport;
    return kDeviceOk;
}

DeviceResult RecordingDevice::Clear(
    int count, const DeviceRect* rects, std::uint32_t color, float, std::uint32_t)
{
    if (!mCreated || count < 0 || (count > 0 && !rects))
        return Invalid();
    ClearCall call;
    call.color = color;
    call.targetId = IdOf(mTarget.get());
    const DeviceRect whole { mViewport.x, mViewport.y, mViewport.x + mViewport.width,
        mViewport.y + mViewport.height };
    // No rectangles means the whole viewport. Given ones are logged as passed, before clipping, so
    // a test sees what the caller asked for.
    if (count == 0)
        call.rects.push_back(whole);
    else
        call.rects.assign(rects, rects + count);
    // The cast holds because the target is either the back buffer made here or a surface whose
    // type SetRenderTarget checked.
    auto& target = static_cast<MemSurface&>(*mTarget);
    for (const DeviceRect& r : call.rects) {
        // Clips to the viewport with exclusive far edges: for a viewport from 0 to 100, a
        // rectangle from 90 to 150 fills columns 90 to 99. A rectangle wholly outside runs no
        // loop.
        for (int y = std::max(r.y1, whole.y1); y < std::min(r.y2, whole.y2); ++y)
            for (int x = std::max(r.x1, whole.x1); x < std::min(r.x2, whole.x2); ++x)
                (*target.pixels)[std::size_t(y) * std::size_t(target.width) + std::size_t(x)] = color;
    }
    clears.push_back(std::move(call));
    return kDeviceOk;
}

DeviceResult RecordingDevice::BeginScene()
{
    // Equal counters mean that no scene is open, and a begun count one higher means that one is.
    // Scenes therefore cannot be nested.
    if (!mCreated || scenesBegun != scenesEnded)
        return Invalid();
    ++scenesBegun;
    return kDeviceOk;
}

DeviceResult RecordingDevice::EndScene()
{
    if (!mCreated || scenesBegun != scenesEnded + 1)
        return Invalid();
    ++scenesEnded;
    return kDeviceOk;
}

// Checks a draw prepared by one of the two draw calls, fills in its data and state, and appends
// it. A refused draw leaves no record, because the append comes last.
DeviceResult RecordingDevice::RecordDraw(DrawCall call, unsigned indexCount)
{
    auto* stream = dynamic_cast<MemVertexBuffer*>(mStream.get());
    if (!mCreated || !stream || stream->locked || call.primitiveCount == 0 || scenesBegun != scenesEnded + 1)
        return Invalid();
    // Tested before the resize, so an oversized count allocates nothing. In a stream of 100
    // vertices, start 90 with 10 vertices fits and with 11 is refused.
    if ((std::size_t(call.startVertex) + call.vertexCount) * mStride > stream->data.size())
        return Invalid();
    call.vertices.resize(call.vertexCount);
    std::memcpy(call.vertices.data(), stream->data.data() + std::size_t(call.startVertex) * mStride,
        std::size_t(call.vertexCount) * sizeof(DeviceVertex));
    if (call.indexed) {
        auto* indices = dynamic_cast<MemIndexBuffer*>(mIndices.get());
        // Indices are 16-bit, hence the factor 2: a 1200-byte buffer holds 600, so start 594 with
        // 6 indices just fits.
        if (!indices || indices->locked
            || (std::size_t(call.startIndex) + indexCount) * 2 > indices->data.size())
            return Invalid();
        call.indices.resize(indexCount);
        std::memcpy(call.indices.data(), indices->data.data() + std::size_t(call.startIndex) * 2,
            std::size_t(indexCount) * 2);
        // The caller declares the range of vertices it uses, and only that range was copied. With
        // start 4 and 4 vertices, indices 4 to 7 pass and 8 is refused.
        for (std::uint16_t index : call.indices)
            if (index < call.startVertex || index >= call.startVertex + call.vertexCount)
                return Invalid();
    }
    // State is taken as it stands at the draw, since later calls may change it. An untextured draw
    // gets texture id 0.
    call.textureId = IdOf(mTexture.get());
    call.srcBlend = RenderStateValue(RenderStateType::SrcBlend);
    call.destBlend = RenderStateValue(RenderStateType::DestBlend);
    call.colorWriteMask = RenderStateValue(RenderStateType::ColorWriteEnable);
    call.colorOp = StageStateValue(TextureStageStateType::ColorOp);
    call.minFilter = StageStateValue(TextureStageStateType::MinFilter);
    call.viewport = mViewport;
    call.targetId = IdOf(mTarget.get());
    draws.push_back(std::move(call));
    return kDeviceOk;
}

DeviceResult RecordingDevice::DrawPrimitive(PrimitiveType type, unsigned startVertex, unsigned primitiveCount)
{
    DrawCall call;
    call.type = type;
    call.startVertex = startVertex;
    call.vertexCount = VerticesOf(type, primitiveCount);
    call.primitiveCount = primitiveCount;
    return RecordDraw(std::move(call), 0);
}

DeviceResult RecordingDevice::DrawIndexedPrimitive(
    PrimitiveType type, unsigned minIndex, unsigned numVertices, unsigned startIndex, unsigned primitiveCount)
{
    DrawCall call;
    call.type = type;
    call.indexed = true;
    // The lowest index doubles as the first vertex to copy, so the record holds only the declared
    // range and not the whole stream.
    call.startVertex = minIndex;
    call.vertexCount = numVertices;
    call.startIndex = startIndex;
    call.primitiveCount = primitiveCount;
    // Here the figure is the number of indices to read, while the vertex count comes from the
    // caller.
    return RecordDraw(std::move(call), VerticesOf(type, primitiveCount));
}

DeviceResult RecordingDevice::Present(const DeviceRect* source, const DeviceRect* destination)
{
    // An open scene must be ended first. Presenting only logs the call; the back buffer keeps its
    // pixels.
    if (!mCreated || scenesBegun != scenesEnded)
        return Invalid();
    PresentCall call;
    // A null rectangle is logged as a cleared flag, so it can be told from an explicit one.
    if (source) {
        call.hasSource = true;
        call.source = *source;
    }
    if (destination) {
        call.hasDestination = true;
        call.destination = *destination;
    }
    presents.push_back(call);
    return kDeviceOk;
}

int RecordingDevice::IdOf(const Texture* texture)
{
    const auto* t = dynamic_cast<const MemTexture*>(texture);
    return t ? t->info.id : 0;
}

int RecordingDevice::IdOf(const Surface* surface)
{
    const auto* s = dynamic_cast<const MemSurface*>(surface);
    return s ? s->id : 0;
}

// Returns a copy, so later clears do not alter it. A surface of another kind gives an empty list.
std::vector<std::uint32_t> RecordingDevice::PixelsOf(Surface& surface)
{
    auto* s = dynamic_cast<MemSurface*>(&surface);
    return s ? *s->pixels : std::vector<std::uint32_t>();
}

std::uint32_t RecordingDevice::RenderStateValue(RenderStateType state) const
{
    // A state beyond the table throws here, whereas SetRenderState refuses it with a result.
    return mRenderStates.at(std::size_t(state));
}

std::uint32_t RecordingDevice::StageStateValue(TextureStageStateType state) const
{
    return mStageStates.at(std::size_t(state));
}

// Gives 0 while no device is created, as the back buffer is then null.
int RecordingDevice::BackBufferId() const
{
    return IdOf(mBackBuffer.get());
}

RecordingDeviceMaker::RecordingDeviceMaker()
    : RecordingDeviceMaker(RecordingDevice::Config())
{
}

RecordingDeviceMaker::RecordingDeviceMaker(const RecordingDevice::Config& config)
    : config(config)
    , mLast(std::make_shared<RecordingDevice*>(nullptr))
{
    // Installed last, when the members that MakeDevice needs are ready.
    SetDeviceMaker(this);
}

RecordingDeviceMaker::~RecordingDeviceMaker()
{
    SetDeviceMaker(nullptr);
    // The slot is null if the latest device has already been destroyed. Otherwise that device
    // outlives the maker and lets go of the slot, so its destructor has nothing to clear.
    if (*mLast)
        (*mLast)->mMakerSlot.reset();
}

std::unique_ptr<Device> RecordingDeviceMaker::MakeDevice()
{
    if (failMaking)
        return nullptr;
    auto device = std::make_unique<RecordingDevice>(config);
    // The device shares the slot so that its destructor can null it. The slot only observes:
    // ownership goes to the caller.
    device->mMakerSlot = mLast;
    *mLast = device.get();
    return device;
}

} // namespace Plat
