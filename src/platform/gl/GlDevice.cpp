/*
 * Carries out a fixed-function style device on one OpenGL 3.3 core context. The state setters
 * check their values and mostly just record them with a dirty flag; PrepareDraw later sends what
 * changed, right before a draw is issued. Drawing goes into the framebuffer of a surface, and
 * Present copies the back buffer to the window, swaps and waits as long as the pacer asks. The
 * constructor makes the context on a hidden window, but resources, states and draws are refused
 * until CreateDevice has succeeded. Draws must lie between BeginScene and EndScene, and Present
 * outside them.
 */
#include "platform/gl/GlDevice.h"

#include "platform/LoadedLibraries.h"
#include "platform/gl/GlResources.h"
#include "platform/gl/RetracePacer.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <iterator>
#include <thread>

namespace Plat {
namespace {

// Null until SetGlWindowResolver is called. Without a resolver the device draws to its own hidden
// window, and GetClientSize answers with the back buffer's size.
std::atomic<GlWindowResolver> gWindowResolver { nullptr };

// Target pixels to clip space. Pixel centres lie on whole target coordinates (the device's
// convention), half a pixel left of and above OpenGL's, and row 0 is the first row in memory.
// The vertex's rhw becomes the clip-space w (as 1 / rhw), so that colours and texture coordinates
// are interpolated in perspective, as the device's transformed vertices are; rhw 0 or less counts
// as 1.
const char* const kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aTexCoord;
layout(location = 3) in float aRhw;
uniform vec2 uTargetSize;
out vec4 vColor;
out vec2 vTexCoord;
void main()
{
    float w = aRhw > 0.0 ? 1.0 / aRhw : 1.0;
    gl_Position = vec4((aPosition + 0.5) / uTargetSize * 2.0 - 1.0, 0.0, 1.0) * w;
    vColor = aColor.zyxw; // the bytes of 0xAARRGGBB in memory: blue, green, red, alpha
    vTexCoord = aTexCoord;
}
)";

// Stage 0: colour = texture (op) diffuse, alpha = texture alpha × diffuse alpha; no texture
// samples as opaque white. TEXTURED and COLOR_ADD are defined before the body, one program for
// each of their four combinations: a software rasteriser pays for a uniform's choice on every
// pixel (measured: a quarter to a third of the ending's frame).
const char* const kFragmentShader = R"(
in vec4 vColor;
in vec2 vTexCoord;
uniform sampler2D uTexture;
out vec4 oColor;
void main()
{
#if TEXTURED
    vec4 t = texture(uTexture, vTexCoord);
#else
    vec4 t = vec4(1.0);
#endif
#if COLOR_ADD
    oColor = vec4(min(t.rgb + vColor.rgb, vec3(1.0)), t.a * vColor.a);
#else
    oColor = t * vColor;
#endif
}
)";

// GLSL wants the version directive ahead of all other code, so CompileShader passes this string
// first and the defines after it.
const char* const kVersion = "#version 330 core\n";
// Indexed by the result of VariantOf, so the order has to follow its bits. State::programs and the
// loop in CreateDevice take their size from this array.
const char* const kVariantDefines[] = {
    "#define TEXTURED 0\n#define COLOR_ADD 0\n",
    "#define TEXTURED 1\n#define COLOR_ADD 0\n",
    "#define TEXTURED 0\n#define COLOR_ADD 1\n",
    "#define TEXTURED 1\n#define COLOR_ADD 1\n",
};

// The program of a draw: bit 0 textured, bit 1 the colour added instead of multiplied.
int VariantOf(bool textured, bool colorAdd)
{
    // A textured draw with added colour gives 1 | 2 = 3, the last entry of kVariantDefines; the
    // same draw without a texture gives 2.
    return (textured ? 1 : 0) | (colorAdd ? 2 : 0);
}

