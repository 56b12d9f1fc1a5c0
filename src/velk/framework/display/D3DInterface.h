#pragma once

#include "platform/Device.h"
#include "velk/framework/display/D3DTexture.h"
#include "velk/framework/display/RepeatedFrames.h"
#include "velk/framework/render/DrawBatch.h"
#include "velk/framework/render/PrimitiveClip.h"
#include "velk/framework/render/RenderInterface.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Fw {

class DDInterface;

// The renderer of the screen and of render-target images, over the display's device
// (Plat::Device). It probes the adapter at construction, makes and sets up the device, opens and
// finishes frames on the screen or on an image, presents, paces the software cursor and sets the
// render states of the draw modes. Images are drawn from device textures kept in step with their
// pixels (textures cut into pieces where an image exceeds the device's limits); every draw is
// transformed and clipped here, split over texture pieces, and queued into batches that a flush
// draws with one device call per run of equal texture, draw mode and filter.
//
// Drawing coordinates within a frame are logical screen pixels; the frame's transform scales them
// to the viewport, and the flush moves them by the viewport's origin.
//
// Threads: main thread only, except the texture operations the display runs for images destroyed
// on other threads (ReleaseImageTextures, under the display's device lock and the table's lock).
class D3DInterface : public Velk::RenderInterface {
public:
    // Makes the device object and probes the adapter: texture limits into the display, desktop
    // and full-screen modes, the forced full-screen rate. Failures leave the display's error text
    // set and every later Init failing with ResultUnknown.
    explicit D3DInterface(DDInterface* display);
    ~D3DInterface() override;

    int Init(Plat::Window* window, bool windowed) override;
    void ReleaseDevice() override;
    void ReleaseImageTextures(ImageRendererData* data) override;
    bool ReadBackImage(MemoryImage& image) override;
    bool BeginFrame(Image* target, std::uint32_t clearColor) override;
    void DrawCursorOverlay() override;
    void FinishTarget() override;
    void Flush() override { FlushBatches(false); }
    void DrawPrimitives(Image* image, int kind, int vertexCount, const Velk::TriVertex* vertices,
        const std::uint16_t* indices, int indexCount) override;
    void SetColorWriteMask(int unused, std::uint8_t mask) override;
    void SkipRepeatedFrames(bool skip) override;
    bool TakeRedraw() override;

    // Device life and frames.
    int CreateDevice();
    // Ends an open frame for a device release: what is queued is drawn and the scene presented,
    // but no cursor is drawn and no target copied back; then the renderer lets go of the images
    // it holds. An image that goes with them is destroyed, which takes the image lock: call it
    // without the display's device lock (ReleaseDevice calls it too, for a frame still open).
    void EndDrawing();
    bool SetupDevice();
    bool SelectRenderTarget(Image* image);
    // Flushes; with present, ends the scene and presents the screen (true). Without, waits for the
    // frame pacing before the cursor is drawn (true when it waited on the device).
    bool FlushAndSync(bool present);
    void SetBlendMode(int drawMode);
    void SetFilter(bool linear);
    void SetViewport();
    // True when result is a failure; the display's error text then names message and the code.
    bool CheckResult(Plat::DeviceResult result, const char* message);

    // Textures.
    // Makes sure the image has current textures; false when it has none (creation failed).
    bool PrepareTextures(MemoryImage& image);
    void UpdateTextures(TextureRecord& record);
    // A texture for a piece of an image with flags: a render target of the image's size, or ARGB.
    std::shared_ptr<Plat::Texture> CreateTexture(int width, int height, std::uint32_t flags);
    // Copies the image area at (x, y) into the texture, repeating the last column and row into
    // the texture's spare border.
    void UploadPiece(Plat::Texture* texture, MemoryImage& image, int x, int y, int width, int height);

    // Primitive assembly.
    void DrawWithTextures(Image* image, int kind, int count, const Velk::TriVertex* vertices,
        const std::uint16_t* indices, int indexCount);

    // Batching.
    void AddPrimitives(Image* image, int slot, int kind, int count, const Velk::TriVertex* vertices,
        const std::uint16_t* indices, int indexCount);
    BatchRecord& OpenBatch(Image* image, int slot, int kind, int count, bool forceNew);
    void FlushBatches(bool keepUnlocked);
    // The batch as a part of the screen's frame (RepeatedFrames): what it draws and where (kept
    // in the record's covered).
    void AddRepeatPart(BatchRecord& record, int vertices, int indices);
    void DrawBatch(const BatchRecord& record, int vertices, int indices);

