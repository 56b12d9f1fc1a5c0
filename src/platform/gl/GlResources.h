#pragma once

#include "platform/Device.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace Plat {

// The OpenGL context of a device, shared with every object the device made, so that objects that
// outlive the device (or die on another thread) never touch a context that is gone or not theirs.
struct GlContext {
    ~GlContext();

    // Makes the context current on this thread's draw window, when it is not already.
    void MakeCurrent();
    // Frees the objects queued by other threads; on the context's thread only.
    void FreePending();
    // Frees the object now on the context's thread, queues it on any other thread, and does
    // nothing once the context is gone.
    void DeleteTexture(GLuint name);
    void DeleteFramebuffer(GLuint name);
    void DeleteBuffer(GLuint name);

    SDL_Window* ownWindow = nullptr; // the hidden window made with the context
    SDL_Window* drawWindow = nullptr; // where Present shows the back buffer
    SDL_GLContext context = nullptr;
    std::thread::id thread;

    std::mutex mutex; // guards alive and the pending lists
    bool alive = false;
    std::vector<GLuint> pendingTextures;
    std::vector<GLuint> pendingFramebuffers;
    std::vector<GLuint> pendingBuffers;

    // Set when an object's own work changed the texture bound to unit 0 or the draw framebuffer;
    // the device binds its own again before it draws.
    bool bindingsChanged = true;
};

// The error of the last OpenGL calls as a device result (kDeviceOk when there is none).
DeviceResult GlResult();

class GlSurface;

// A texture of one level stored as GL_RGBA8 and handed over as 32-bit ARGB. A managed texture
// keeps its pixels in system memory too.
class GlTexture final : public Texture, public std::enable_shared_from_this<GlTexture> {
public:
    GlTexture(std::shared_ptr<GlContext> context, int width, int height, PixelFormat format, MemoryPool pool,
        TextureUsage usage);
    ~GlTexture() override;

    // False when the device could not make it.
    bool Made() const { return mName != 0; }

    int GetWidth() const override { return mWidth; }
    int GetHeight() const override { return mHeight; }
    PixelFormat GetFormat() const override { return mFormat; }
    DeviceResult LockRect(int level, LockedRect& out, const DeviceRect* rect, unsigned flags) override;
    DeviceResult UnlockRect(int level) override;
    DeviceResult GetSurfaceLevel(int level, std::shared_ptr<Surface>& out) override;

    GLuint Name() const { return mName; }
    bool IsManaged() const { return mPool == MemoryPool::Managed; }
    // The system copy of a managed texture (width × height, top row first).
    std::vector<std::uint32_t>& Shadow() { return mShadow; }
    // Uploads part of the system copy.
    void UploadShadow(const DeviceRect& area);

private:
    std::shared_ptr<GlContext> mContext;
    GLuint mName = 0;
    const int mWidth;
    const int mHeight;
    const PixelFormat mFormat;
    const MemoryPool mPool;
    std::vector<std::uint32_t> mShadow;
    std::unique_ptr<GlSurface> mLevel; // made by the first GetSurfaceLevel
    // The lock of a texture without a system copy reads through its level's surface.
    bool mLocked = false;
    unsigned mLockFlags = 0;
    DeviceRect mLockArea;
};

// A framebuffer over a texture: the back buffer and render targets own theirs, a texture level
// uses its texture's.
class GlSurface final : public Surface {
public:
    // Over a new texture of its own.
    GlSurface(std::shared_ptr<GlContext> context, int width, int height, PixelFormat format);
    // Over one level of texture, which must outlive the surface.
    GlSurface(std::shared_ptr<GlContext> context, GlTexture& texture);
    ~GlSurface() override;

    bool Made() const { return mFramebuffer != 0; }

    int GetWidth() const override { return mWidth; }
    int GetHeight() const override { return mHeight; }
    PixelFormat GetFormat() const override { return mFormat; }
    DeviceResult LockRect(LockedRect& out, const DeviceRect* rect, unsigned flags) override;
    DeviceResult UnlockRect() override;

    GLuint Framebuffer() const { return mFramebuffer; }
    GLuint TextureName() const { return mTexture; }
    // The texture whose level this is, null for a surface of its own.
    GlTexture* LevelOf() const { return mLevelOf; }
    // Reads part of the picture into out, rows top first, rowLength pixels apart.
    void Read(const DeviceRect& area, std::uint32_t* out, int rowLength);

private:
    void MakeFramebuffer();

    std::shared_ptr<GlContext> mContext;
    GLuint mFramebuffer = 0;
    GLuint mTexture = 0;
    bool mOwnsTexture = false;
    GlTexture* mLevelOf = nullptr;
    const int mWidth;
    const int mHeight;
    const PixelFormat mFormat;
    std::vector<std::uint32_t> mLockBuffer;
    DeviceRect mLockArea;
    unsigned mLockFlags = 0;
    bool mLocked = false;
};

// Vertex or index storage: a system copy that Unlock sends to the buffer object whole.
class GlBuffer {
public:
    GlBuffer(std::shared_ptr<GlContext> context, unsigned bytes);
    ~GlBuffer();

    DeviceResult LockBytes(unsigned offset, unsigned size, void*& out);
    DeviceResult UnlockBytes();

    GLuint Name() const { return mName; }
    bool IsLocked() const { return mLocked; }
    unsigned Bytes() const { return unsigned(mData.size()); }

private:
    std::shared_ptr<GlContext> mContext;
    GLuint mName = 0;
    std::vector<std::uint8_t> mData;
    bool mLocked = false;
};

class GlVertexBuffer final : public VertexBuffer, public GlBuffer {
public:
    GlVertexBuffer(std::shared_ptr<GlContext> context, unsigned bytes)
        : GlBuffer(std::move(context), bytes)
    {
    }
    unsigned GetSize() const override { return Bytes(); }
    DeviceResult Lock(unsigned offset, unsigned size, void*& data, unsigned) override
    {
        return LockBytes(offset, size, data);
    }
    DeviceResult Unlock() override { return UnlockBytes(); }
};

class GlIndexBuffer final : public IndexBuffer, public GlBuffer {
public:
    GlIndexBuffer(std::shared_ptr<GlContext> context, unsigned bytes)
        : GlBuffer(std::move(context), bytes)
    {
    }
    unsigned GetSize() const override { return Bytes(); }
    DeviceResult Lock(unsigned offset, unsigned size, void*& data, unsigned) override
    {
        return LockBytes(offset, size, data);
    }
    DeviceResult Unlock() override { return UnlockBytes(); }
};

} // namespace Plat