// The driver joins the three strings in order; the null length array means that each ends at its
// terminating zero. A failed compile deletes the shader and returns 0, which LinkProgram takes as
// a missing half.
GLuint CompileShader(GLenum kind, const char* defines, const char* body)
{
    GLuint shader = glCreateShader(kind);
    const char* const parts[] = { kVersion, defines, body };
    glShaderSource(shader, 3, parts, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 if either shader or the link fails, with nothing left allocated. The vertex shader is
// the same for each variant, yet it is compiled again per call, so a program shares nothing with
// the others.
GLuint LinkProgram(int variant)
{
    GLuint vertex = CompileShader(GL_VERTEX_SHADER, "", kVertexShader);
    GLuint fragment = CompileShader(GL_FRAGMENT_SHADER, kVariantDefines[variant], kFragmentShader);
    GLuint program = 0;
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting an attached shader only marks it, and it goes away together with the program.
    // OpenGL ignores the name 0, so a failed compile needs no check here.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

PixelFormat FromSdlFormat(Uint32 format)
{
    switch (format) {
    // SDL's RGB888 is a 32-bit pixel with an unused top byte, not a three-byte one, hence the X8
    // format.
    case SDL_PIXELFORMAT_RGB888:
        return PixelFormat::X8R8G8B8;
    case SDL_PIXELFORMAT_ARGB8888:
        return PixelFormat::A8R8G8B8;
    case SDL_PIXELFORMAT_RGB24:
        return PixelFormat::R8G8B8;
    case SDL_PIXELFORMAT_RGB565:
        return PixelFormat::R5G6B5;
    case SDL_PIXELFORMAT_RGB555:
        return PixelFormat::X1R5G5B5;
    case SDL_PIXELFORMAT_ARGB1555:
        return PixelFormat::A1R5G5B5;
    default:
        return PixelFormat::Unknown;
    }
}

DisplayMode FromSdlMode(const SDL_DisplayMode& mode)
{
    return { mode.w, mode.h, mode.refresh_rate, FromSdlFormat(mode.format) };
}

GLenum GlBlend(std::uint32_t factor)
{
    switch (BlendFactor(factor)) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SrcColor:
        return GL_SRC_COLOR;
    case BlendFactor::InvSrcColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::InvSrcAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestColor:
        return GL_DST_COLOR;
    case BlendFactor::InvDestColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    // Reached only by a number that is no BlendFactor: the switch has no default, so that a
    // compiler can warn when a new factor is not handled.
    return GL_ONE;
}

// Three separate lines take 3 * 2 = 6 vertices, while a strip of two triangles takes 2 + 2 = 4.
// Zero primitives would still give 2 for a strip, which is why the draw methods refuse a count of
// 0 themselves.
unsigned VerticesOf(PrimitiveType type, unsigned primitives)
{
    return type == PrimitiveType::LineList ? primitives * 2 : primitives + 2;
}

GLenum GlMode(PrimitiveType type)
{
    return type == PrimitiveType::LineList ? GL_LINES : GL_TRIANGLE_STRIP;
}

// Rectangles that do not meet give an inverted result: 0 to 10 and 20 to 30 yield x1 = 20, x2 =
// 10. The caller has to test for x2 <= x1 and y2 <= y1, as Clear does.
DeviceRect Intersect(const DeviceRect& a, const DeviceRect& b)
{
    return { std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2) };
}

} // namespace

// SDL reads these attributes when a window or context is created, so this must run before
// SDL_CreateWindow. Depth and stencil are asked for with 0 bits because the device offers no depth
// test.
void SetGlWindowAttributes()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
}

void SetGlWindowResolver(GlWindowResolver resolver)
{
    gWindowResolver.store(resolver);
}

// CreateDevice assigns a fresh State, so the initial values here are the device's default states.
// The dirty flags start out true to make the first draw send everything.
struct GlDevice::State {
    PresentParameters parameters;
    SDL_Window* presentWindow = nullptr;
    std::shared_ptr<Surface> backBuffer;
    // Starts as the back buffer. The shared pointer keeps a bound target alive even when the
    // caller lets go of it.
    std::shared_ptr<Surface> target;
    std::shared_ptr<Texture> texture;
    std::shared_ptr<VertexBuffer> stream;
    std::shared_ptr<IndexBuffer> indices;
    Viewport viewport;
    // Toggled by BeginScene and EndScene; PrepareDraw demands it and Present refuses to run while
    // it is set.
    bool inScene = false;
    RetracePacer pacer;

    bool blendEnable = false;
    std::uint32_t srcBlend = std::uint32_t(BlendFactor::One);
    std::uint32_t destBlend = std::uint32_t(BlendFactor::Zero);
    // Bit 0 is red, bit 1 green, bit 2 blue and bit 3 alpha, the order in which PrepareDraw hands
    // them to glColorMask.
    std::uint32_t colorMask = 0xF;
    std::uint32_t colorOp = std::uint32_t(TextureOp::Modulate);
    std::uint32_t minFilter = std::uint32_t(TextureFilter::Point);
    std::uint32_t magFilter = std::uint32_t(TextureFilter::Point);
    std::uint32_t addressU = std::uint32_t(TextureAddress::Wrap);
    std::uint32_t addressV = std::uint32_t(TextureAddress::Wrap);

    // One program per fragment-shader variant, with the target size each was last given (set
    // only when it changes: a change costs the driver a new constant upload).
    struct Program {
        GLuint name = 0;
        GLint targetSizeUniform = -1;
        // Surfaces are created with positive sizes, so 0 matches none of them and the first draw
        // with a program uploads the size.
        int targetWidth = 0;
        int targetHeight = 0;
    };
    Program programs[std::size(kVariantDefines)];
    // Index into programs, or -1 for none known, which makes the next draw call glUseProgram.
    // CreateDevice leaves it at -1 although it binds the programs while setting their uniforms.
    int programInUse = -1;
    GLuint vertexArray = 0;
    GLuint sampler = 0;

    // What must be sent to OpenGL before the next draw.
    bool dirtyBlend = true;
    bool dirtyMask = true;
    bool dirtySampler = true;
    bool dirtyTexture = true;
    bool dirtyTarget = true;
    bool dirtyScissor = true;

    // The unchecked cast holds because CreateDevice stores a GlSurface and SetRenderTarget admits
    // nothing else.
    GlSurface* Target() const { return static_cast<GlSurface*>(target.get()); }

    // Unbinds first, since OpenGL only marks a program for deletion while it is in use. Deleting
    // the name 0 does nothing, so this also works when CreateDevice stopped halfway through the
    // variants.
    void DeletePrograms()
    {
        glUseProgram(0);
        for (Program& program : programs) {
            glDeleteProgram(program.name);
            program = Program();
        }
        programInUse = -1;
    }
};