    Plat::Device* GetDevice() const { return mDevice.get(); }
    TextureTable& GetTextureTable() { return mTextureTable; }
    int GetForcedFullScreenRate() const { return mForcedFullScreenRate; }
    int GetFrameCounter() const { return mFrameCounter; }
    int GetQueuedRecords() const { return mRecordCount; }
    int GetQueuedVertices() const { return mVertexCount; }
    int GetQueuedIndices() const { return mIndexCount; }
    const BatchRecord& GetQueuedRecord(int i) const { return mRecords[std::size_t(i)]; }

private:
    void ProbeAdapter();
    // Presents the screen's frame, or leaves a repeated one as it is shown (waiting for the display
    // as a present would), or asks for the frame to be drawn again (TakeRedraw).
    void PresentScreen();
    void LockBuffers();
    void UnlockBuffers();
    // DrawPrimitives by kind; the vertices are the caller's, in drawing coordinates.
    void DrawLineList(int kind, int count, const Velk::TriVertex* vertices);
    void DrawLineStrip(Image* image, int kind, int count, const Velk::TriVertex* vertices);
    void DrawIndexedStrip(Image* image, int kind, int count, const Velk::TriVertex* vertices,
        const std::uint16_t* indices, int indexCount);
    void DrawFan(Image* image, int kind, int count, const Velk::TriVertex* vertices);
    void DrawQuads(Image* image, int kind, int count, const Velk::TriVertex* vertices);
    Clipper MakeClipper() const;
    void DrawAcrossPieces(
        Image* image, TextureRecord& record, int kind, const std::vector<Velk::TriVertex>& polygon);
    void AddToPiece(Image* image, TextureRecord& record, int row, int column, int kind,
        std::vector<Velk::TriVertex>& polygon);

    DDInterface* mDisplay;
    TextureTable mTextureTable;
    std::shared_ptr<Plat::Surface> mBackBuffer;
    std::shared_ptr<Plat::Surface> mTargetSurface;
    bool mTargetIsTexture = false;
    ImagePtr mLastTarget; // the target of the last frame, to tell a new target from the same one
    int mFrameCounter = 0; // frames on the current target
    TPoint<int> mCursorLogical; // the pointer on the logical screen, where the cursor is drawn
    int mForcedFullScreenRate = 0;
    Plat::PresentParameters mPresentParameters;
    Plat::Window* mWindow = nullptr;
    std::unique_ptr<Plat::Device>
        mDevice; // the device object; its device exists between Init and ReleaseDevice
    Plat::Viewport mViewport;
    Plat::PixelFormat mFullScreenFormat = Plat::PixelFormat::Unknown;
    Plat::PixelFormat mDesktopFormat = Plat::PixelFormat::Unknown;

    // Batching: the buffers stay locked for writing during a frame.
    std::shared_ptr<Plat::VertexBuffer> mVertexBuffer;
    std::shared_ptr<Plat::IndexBuffer> mIndexBuffer;
    Plat::DeviceVertex* mVertexData = nullptr; // null while unlocked
    std::uint16_t* mIndexData = nullptr;
    bool mBuffersUnlocked = true;
    int mVertexCount = 0;
    int mIndexCount = 0;
    std::array<BatchRecord, kMaxBatchRecords> mRecords;
    int mRecordCount = 0;

    // Working space of primitive assembly, kept to spare allocations.
    std::vector<Velk::TriVertex> mWork; // collected primitives of one call
    std::vector<Velk::TriVertex> mPolygon; // the primitive being clipped
    std::vector<Velk::TriVertex> mScratch; // clipping passes
    std::vector<Velk::TriVertex> mScaled; // texture coordinates in piece units
    std::vector<Velk::TriVertex> mRowPart; // splitting over texture pieces
    std::vector<Velk::TriVertex> mRest;
    std::vector<Velk::TriVertex> mColumnPart;
    std::vector<Velk::TriVertex> mColumnRest;
    std::vector<Velk::TriVertex> mCarry; // the rest of a fan that did not fit the buffer
    // Frames of the screen that repeat the shown one (SkipRepeatedFrames).
    RepeatedFrames mRepeats;
    bool mSkipRepeats = false;
    bool mScreenFrame = false; // the open frame is the screen's, and mRepeats follows it
    bool mRedrawWanted = false; // TakeRedraw's answer
    bool mRedrawPass = false; // the screen's next frame is the one its probe asked for again
    bool mLimited = false; // the open frame is drawn only within mDrawnWithin
    std::vector<RepeatedFrames::Area> mDrawnWithin;
    std::vector<RepeatedFrames::Area> mDrawAreas; // mDrawnWithin cut to the viewport, the empty left out
    std::uint32_t mLastShownMs = 0; // when the screen was last presented
    std::uint32_t mLastWaitMs = 0; // the last present, or the display period a repeat waited for
    int mRefreshHz = 60; // the display's refresh rate (60 when it reports none)
};

} // namespace Fw
