/*
 * Creates, locks and frees the OpenGL textures, framebuffers and buffers behind the device, all
 * sharing one context object. A lock hands out system memory, either a lasting copy or pixels read
 * back for the occasion; the unlock sends it to OpenGL, except after a read-only lock of a texture
 * or surface. A constructor that fails in OpenGL leaves a name of 0 instead of throwing, so the
 * name has to be checked before the object is used. Work that disturbs the texture or draw
 * framebuffer binding raises bindingsChanged.
 */
#include "platform/gl/GlResources.h"

#include <algorithm>
#include <cstring>

namespace Plat {
namespace {

// A null rect means the whole picture, and x2 and y2 are exclusive. Empty, inverted or overhanging
// areas are refused, not clipped: on a 64 × 64 picture {60, 0, 70, 8} fails because 70 > 64.
bool LockArea(int width, int height, const DeviceRect* rect, DeviceRect& out)
{
    out = rect ? *rect : DeviceRect { 0, 0, width, height };
    return out.x1 >= 0 && out.y1 >= 0 && out.x2 <= width && out.y2 <= height && out.x1 < out.x2
        && out.y1 < out.y2;
}

// Pixels as 32-bit 0xAARRGGBB words in memory order.
constexpr GLenum kPixelFormat = GL_BGRA;
// With GL_BGRA this packed type puts blue in the lowest byte of the word and alpha in the highest,
// whatever the machine's byte order.
constexpr GLenum kPixelType = GL_UNSIGNED_INT_8_8_8_8_REV;

} // namespace

DeviceResult GlResult()
{
    GLenum error = glGetError();
    if (error == GL_NO_ERROR)
        return kDeviceOk;
    // OpenGL can hold several error flags and returns one per call. The rest are drained here, or
    // they would be blamed on the next operation.
    while (glGetError() != GL_NO_ERROR) { }
    if (error == GL_OUT_OF_MEMORY)
        return kDeviceErrOutOfMemory;
    // The OpenGL code travels in the low 16 bits: GL_INVALID_OPERATION, 0x0502, is or-ed into
    // kDeviceErrLibrary.
    return DeviceResult(std::uint32_t(kDeviceErrLibrary) | (error & 0xFFFFu));
}

// Runs when the last object sharing the context lets go, which may be long after the device. The
// context goes before the window it was made with.
GlContext::~GlContext()
{
    if (context)
        SDL_GL_DeleteContext(context);
    if (ownWindow)
        SDL_DestroyWindow(ownWindow);
}

void GlContext::MakeCurrent()
{
    // Both are compared because the same context can be current on a different window, and drawing
    // would then land there.
    if (SDL_GL_GetCurrentContext() != context || SDL_GL_GetCurrentWindow() != drawWindow)
        SDL_GL_MakeCurrent(drawWindow, context);
}

void GlContext::FreePending()
{
    std::vector<GLuint> textures, framebuffers, buffers;
    {
        // The lists are swapped out under the lock and freed after it, so other threads can go on
        // queuing during the OpenGL calls.
        std::lock_guard lock(mutex);
        textures.swap(pendingTextures);
        framebuffers.swap(pendingFramebuffers);
        buffers.swap(pendingBuffers);
    }
    if (textures.empty() && framebuffers.empty() && buffers.empty())
        return;
    MakeCurrent();
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    glDeleteFramebuffers(GLsizei(framebuffers.size()), framebuffers.data());
    glDeleteBuffers(GLsizei(buffers.size()), buffers.data());
    // Deleting a bound texture or framebuffer resets that binding to 0, so the device has to bind
    // its own again.
    bindingsChanged = true;
}

void GlContext::DeleteTexture(GLuint name)
{
    // The lock is held through the delete as well, so that alive, which it guards, cannot change
    // between the check and the call.
    std::lock_guard lock(mutex);
    if (!alive || name == 0)
        return;
    if (std::this_thread::get_id() != thread) {
        pendingTextures.push_back(name);
        return;
    }
    MakeCurrent();
    glDeleteTextures(1, &name);
    bindingsChanged = true;
}

void GlContext::DeleteFramebuffer(GLuint name)
{
    std::lock_guard lock(mutex);
    if (!alive || name == 0)
        return;
    if (std::this_thread::get_id() != thread) {
        pendingFramebuffers.push_back(name);
        return;
    }
    MakeCurrent();
    glDeleteFramebuffers(1, &name);
    bindingsChanged = true;
}

// Unlike the texture and framebuffer versions, this leaves bindingsChanged alone, since that flag
// does not cover buffer bindings.
void GlContext::DeleteBuffer(GLuint name)
{
    std::lock_guard lock(mutex);
    if (!alive || name == 0)
        return;
    if (std::this_thread::get_id() != thread) {
        pendingBuffers.push_back(name);
        return;
    }
    MakeCurrent();
    glDeleteBuffers(1, &name);
}

GlTexture::GlTexture(std::shared_ptr<GlContext> context, int width, int height, PixelFormat format,
    MemoryPool pool, TextureUsage)
    : mContext(std::move(context))
    , mWidth(width)
    , mHeight(height)
    , mFormat(format)
    , mPool(pool)
{
    mContext->MakeCurrent();
    // Drops errors left by earlier calls, so that the check below judges this texture alone.
    GlResult();
    std::vector<std::uint32_t> zeros(std::size_t(width) * std::size_t(height), 0u);
    glGenTextures(1, &mName);
    glBindTexture(GL_TEXTURE_2D, mName);
    mContext->bindingsChanged = true;
    // OpenGL's defaults expect a full chain of mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, kPixelFormat, kPixelType, zeros.data());
    if (DeviceFailed(GlResult())) {
        glDeleteTextures(1, &mName);
        mName = 0;
        return;
    }
    // The zeros just uploaded become the system copy, so both start out identical without a second
    // allocation.
    if (IsManaged())
        mShadow.swap(zeros);
}

GlTexture::~GlTexture()
{
    // The level refers back to this texture by raw pointer and its framebuffer is attached to the
    // texture's name, so it goes first.
    mLevel.reset();
    mContext->DeleteTexture(mName);
}

DeviceResult GlTexture::LockRect(int level, LockedRect& out, const DeviceRect* rect, unsigned flags)
{
    DeviceRect area;
    if (level != 0 || mLocked || !LockArea(mWidth, mHeight, rect, area))
        return kDeviceErrInvalidCall;
    // Without a system copy the lock is passed to the level's surface, made here if need be, which
    // brings its own rules on threads.
    if (!IsManaged()) {
        std::shared_ptr<Surface> surface;
        if (DeviceResult result = GetSurfaceLevel(0, surface); DeviceFailed(result))
            return result;
        if (DeviceResult result = mLevel->LockRect(out, &area, flags); DeviceFailed(result))
            return result;
        mLocked = true;
        return kDeviceOk;
    }
    mLocked = true;
    mLockFlags = flags;
    mLockArea = area;
    out.pitch = mWidth * 4;
    // The pitch spans a full row even for a partial lock. In a 64 pixel wide texture, an area
    // starting at (8, 2) begins at word 2 * 64 + 8 = 136 and its rows lie 256 bytes apart.
    out.bits = mShadow.data() + std::size_t(area.y1) * std::size_t(mWidth) + std::size_t(area.x1);
    return kDeviceOk;
}

DeviceResult GlTexture::UnlockRect(int level)
{
    if (level != 0 || !mLocked)
        return kDeviceErrInvalidCall;
    mLocked = false;
    if (!IsManaged())
        return mLevel->UnlockRect();
    // A read of the system copy makes no library call, so it works on any thread.
    if (mLockFlags & LockReadOnly)
        return kDeviceOk;
    UploadShadow(mLockArea);
    return GlResult();
}

void GlTexture::UploadShadow(const DeviceRect& area)
{
    mContext->MakeCurrent();
    glBindTexture(GL_TEXTURE_2D, mName);
    mContext->bindingsChanged = true;
    // The area's rows lie a full texture width apart in the system copy. The setting returns to 0
    // afterwards because other uploads pass tightly packed rows.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, mWidth);
    glTexSubImage2D(GL_TEXTURE_2D, 0, area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1, kPixelFormat,
        kPixelType, mShadow.data() + std::size_t(area.y1) * std::size_t(mWidth) + std::size_t(area.x1));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

DeviceResult GlTexture::GetSurfaceLevel(int level, std::shared_ptr<Surface>& out)
{
    if (level != 0)
        return kDeviceErrInvalidCall;
    if (!mLevel) {
        auto surface = std::make_unique<GlSurface>(mContext, *this);
        if (!surface->Made())
            return GlResult() == kDeviceOk ? kDeviceErrNotAvailable : kDeviceErrOutOfMemory;
        mLevel = std::move(surface);
    }
    // The handle keeps the texture alive; the level lives as long as the texture.
    out = std::shared_ptr<Surface>(shared_from_this(), mLevel.get());
    return kDeviceOk;
}

GlSurface::GlSurface(std::shared_ptr<GlContext> context, int width, int height, PixelFormat format)
    : mContext(std::move(context))
    , mWidth(width)
    , mHeight(height)
    , mFormat(format)
{
    mContext->MakeCurrent();
    GlResult();
    std::vector<std::uint32_t> zeros(std::size_t(width) * std::size_t(height), 0u);
    glGenTextures(1, &mTexture);
    mOwnsTexture = true;
    glBindTexture(GL_TEXTURE_2D, mTexture);
    mContext->bindingsChanged = true;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, kPixelFormat, kPixelType, zeros.data());
    // The early return leaves the framebuffer at 0, so Made answers false; the destructor still
    // frees the texture name.
    if (DeviceFailed(GlResult()))
        return;
    MakeFramebuffer();
}

// mOwnsTexture stays false here, so destroying the surface frees the framebuffer and leaves the
// texture to its owner.
GlSurface::GlSurface(std::shared_ptr<GlContext> context, GlTexture& texture)
    : mContext(std::move(context))
    , mTexture(texture.Name())
    , mLevelOf(&texture)
    , mWidth(texture.GetWidth())
    , mHeight(texture.GetHeight())
    , mFormat(texture.GetFormat())
{
    mContext->MakeCurrent();
    GlResult();
    MakeFramebuffer();
}

GlSurface::~GlSurface()
{
    mContext->DeleteFramebuffer(mFramebuffer);
    if (mOwnsTexture)
        mContext->DeleteTexture(mTexture);
}

void GlSurface::MakeFramebuffer()
{
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, mFramebuffer);
    mContext->bindingsChanged = true;
    glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, mTexture, 0);
    const bool complete = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A framebuffer can be incomplete without raising an error, so both are tested before the name
    // is kept.
    if (DeviceFailed(GlResult()) || !complete) {
        glDeleteFramebuffers(1, &mFramebuffer);
        mFramebuffer = 0;
    }
}