// Makes the context on a hidden window, so that the adapter and capability queries can be answered
// before CreateDevice names a real one. On failure mContext ends up null, which Usable() reports
// and the queries test.
GlDevice::GlDevice()
    : mContext(std::make_shared<GlContext>())
    , mState(std::make_unique<State>())
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        mContext.reset();
        return;
    }
    SetGlWindowAttributes();
    mContext->ownWindow = SDL_CreateWindow(
        "", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (mContext->ownWindow)
        mContext->context = SDL_GL_CreateContext(mContext->ownWindow);
    if (!mContext->context) {
        if (mContext->ownWindow)
            SDL_DestroyWindow(mContext->ownWindow);
        mContext.reset();
        // Balances the SDL_InitSubSystem above, which SDL counts. The destructor returns early on
        // a null mContext, so the count is not lowered twice.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }
    mContext->drawWindow = mContext->ownWindow;
    // SDL_GL_CreateContext has just made the context current on this thread.
    mContext->thread = std::this_thread::get_id();
    mContext->alive = true;
    // The driver the context loaded stays until exit (see KeepLoadedLibrariesUntilExit).
    KeepLoadedLibrariesUntilExit();
}

// Resources go first, while the context still exists, then the context, and the window it was made
// on last. An unusable device has already cleaned up in its constructor.
GlDevice::~GlDevice()
{
    if (!mContext)
        return;
    ReleaseDevice();
    // ReleaseDevice makes this call too, but only if a device had been created, so it is repeated
    // for the other case.
    mContext->FreePending();
    {
        // Clearing the flag under the lock, before the context is deleted, means that code holding
        // the same mutex and seeing alive set still has a context to work with.
        std::lock_guard lock(mContext->mutex);
        mContext->alive = false;
    }
    SDL_GL_MakeCurrent(nullptr, nullptr);
    SDL_GL_DeleteContext(mContext->context);
    SDL_DestroyWindow(mContext->ownWindow);
    mContext->context = nullptr;
    mContext->ownWindow = nullptr;
    mContext->drawWindow = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool GlDevice::Usable() const
{
    return mContext != nullptr;
}

SDL_Window* GlDevice::DrawWindow() const
{
    return mContext->drawWindow;
}

DeviceResult GlDevice::GetAdapterIdentifier(AdapterIdentifier& out)
{
    if (!mContext)
        return kDeviceErrNotAvailable;
    mContext->MakeCurrent();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0;
    int minor = 0;
    // On desktop OpenGL the version string begins with major.minor and may go on with the driver's
    // own text, which the scan leaves unread. Without a string both numbers stay 0.
    if (version)
        std::sscanf(version, "%d.%d", &major, &minor);
    out = {};
    out.driver = "OpenGL";
    out.description = renderer ? renderer : "";
    // The major number takes bits 48 to 63 and the minor bits 32 to 47, with the low half 0:
    // version 4.6 becomes 0x0004000600000000.
    out.driverVersion = std::uint64_t(major & 0xFFFF) << 48 | std::uint64_t(minor & 0xFFFF) << 32;
    return kDeviceOk;
}

DeviceResult GlDevice::GetDeviceCaps(DeviceCaps& out)
{
    if (!mContext)
        return kDeviceErrNotAvailable;
    mContext->MakeCurrent();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    out.nonPow2Conditional = true;
    // Both limits are the same GL_MAX_TEXTURE_SIZE that CreateTexture enforces. The aspect ratio
    // below is only reported; CreateTexture does not test it.
    out.maxTextureWidth = maxSize;
    out.maxTextureHeight = maxSize;
    out.maxTextureAspectRatio = 8;
    return kDeviceOk;
}

// Adapter questions are answered for SDL's display 0, whichever display the window is on.
DeviceResult GlDevice::GetAdapterDisplayMode(DisplayMode& out)
{
    SDL_DisplayMode mode;
    if (!mContext || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return kDeviceErrNotAvailable;
    out = FromSdlMode(mode);
    return kDeviceOk;
}

int GlDevice::GetAdapterModeCount()
{
    // SDL returns a negative number on error; it is raised to 0 so that a loop over the modes
    // simply does nothing.
    return mContext ? std::max(SDL_GetNumDisplayModes(0), 0) : 0;
}

DeviceResult GlDevice::EnumAdapterModes(int index, DisplayMode& out)
{
    SDL_DisplayMode mode;
    // SDL itself rejects an index outside the mode list, so a bad index ends here as an invalid
    // call and leaves out untouched.
    if (!mContext || SDL_GetDisplayMode(0, index, &mode) != 0)
        return kDeviceErrInvalidCall;
    out = FromSdlMode(mode);
    return kDeviceOk;
}

void GlDevice::GetClientSize(Window* window, int& width, int& height)
{
    GlWindowResolver resolver = gWindowResolver.load();
    SDL_Window* sdlWindow = resolver && window ? resolver(window) : nullptr;
    if (sdlWindow) {
        SDL_GetWindowSize(sdlWindow, &width, &height);
        return;
    }
    // With no resolver, no window or no match, the size given to CreateDevice stands in for the
    // client area.
    width = mState->parameters.backBufferWidth;
    height = mState->parameters.backBufferHeight;
}

void GlDevice::GetCursorPosition(Window*, int& x, int& y)
{
    // SDL gives the position relative to the window that has the mouse focus, so the window
    // argument is not consulted.
    SDL_GetMouseState(&x, &y);
}

// Works in a fixed order: choose the window and move the context to it, reset the state, build
// programs and lasting OpenGL state, and make the back buffer last. A second call without
// ReleaseDevice in between is refused.
DeviceResult GlDevice::CreateDevice(const PresentParameters& parameters)
{
    if (!mContext || mCreated || parameters.backBufferWidth <= 0 || parameters.backBufferHeight <= 0)
        return kDeviceErrInvalidCall;
    State& s = *mState;
    GlWindowResolver resolver = gWindowResolver.load();
    SDL_Window* window = resolver && parameters.window ? resolver(parameters.window) : nullptr;
    // A context can only be made current on a window created with OpenGL support, so another kind
    // is refused before anything has changed.
    if (window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL))
        return kDeviceErrInvalidCall;
    mContext->drawWindow = window ? window : mContext->ownWindow;
    // Gives the hidden window the back buffer's size, so that a Present without rectangles has no
    // need to scale on an ordinary display.
    if (!window)
        SDL_SetWindowSize(mContext->ownWindow, parameters.backBufferWidth, parameters.backBufferHeight);
    if (SDL_GL_MakeCurrent(mContext->drawWindow, mContext->context) != 0)
        return kDeviceErrNotAvailable;
    // The result is dropped on purpose: errors left by earlier calls must not be blamed on the
    // calls checked after the back buffer is made.
    GlResult();
    // A windowed device asks for vertical sync through its swap effect, a full-screen one through
    // its interval. A windowed device with PresentInterval::One but another swap effect therefore
    // gets none.
    const bool vsync = parameters.windowed ? parameters.swapEffect == SwapEffect::CopyVSync
                                           : parameters.interval == PresentInterval::One;
    SDL_GL_SetSwapInterval(vsync ? 1 : 0);

    // Must come before any OpenGL object is made, because it overwrites the stored names.
    s = State();
    s.parameters = parameters;
    if (vsync) {
        SDL_DisplayMode mode {};
        const int display = SDL_GetWindowDisplayIndex(mContext->drawWindow);
        const bool known = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0;
        // A refresh rate of 0 stands for unknown, both here when a query fails and in SDL's own
        // mode data.
        s.pacer = RetracePacer(RetracePacer::PeriodOf(known ? mode.refresh_rate : 0));
    }
    for (int variant = 0; variant < int(std::size(s.programs)); ++variant) {
        State::Program& program = s.programs[variant];
        program.name = LinkProgram(variant);
        if (!program.name) {
            // mCreated is still false, so a later ReleaseDevice would return at once; the programs
            // already linked have to be deleted here.
            s.DeletePrograms();
            return kDeviceErrNotAvailable;
        }
        program.targetSizeUniform = glGetUniformLocation(program.name, "uTargetSize");
        // glUniform1i acts on the program in use, hence the bind. The value 0 is the texture unit
        // that the sampler and glActiveTexture below also use. Variants without the uniform get
        // location -1, which OpenGL ignores.
        glUseProgram(program.name);
        glUniform1i(glGetUniformLocation(program.name, "uTexture"), 0);
    }
    glGenVertexArrays(1, &s.vertexArray);
    // The core profile cannot draw without a vertex array. This one stays in use for the device's
    // life, and SetStreamSource and SetIndices record their buffers in it.
    glBindVertexArray(s.vertexArray);
    glGenSamplers(1, &s.sampler);
    // A bound sampler object overrides the parameters stored in each texture, so filters and
    // addressing belong to the stage and survive a change of texture.
    glBindSampler(0, s.sampler);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The scissor test stays on because the viewport is applied through it. CopyRects and Present
    // switch it off around their blits and must switch it back on.
    glEnable(GL_SCISSOR_TEST);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);

    auto backBuffer = std::make_shared<GlSurface>(
        mContext, parameters.backBufferWidth, parameters.backBufferHeight, parameters.backBufferFormat);
    if (DeviceResult result = GlResult(); DeviceFailed(result) || !backBuffer->Made()) {
        // Set before the call because ReleaseDevice does nothing without it; the release then
        // frees the vertex array, sampler and programs made above.
        mCreated = true;
        ReleaseDevice();
        return DeviceFailed(result) ? result : kDeviceErrOutOfMemory;
    }
    s.backBuffer = backBuffer;
    s.target = backBuffer;
    s.viewport = { 0, 0, parameters.backBufferWidth, parameters.backBufferHeight, 0, 1 };
    mCreated = true;
    return kDeviceOk;
}

// Drops the device's references and deletes its OpenGL objects, but keeps the context, so
// CreateDevice can be called again. Does nothing when no device was created.
void GlDevice::ReleaseDevice()
{
    if (!mCreated)
        return;
    mCreated = false;
    mContext->MakeCurrent();
    State& s = *mState;
    s.backBuffer.reset();
    s.target.reset();
    s.texture.reset();
    s.stream.reset();
    s.indices.reset();
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &s.vertexArray);
    glDeleteSamplers(1, &s.sampler);
    s.DeletePrograms();
    s.vertexArray = s.sampler = 0;
    // Comes after the references are dropped, so that whatever their destruction left pending is
    // dealt with now.
    mContext->FreePending();
    // The caller may destroy its window once the device is released, so the context's draw window
    // goes back to the hidden one.
    mContext->drawWindow = mContext->ownWindow;
}