// Rows come out in stored order, with no flip. The read framebuffer stays bound afterwards, which
// bindingsChanged does not track.
void GlSurface::Read(const DeviceRect& area, std::uint32_t* out, int rowLength)
{
    mContext->MakeCurrent();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, mFramebuffer);
    glPixelStorei(GL_PACK_ROW_LENGTH, rowLength);
    glReadPixels(area.x1, area.y1, area.x2 - area.x1, area.y2 - area.y1, kPixelFormat, kPixelType, out);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

DeviceResult GlSurface::LockRect(LockedRect& out, const DeviceRect* rect, unsigned flags)
{
    DeviceRect area;
    if (mLocked || !LockArea(mWidth, mHeight, rect, area))
        return kDeviceErrInvalidCall;
    // Reading the device's picture needs the context, which belongs to the device's thread.
    const bool systemCopy = mLevelOf && mLevelOf->IsManaged();
    if (!systemCopy && std::this_thread::get_id() != mContext->thread)
        return kDeviceErrInvalidCall;
    mLocked = true;
    mLockArea = area;
    mLockFlags = flags;
    // A managed level shares its texture's system copy, so writes made through either show up in
    // both.
    if (systemCopy) {
        out.pitch = mWidth * 4;
        out.bits
            = mLevelOf->Shadow().data() + std::size_t(area.y1) * std::size_t(mWidth) + std::size_t(area.x1);
        return kDeviceOk;
    }
    const int w = area.x2 - area.x1;
    mLockBuffer.resize(std::size_t(w) * std::size_t(area.y2 - area.y1));
    // The pixels are read even for a write lock: the unlock sends the whole area back, and pixels
    // the caller left untouched must keep their values. Rows are packed tightly, so an 8 pixel
    // wide area has a pitch of 32 bytes.
    Read(area, mLockBuffer.data(), w);
    out.pitch = w * 4;
    out.bits = mLockBuffer.data();
    return GlResult();
}

DeviceResult GlSurface::UnlockRect()
{
    if (!mLocked)
        return kDeviceErrInvalidCall;
    mLocked = false;
    if (mLockFlags & LockReadOnly)
        return kDeviceOk;
    if (mLevelOf && mLevelOf->IsManaged()) {
        mLevelOf->UploadShadow(mLockArea);
        return GlResult();
    }
    mContext->MakeCurrent();
    glBindTexture(GL_TEXTURE_2D, mTexture);
    mContext->bindingsChanged = true;
    glTexSubImage2D(GL_TEXTURE_2D, 0, mLockArea.x1, mLockArea.y1, mLockArea.x2 - mLockArea.x1,
        mLockArea.y2 - mLockArea.y1, kPixelFormat, kPixelType, mLockBuffer.data());
    return GlResult();
}

GlBuffer::GlBuffer(std::shared_ptr<GlContext> context, unsigned bytes)
    : mContext(std::move(context))
    , mData(bytes)
{
    mContext->MakeCurrent();
    GlResult();
    glGenBuffers(1, &mName);
    // The copy-write target is used because drawing does not read from it, so the vertex and index
    // bindings stay as they were.
    glBindBuffer(GL_COPY_WRITE_BUFFER, mName);
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
    if (DeviceFailed(GlResult())) {
        glDeleteBuffers(1, &mName);
        mName = 0;
    }
}