// There is no lost state to recover from: a created device always answers that it is ready.
DeviceResult GlDevice::TestCooperativeLevel()
{
    return mCreated ? kDeviceOk : kDeviceErrInvalidCall;
}

DeviceResult GlDevice::GetRenderTarget(std::shared_ptr<Surface>& out)
{
    if (!mCreated)
        return kDeviceErrInvalidCall;
    out = mState->target;
    return kDeviceOk;
}

DeviceResult GlDevice::SetRenderTarget(const std::shared_ptr<Surface>& target)
{
    // The cast of a null pointer gives null, so a null target is refused along with surfaces of
    // another kind. The target in use then stays as it was.
    auto* surface = dynamic_cast<GlSurface*>(target.get());
    if (!mCreated || !surface || !surface->Made())
        return kDeviceErrInvalidCall;
    State& s = *mState;
    s.target = target;
    // A new target resets the viewport to its full size; a caller that wants a smaller one has to
    // set it again afterwards.
    s.viewport = { 0, 0, surface->GetWidth(), surface->GetHeight(), 0, 1 };
    s.dirtyTarget = s.dirtyScissor = true;
    return kDeviceOk;
}

DeviceResult GlDevice::GetBackBuffer(int index, std::shared_ptr<Surface>& out)
{
    if (!mCreated || index != 0)
        return kDeviceErrInvalidCall;
    out = mState->backBuffer;
    return kDeviceOk;
}