GlBuffer::~GlBuffer()
{
    mContext->DeleteBuffer(mName);
}

// A size of 0 means the rest of the buffer: with 100 bytes, offset 40 gives 60. An offset past the
// end keeps size 0 and fails the range check. The sum is taken in size_t so that, where that is 64
// bits wide, two large values cannot wrap round into range.
DeviceResult GlBuffer::LockBytes(unsigned offset, unsigned size, void*& out)
{
    if (size == 0 && offset <= mData.size())
        size = unsigned(mData.size()) - offset;
    if (mLocked || std::size_t(offset) + size > mData.size())
        return kDeviceErrInvalidCall;
    mLocked = true;
    out = mData.data() + offset;
    return kDeviceOk;
}

DeviceResult GlBuffer::UnlockBytes()
{
    if (!mLocked)
        return kDeviceErrInvalidCall;
    mLocked = false;
    mContext->MakeCurrent();
    // A fresh store per unlock: written in place, a buffer that queued draws of the frame still
    // read makes a software driver finish those draws first, which splits the frame's
    // rasterisation (measured on the main menu: a sixth of its processor time).
    glBindBuffer(GL_COPY_WRITE_BUFFER, mName);
    // The whole copy is sent whatever range was locked, because a fresh store keeps nothing of the
    // old contents.
    glBufferData(GL_COPY_WRITE_BUFFER, GLsizeiptr(mData.size()), mData.data(), GL_STREAM_DRAW);
    return GlResult();
}

} // namespace Plat