DeviceResult GlDevice::CreateRenderTarget(
    int width, int height, PixelFormat format, bool, std::shared_ptr<Surface>& out)
{
    if (!mCreated || width <= 0 || height <= 0)
        return kDeviceErrInvalidCall;
    auto surface = std::make_shared<GlSurface>(mContext, width, height, format);
    if (!surface->Made())
        return kDeviceErrOutOfMemory;
    out = std::move(surface);
    return kDeviceOk;
}

DeviceResult GlDevice::CreateTexture(int width, int height, int levels, TextureUsage usage,
    PixelFormat format, MemoryPool pool, std::shared_ptr<Texture>& out)
{
    // Exactly one level is accepted, which is why the mip filter can be ignored in
    // SetTextureStageState.
    if (!mCreated || levels != 1 || width <= 0 || height <= 0)
        return kDeviceErrInvalidCall;
    // A managed texture keeps a copy in memory, which drawing into it would leave behind, so
    // render targets must come from the default pool.
    if (usage == TextureUsage::RenderTarget && pool != MemoryPool::Default)
        return kDeviceErrInvalidCall;
    if (format != PixelFormat::A8R8G8B8 && format != PixelFormat::X8R8G8B8)
        return kDeviceErrNotAvailable;
    // Deals with pending releases first, so that their memory can serve the new texture.
    mContext->FreePending();
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width > maxSize || height > maxSize)
        return kDeviceErrInvalidCall;
    auto texture = std::make_shared<GlTexture>(mContext, width, height, format, pool, usage);
    if (!texture->Made())
        return kDeviceErrOutOfMemory;
    out = std::move(texture);
    return kDeviceOk;
}

DeviceResult GlDevice::CreateVertexBuffer(unsigned bytes, std::shared_ptr<VertexBuffer>& out)
{
    if (!mCreated || bytes == 0)
        return kDeviceErrInvalidCall;
    auto buffer = std::make_shared<GlVertexBuffer>(mContext, bytes);
    // A name of 0 is how the buffer object reports that it could not be made; out is left
    // unchanged then.
    if (buffer->Name() == 0)
        return kDeviceErrOutOfMemory;
    out = std::move(buffer);
    return kDeviceOk;
}

DeviceResult GlDevice::CreateIndexBuffer(unsigned bytes, std::shared_ptr<IndexBuffer>& out)
{
    if (!mCreated || bytes == 0)
        return kDeviceErrInvalidCall;
    auto buffer = std::make_shared<GlIndexBuffer>(mContext, bytes);
    if (buffer->Name() == 0)
        return kDeviceErrOutOfMemory;
    out = std::move(buffer);
    return kDeviceOk;
}

// Copies the area both surfaces share, from the top left corner and without scaling: 640 by 480
// into 512 by 512 copies 512 by 480.
DeviceResult GlDevice::CopyRects(Surface& source, Surface& destination)
{
    auto* from = dynamic_cast<GlSurface*>(&source);
    auto* to = dynamic_cast<GlSurface*>(&destination);
    if (!mCreated || !from || !to || !from->Made() || !to->Made())
        return kDeviceErrInvalidCall;
    mContext->MakeCurrent();
    const int w = std::min(from->GetWidth(), to->GetWidth());
    const int h = std::min(from->GetHeight(), to->GetHeight());
    // The scissor test also limits blits, so the current viewport would otherwise cut the copy.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from->Framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to->Framebuffer());
    glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    // The blit replaced the draw framebuffer, so the next draw has to bind the target again.
    mState->dirtyTarget = true;
    // A managed texture's copy in memory must follow what was just written, so the copied area is
    // read back into it. The texture's width is passed as the row length because the area may be
    // narrower.
    if (GlTexture* texture = to->LevelOf(); texture && texture->IsManaged())
        to->Read({ 0, 0, w, h }, texture->Shadow().data(), texture->GetWidth());
    return GlResult();
}

DeviceResult GlDevice::SetRenderState(RenderStateType state, std::uint32_t value)
{
    if (!mCreated)
        return kDeviceErrInvalidCall;
    State& s = *mState;
    switch (state) {
    case RenderStateType::AlphaBlendEnable:
        s.blendEnable = value != 0;
        s.dirtyBlend = true;
        break;
    case RenderStateType::SrcBlend:
    case RenderStateType::DestBlend:
        // A refused factor leaves the stored one as it was, so the last valid blend stays in
        // force.
        if (value > std::uint32_t(BlendFactor::InvDestColor))
            return kDeviceErrInvalidCall;
        (state == RenderStateType::SrcBlend ? s.srcBlend : s.destBlend) = value;
        s.dirtyBlend = true;
        break;
    case RenderStateType::ColorWriteEnable:
        s.colorMask = value & 0xF;
        s.dirtyMask = true;
        break;
    case RenderStateType::CullMode:
        // Triangles are never culled; only culling off can be asked for.
        return value == std::uint32_t(CullMode::None) ? kDeviceOk : kDeviceErrInvalidCall;
    case RenderStateType::ZEnable:
    case RenderStateType::ZWriteEnable:
        // There is no depth buffer.
        return value == 0 ? kDeviceOk : kDeviceErrInvalidCall;
    case RenderStateType::Lighting:
    case RenderStateType::DitherEnable:
    case RenderStateType::SpecularEnable:
        // Pre-lit vertices and 32-bit targets: these change nothing.
        break;
    default:
        return kDeviceErrInvalidCall;
    }
    return kDeviceOk;
}

DeviceResult GlDevice::SetTextureStageState(int stage, TextureStageStateType state, std::uint32_t value)
{
    if (!mCreated || stage != 0)
        return kDeviceErrInvalidCall;
    State& s = *mState;
    switch (state) {
    case TextureStageStateType::ColorOp:
        if (value > std::uint32_t(TextureOp::Add))
            return kDeviceErrInvalidCall;
        // Needs no dirty flag: PrepareDraw works out the program variant from this value on each
        // draw.
        s.colorOp = value;
        return kDeviceOk;
    case TextureStageStateType::AlphaOp:
        // The shader fixes the alpha operation and the order of the arguments, so here and in the
        // next two cases only the values it already computes are accepted.
        return value == std::uint32_t(TextureOp::Modulate) ? kDeviceOk : kDeviceErrInvalidCall;
    case TextureStageStateType::ColorArg1:
    case TextureStageStateType::AlphaArg1:
        return value == std::uint32_t(TextureArg::Texture) ? kDeviceOk : kDeviceErrInvalidCall;
    case TextureStageStateType::ColorArg2:
    case TextureStageStateType::AlphaArg2:
        return value == std::uint32_t(TextureArg::Diffuse) ? kDeviceOk : kDeviceErrInvalidCall;
    case TextureStageStateType::AddressU:
    case TextureStageStateType::AddressV:
        if (value > std::uint32_t(TextureAddress::Clamp))
            return kDeviceErrInvalidCall;
        (state == TextureStageStateType::AddressU ? s.addressU : s.addressV) = value;
        s.dirtySampler = true;
        return kDeviceOk;
    case TextureStageStateType::MinFilter:
    case TextureStageStateType::MagFilter:
        if (value > std::uint32_t(TextureFilter::Linear))
            return kDeviceErrInvalidCall;
        (state == TextureStageStateType::MinFilter ? s.minFilter : s.magFilter) = value;
        s.dirtySampler = true;
        return kDeviceOk;
    case TextureStageStateType::MipFilter:
        // Textures have one level: the mip filter has nothing to choose between.
        return value <= std::uint32_t(TextureFilter::Linear) ? kDeviceOk : kDeviceErrInvalidCall;
    }
    return kDeviceErrInvalidCall;
}

DeviceResult GlDevice::SetTexture(int stage, const std::shared_ptr<Texture>& texture)
{
    // A null texture is valid: it unbinds the stage and makes PrepareDraw pick an untextured
    // variant.
    if (!mCreated || stage != 0 || (texture && !dynamic_cast<GlTexture*>(texture.get())))
        return kDeviceErrInvalidCall;
    mState->texture = texture;
    mState->dirtyTexture = true;
    return kDeviceOk;
}

DeviceResult GlDevice::SetVertexFormat(VertexFormat format)
{
    // Nothing is stored, as there is only one layout; its offsets are written out in
    // SetStreamSource.
    return mCreated && format == VertexFormat::TransformedColorTex1 ? kDeviceOk : kDeviceErrInvalidCall;
}

DeviceResult GlDevice::SetStreamSource(
    int stream, const std::shared_ptr<VertexBuffer>& buffer, unsigned stride)
{
    auto* glBuffer = dynamic_cast<GlVertexBuffer*>(buffer.get());
    // The stride is checked only together with a buffer, so a null buffer can be passed with any
    // stride to detach the stream.
    if (!mCreated || stream != 0 || (buffer && (!glBuffer || stride != sizeof(DeviceVertex))))
        return kDeviceErrInvalidCall;
    // The vertex array already holds this buffer's pointers, so setting it again costs no OpenGL
    // calls.
    if (buffer == mState->stream)
        return kDeviceOk;
    mContext->MakeCurrent();
    mState->stream = buffer;
    glBindVertexArray(mState->vertexArray);
    if (!glBuffer) {
        glDisableVertexAttribArray(0);
        glDisableVertexAttribArray(1);
        glDisableVertexAttribArray(2);
        glDisableVertexAttribArray(3);
        return GlResult();
    }
    // glVertexAttribPointer records the buffer bound at that moment, so the bind has to come
    // first. Draws then need no further setup for the stream.
    glBindBuffer(GL_ARRAY_BUFFER, glBuffer->Name());
    // Within a vertex the position's x and y lie at byte 0, rhw at 12, the colour at 16 and the
    // texture coordinates at 20. Bytes 8 to 11 are not read. Changing DeviceVertex means changing
    // these offsets too.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(0));
    glVertexAttribPointer(
        1, 4, GL_UNSIGNED_BYTE, GL_TRUE, GLsizei(stride), reinterpret_cast<const void*>(16));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(20));
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, GLsizei(stride), reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glEnableVertexAttribArray(3);
    return GlResult();
}

DeviceResult GlDevice::SetIndices(const std::shared_ptr<IndexBuffer>& buffer, unsigned baseVertex)
{
    auto* glBuffer = dynamic_cast<GlIndexBuffer*>(buffer.get());
    if (!mCreated || baseVertex != 0 || (buffer && !glBuffer))
        return kDeviceErrInvalidCall;
    if (buffer == mState->indices)
        return kDeviceOk;
    mContext->MakeCurrent();
    mState->indices = buffer;
    // The element buffer binding is part of the vertex array, so the array must be bound before
    // the buffer.
    glBindVertexArray(mState->vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, glBuffer ? glBuffer->Name() : 0);
    return GlResult();
}

// The viewport only clips: PrepareDraw passes it to glScissor, while vertex positions stay
// absolute target pixels. It has to lie inside the target, so x 600 with width 100 is refused on a
// target 640 wide.
DeviceResult GlDevice::SetViewport(const Viewport& viewport)
{
    if (!mCreated || viewport.x < 0 || viewport.y < 0 || viewport.width < 0 || viewport.height < 0
        || viewport.x + viewport.width > mState->target->GetWidth()
        || viewport.y + viewport.height > mState->target->GetHeight())
        return kDeviceErrInvalidCall;
    mState->viewport = viewport;
    mState->dirtyScissor = true;
    return kDeviceOk;
}

DeviceResult GlDevice::Clear(int count, const DeviceRect* rects, std::uint32_t color, float, std::uint32_t)
{
    if (!mCreated || count < 0 || (count > 0 && !rects))
        return kDeviceErrInvalidCall;
    mContext->MakeCurrent();
    State& s = *mState;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.Target()->Framebuffer());
    s.dirtyTarget = false;
    // glClear obeys the colour mask, so it is opened to clear all four channels whatever
    // ColorWriteEnable says.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The colour is 0xAARRGGBB: 0x80FF0000 gives red 1.0, green and blue 0, and alpha 128 / 255,
    // about 0.5.
    glClearColor(float((color >> 16) & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
        float(color & 0xFF) / 255.0f, float(color >> 24) / 255.0f);
    const DeviceRect whole { s.viewport.x, s.viewport.y, s.viewport.x + s.viewport.width,
        s.viewport.y + s.viewport.height };
    // With a count of 0 the loop still runs once and clears the whole viewport; otherwise each
    // rectangle is cut to the viewport first.
    for (int i = 0; i < std::max(count, 1); ++i) {
        const DeviceRect r = count > 0 ? Intersect(rects[i], whole) : whole;
        // An empty or inverted intersection is skipped, since glScissor raises an error on a
        // negative size.
        if (r.x2 <= r.x1 || r.y2 <= r.y1)
            continue;
        glScissor(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // The mask and scissor set here are not the device's own, so the next draw has to send those
    // again.
    s.dirtyMask = s.dirtyScissor = true;
    return GlResult();
}

DeviceResult GlDevice::BeginScene()
{
    if (!mCreated || mState->inScene)
        return kDeviceErrInvalidCall;
    mContext->FreePending();
    mState->inScene = true;
    return kDeviceOk;
}

DeviceResult GlDevice::EndScene()
{
    if (!mCreated || !mState->inScene)
        return kDeviceErrInvalidCall;
    mState->inScene = false;
    return kDeviceOk;
}

// Shared first step of both draw methods. It needs an open scene and an unlocked vertex buffer,
// then sends only the states whose flags are set and clears those flags. Any code that alters an
// OpenGL binding directly must set the matching flag.
DeviceResult GlDevice::PrepareDraw()
{
    State& s = *mState;
    auto* stream = dynamic_cast<GlVertexBuffer*>(s.stream.get());
    if (!mCreated || !s.inScene || !stream || stream->IsLocked())
        return kDeviceErrInvalidCall;
    mContext->MakeCurrent();
    // The flag on the context tells that texture or framebuffer bindings were changed outside this
    // state, so both are sent again.
    if (mContext->bindingsChanged) {
        s.dirtyTexture = s.dirtyTarget = true;
        mContext->bindingsChanged = false;
    }
    if (s.dirtyTarget) {
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, s.Target()->Framebuffer());
        glViewport(0, 0, s.target->GetWidth(), s.target->GetHeight());
        s.dirtyTarget = false;
    }
    if (s.dirtyScissor) {
        glScissor(s.viewport.x, s.viewport.y, s.viewport.width, s.viewport.height);
        s.dirtyScissor = false;
    }
    if (s.dirtyTexture) {
        // No check is needed, because SetTexture lets only a GlTexture or null through.
        auto* texture = static_cast<GlTexture*>(s.texture.get());
        glBindTexture(GL_TEXTURE_2D, texture ? texture->Name() : 0);
        s.dirtyTexture = false;
    }
    if (s.dirtySampler) {
        auto filter = [](std::uint32_t f) {
            return f == std::uint32_t(TextureFilter::Linear) ? GL_LINEAR : GL_NEAREST;
        };
        auto address = [](std::uint32_t a) {
            return a == std::uint32_t(TextureAddress::Clamp) ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        };
        glSamplerParameteri(s.sampler, GL_TEXTURE_MIN_FILTER, filter(s.minFilter));
        glSamplerParameteri(s.sampler, GL_TEXTURE_MAG_FILTER, filter(s.magFilter));
        glSamplerParameteri(s.sampler, GL_TEXTURE_WRAP_S, address(s.addressU));
        glSamplerParameteri(s.sampler, GL_TEXTURE_WRAP_T, address(s.addressV));
        s.dirtySampler = false;
    }
    // Derived afresh each time, so a change of texture or colour operation takes effect without a
    // flag of its own.
    const int variant = VariantOf(s.texture != nullptr, s.colorOp == std::uint32_t(TextureOp::Add));
    State::Program& program = s.programs[variant];
    if (variant != s.programInUse) {
        glUseProgram(program.name);
        s.programInUse = variant;
    }
    // Uniform values belong to a program, so each one remembers its own size. After a change of
    // target, a program gets the new size only when it is next used.
    if (program.targetWidth != s.target->GetWidth() || program.targetHeight != s.target->GetHeight()) {
        program.targetWidth = s.target->GetWidth();
        program.targetHeight = s.target->GetHeight();
        glUniform2f(program.targetSizeUniform, float(program.targetWidth), float(program.targetHeight));
    }
    if (s.dirtyBlend) {
        if (s.blendEnable)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBlendFunc(GlBlend(s.srcBlend), GlBlend(s.destBlend));
        s.dirtyBlend = false;
    }
    if (s.dirtyMask) {
        glColorMask(GLboolean(s.colorMask & 1), GLboolean((s.colorMask >> 1) & 1),
            GLboolean((s.colorMask >> 2) & 1), GLboolean((s.colorMask >> 3) & 1));
        s.dirtyMask = false;
    }
    return kDeviceOk;
}

DeviceResult GlDevice::DrawPrimitive(PrimitiveType type, unsigned startVertex, unsigned primitiveCount)
{
    if (DeviceResult result = PrepareDraw(); DeviceFailed(result))
        return result;
    const unsigned count = VerticesOf(type, primitiveCount);
    const auto* stream = static_cast<GlVertexBuffer*>(mState->stream.get());
    // Widening to size_t keeps a large start vertex from wrapping on 64-bit builds. A strip of two
    // triangles from vertex 4 needs 4 + 4 = 8 vertices in the buffer. The state has been sent by
    // now even if the draw is refused.
    if (primitiveCount == 0 || (std::size_t(startVertex) + count) * sizeof(DeviceVertex) > stream->Bytes())
        return kDeviceErrInvalidCall;
    glDrawArrays(GlMode(type), GLint(startVertex), GLsizei(count));
    return kDeviceOk;
}

DeviceResult GlDevice::DrawIndexedPrimitive(
    PrimitiveType type, unsigned minIndex, unsigned numVertices, unsigned startIndex, unsigned primitiveCount)
{
    if (DeviceResult result = PrepareDraw(); DeviceFailed(result))
        return result;
    auto* indices = dynamic_cast<GlIndexBuffer*>(mState->indices.get());
    const auto* stream = static_cast<GlVertexBuffer*>(mState->stream.get());
    // Indices are 16 bits wide, hence the factor 2 below: a strip of two triangles from index 6
    // needs (6 + 4) * 2 = 20 bytes. Only the ranges are checked; the caller must keep the stored
    // indices between minIndex and minIndex + numVertices - 1. That last vertex is inclusive, so
    // numVertices 0 is refused.
    const unsigned count = VerticesOf(type, primitiveCount);
    if (!indices || indices->IsLocked() || primitiveCount == 0 || numVertices == 0
        || (std::size_t(startIndex) + count) * 2 > indices->Bytes()
        || (std::size_t(minIndex) + numVertices) * sizeof(DeviceVertex) > stream->Bytes())
        return kDeviceErrInvalidCall;
    // The arguments were checked against the buffers: the draw itself cannot fail, so the library
    // is not asked for errors (a costly round trip per draw).
    glDrawRangeElements(GlMode(type), minIndex, minIndex + numVertices - 1, GLsizei(count), GL_UNSIGNED_SHORT,
        reinterpret_cast<const void*>(std::uintptr_t(startIndex) * 2));
    return kDeviceOk;
}

DeviceResult GlDevice::Present(const DeviceRect* source, const DeviceRect* destination)
{
    State& s = *mState;
    if (!mCreated || s.inScene)
        return kDeviceErrInvalidCall;
    mContext->MakeCurrent();
    auto* backBuffer = static_cast<GlSurface*>(s.backBuffer.get());
    int windowWidth = 0;
    int windowHeight = 0;
    // The size in pixels, which can exceed the window's size in SDL units on high-density
    // displays; the blit needs pixels.
    SDL_GL_GetDrawableSize(DrawWindow(), &windowWidth, &windowHeight);
    const DeviceRect from
        = source ? *source : DeviceRect { 0, 0, backBuffer->GetWidth(), backBuffer->GetHeight() };
    const DeviceRect to = destination ? *destination : DeviceRect { 0, 0, windowWidth, windowHeight };
    // Equal sizes are copied pixel for pixel with the nearest filter; linear filtering is used
    // only when the picture is stretched. With a window 480 high, a full destination runs from y =
    // 480 down to 0, which turns the picture over.
    const bool scaled = from.x2 - from.x1 != to.x2 - to.x1 || from.y2 - from.y1 != to.y2 - to.y1;
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, backBuffer->Framebuffer());
    // Framebuffer 0 is the window's own back buffer, the one SDL_GL_SwapWindow shows.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // The window's rows run bottom up, the back buffer's top down.
    glBlitFramebuffer(from.x1, from.y1, from.x2, from.y2, to.x1, windowHeight - to.y1, to.x2,
        windowHeight - to.y2, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    glEnable(GL_SCISSOR_TEST);
    // The window is still bound for drawing and the mask is fully open, so the next draw must
    // restore the device's target and mask.
    s.dirtyTarget = s.dirtyMask = true;
    SDL_GL_SwapWindow(DrawWindow());
    // The clock is read right after the swap returns, and the thread sleeps only if the pacer
    // answers with a positive time.
    if (const auto wait = s.pacer.WaitAfterSwap(RetracePacer::Clock::now()); wait.count() > 0)
        std::this_thread::sleep_for(wait);
    mContext->FreePending();
    return GlResult();
}

} // namespace Plat
