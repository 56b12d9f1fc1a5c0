/*
 * Draws a group of widgets built from a prototype and lets an optional script instance take part
 * in its events. The constructor sets up the look, then the children, each with this group as its
 * command target, and the script last, so that the script class finds the children in place. For
 * texts and commands the script is asked first, and a true answer ends the handling; otherwise the
 * built-in behaviour follows. The instance lives in the script host's machine, which may be closed
 * before the group, so the destructor has to compare machines.
 */
#include "velk/framework/gui/WidgetWrapper.h"

#include "sqwrap/Host.h"
#include "sqwrap/StackCvs.h"
#include "velk/_tesk/scene/SGxReport.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/core/TextUtils.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/gui/GuiCommands.h"
#include "velk/framework/gui/GuiProto.h"
#include "velk/framework/gui/GuiRes.h"
#include "velk/framework/image/AppImageFactories.h"
#include "velk/framework/render/Graphics.h"

namespace Tesk::Gui {

namespace {

constexpr int kTextIndex = -1;
constexpr int kWrapperImageIndex = -3;
constexpr std::string_view kImagePrefix = "!img:";

void LogScriptProblem(const std::string& path, const std::string& message)
{
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "GUI script '" << path << "': " << message << "\n";
}

// The part of a class path after its last slash.
std::string ClassNameOf(const std::string& classPath)
{
    // Both kinds of slash count: "gui/menus/Main" gives "Main", and a path without a slash is the
    // name itself.
    const std::size_t slash = classPath.find_last_of("/\\");
    return slash == std::string::npos ? classPath : classPath.substr(slash + 1);
}

} // namespace

void ApplyCommonSettings(Fw::Widget& widget, const Proto& proto)
{
    // The size is copied as it is, so -1 by -1 survives as the mark of an unsized widget that the
    // image code tests for.
    widget.SetBounds(proto.pos[0], proto.pos[1], proto.size[0], proto.size[1]);
    // The tests differ in direction: a value that is neither Yes nor No leaves the widget without
    // a hand cursor, enabled and shown.
    widget.mHandCursor = proto.finger == Proto::Yes;
    widget.mDisabled = proto.disable == Proto::Yes;
    widget.mVisible = proto.visible != Proto::No;
    widget.mId = proto.idx;
}

Fw::ImagePtr LoadImageFile(const std::string& path)
{
    Fw::ImagePtr image;
    if (Velk::ImageFileFactory* factory = Velk::ImageFileFactory::Instance())
        factory->GetImage(image, path, nullptr);
    return image;
}

bool IsImageText(const std::string& text)
{
    return text.size() >= kImagePrefix.size()
        && CompareNoCase(text.substr(0, kImagePrefix.size()), kImagePrefix) == 0;
}

WidgetWrapper::WidgetWrapper(Proto& proto, WidgetWrapper* commandTarget)
    : Fw::Widget(-1)
    , mCommandTarget(commandTarget)
{
    if (const auto* record = proto.FindAs<VFS::BaseResPtr>("back.image"))
        mBackImage = ResourceImage(*record);
    // Grey is the fallback when fillback is set without a colour. Without fillback the alpha stays
    // 0 and Draw skips the fill; the frame below works the same way with white.
    if (proto.fillback == Proto::Yes) {
        mBackColor = Tesk::Color(128, 128, 128, 255);
        if (const auto* colour = proto.FindAs<Tesk::Color>("back.color"))
            mBackColor = *colour;
    }
    if (proto.drawframe == Proto::Yes) {
        mFrameColor = Tesk::Color(255, 255, 255, 255);
        if (const auto* colour = proto.FindAs<Tesk::Color>("frame.color"))
            mFrameColor = *colour;
    }
    if (const auto* colour = proto.FindAs<Tesk::Color>("text.color"))
        mTextColor = *colour;
    if (const auto* flags = proto.FindAs<unsigned>("back.flags"))
        mBackFlags = *flags;
    if (const auto* flags = proto.FindAs<unsigned>("align.flags"))
        mAlignFlags = *flags;
    if (const auto* record = proto.FindAs<VFS::BaseResPtr>("Font"))
        mFont = ResourceFont(*record);
    if (!proto.text.empty())
        mText = proto.text;
    ApplyCommonSettings(*this, proto);
    for (const ProtoPtr& child : proto.children) {
        // A child whose widget cannot be made is left out. AddChildWidget is virtual, but during
        // this constructor the call reaches this class's version even when a derived object is
        // being built.
        if (std::shared_ptr<Fw::Widget> widget = child->CreateWidget(this))
            AddChildWidget(widget);
    }
    CreateScriptInstance(proto);
}

WidgetWrapper::~WidgetWrapper()
{
    // AddChild was given plain pointers, so the children are detached before the clear below may
    // destroy them.
    for (const std::shared_ptr<Fw::Widget>& child : mChildWidgets)
        RemoveChild(child.get());
    mChildWidgets.clear();
    if (mParent != nullptr)
        mParent->RemoveChild(this);
    mBackImage.reset();
    // A machine closed before the group took the instance with it.
    Sqwrap::Host* host = Sqwrap::Host::Instance();
    // No host, or a host with another machine, means the instance's machine is gone; the handle is
    // forgotten so that its destructor does not release into that machine.
    if (host == nullptr || host->GetVm() != mScriptInstance.GetVm())
        mScriptInstance.Forget();
}

void WidgetWrapper::CreateScriptInstance(Proto& proto)
{
    const auto* classPath = proto.FindAs<std::string>("class.path");
    Sqwrap::Host* host = Sqwrap::Host::Instance();
    if (classPath == nullptr || host == nullptr || !host->IsOpen())
        return;
    const std::string className = ClassNameOf(*classPath);
    // The root table is searched first, so the file runs only while its class is undefined, and a
    // group that finds the class there keeps an empty mScriptPath. Only the last part of the path
    // is the key: "a/Menu" and "b/Menu" share one class, whichever was defined first.
    Sqwrap::Function scriptClass(host->GetRootSlot(className.c_str()));
    if (scriptClass.IsNull()) {
        mScriptPath = *classPath + ".nut";
        VFS::MP* files = VFS::MP::Instance();
        const VFS::IStreamPtr stream = files != nullptr ? files->Open(mScriptPath.c_str()) : nullptr;
        if (!stream) {
            // The prototype names the script, so its file must be there (a script refused for its
            // size was reported as too large, one lost to a damaged pack as that pack's damage).
            if (!VFS::WasRefusedForSize(mScriptPath)
                && !VFS::ReportDamagedFile(mScriptPath,
                    "GUI script \"" + ShownPath(mScriptPath) + "\": ", "; the group has no script"))
                Tesk::LogContentError("GUI script \"" + ShownPath(mScriptPath)
                    + "\": the file is missing; the group has no script");
            return;
        }
        // Peeking consumes nothing, so the stream can still be run from its start.
        if (stream->peek() == std::istream::traits_type::eof()) {
            Tesk::LogContentError(
                "GUI script \"" + ShownPath(mScriptPath) + "\": the file is empty; the group has no script");
            return;
        }
        // Running the file should leave the class in the root table; the second lookup, not the
        // call's result, tells whether it did.
        host->Run(*stream, mScriptPath.c_str());
        scriptClass = Sqwrap::Function(host->GetRootSlot(className.c_str()));
        if (scriptClass.IsNull()) {
            LogScriptProblem(mScriptPath, "defines no class '" + className + "'; the group has no script");
            return;
        }
    }
    // Calling the class makes the instance. The casts hand over the base types that the script
    // knows as Gui.Widget and Gui.Props.
    mScriptInstance = scriptClass(static_cast<Fw::Widget*>(this), static_cast<Props*>(&proto));
}

Sqwrap::Object WidgetWrapper::ScriptMember(const char* name) const
{
    if (mScriptInstance.IsNull())
        return {};
    return mScriptInstance.GetSlot(name);
}

void WidgetWrapper::OnAttachedToManager(Fw::WidgetManager* manager)
{
    Fw::Widget::OnAttachedToManager(manager);
    SetBounds(mX, mY, mWidth, mHeight);
}

void WidgetWrapper::Advance(float units)
{
    // A hidden group's script gets no updates, so any time it adds up stands still until the group
    // is shown.
    if (!mVisible)
        return;
    const Sqwrap::Object onUpdate = ScriptMember("onUpdate");
    // Units are hundredths of a second: 2 units reach the script as 0.02.
    if (!onUpdate.IsNull())
        Sqwrap::Function(onUpdate, mScriptInstance)(units * 0.01f);
}

void WidgetWrapper::MouseDown(int x, int y, int button, int clicks)
{
    // The base class handles the press first and the script's result is ignored, so a script
    // cannot suppress it.
    Fw::Widget::MouseDown(x, y, button, clicks);
    const Sqwrap::Object onMouseDown = ScriptMember("onMouseDown");
    if (!onMouseDown.IsNull())
        Sqwrap::Function(onMouseDown, mScriptInstance)(x, y, button, clicks);
}

bool WidgetWrapper::SetText(const std::string& text, int index)
{
    const Sqwrap::Object onSetText = ScriptMember("onSetText");
    if (!onSetText.IsNull() && Sqwrap::ToBool(Sqwrap::Function(onSetText, mScriptInstance)(text, index)))
        return true;
    if (index == kTextIndex) {
        mText = text;
        return true;
    }
    // Unlike in MyButton the prefix is required here: a bare path at this index is refused with
    // false. "!img:" alone removes the image.
    if (index == kWrapperImageIndex && IsImageText(text)) {
        mBackImage.reset();
        if (text.size() > kImagePrefix.size())
            mBackImage = LoadImageFile(text.substr(kImagePrefix.size()));
        // The size is taken over once; afterwards it is no longer -1 by -1, so a later image of
        // other dimensions does not resize the group.
        if (mBackImage && mWidth == -1 && mHeight == -1)
            SetBounds(mX, mY, mBackImage->GetWidth(), mBackImage->GetHeight());
        return true;
    }
    return false;
}

void WidgetWrapper::AddChildWidget(const std::shared_ptr<Fw::Widget>& widget)
{
    AddChild(widget.get());
    mChildWidgets.push_back(widget);
}

bool WidgetWrapper::OnCommand(const std::string& command, Fw::Widget* sender)
{
    const Sqwrap::Object onCommand = ScriptMember("onCommand");
    if (!onCommand.IsNull() && Sqwrap::ToBool(Sqwrap::Function(onCommand, mScriptInstance)(command, sender)))
        return true;
    // The sender stays the widget that raised the command however many groups it climbs; only the
    // text is posted at the top.
    if (mCommandTarget != nullptr)
        return mCommandTarget->OnCommand(command, sender);
    PostAppCommand(command);
    return true;
}

void WidgetWrapper::Draw(Graphics& g)
{
    // White is the fallback tint because multiplying by it leaves the other colours as they are.
    // The parts are drawn from back to front, so a stretched image can cover the frame.
    const Tesk::Color modulator = GetColorOr(0, Tesk::Color(255, 255, 255, 255));
    if (mBackColor.a > 0) {
        g.SetColor(MultiplyColor(modulator, mBackColor));
        g.FillRect(0, 0, mWidth, mHeight);
    }
    if (mFrameColor.a > 0) {
        g.SetColor(MultiplyColor(modulator, mFrameColor));
        // A group 100 wide passes 99, the index of its last column.
        g.DrawRect(0, 0, mWidth - 1, mHeight - 1);
    }
    if (mBackImage) {
        g.SetColor(modulator);
        // mBackFlags starts at 255, so the image is stretched unless "back.flags" is 0. Otherwise
        // it is centred: 60 wide in a group of 100 starts at 20, and 140 wide starts at -20 and
        // overhangs both sides.
        if (mBackFlags != 0)
            g.DrawImageStretched(mBackImage.get(), 0, 0, mWidth, mHeight);
        else
            g.DrawImage(mBackImage.get(), (mWidth - mBackImage->GetWidth()) / 2,
                (mHeight - mBackImage->GetHeight()) / 2);
    }
    if (!mText.empty() && mTextColor.a > 0) {
        g.SetFont(mFont.get());
        g.SetColor(MultiplyColor(modulator, mTextColor));
        // x is the anchor of the text: the left edge for bit 1, the right edge for bit 2, else the
        // middle. Bit 1 wins when both are set, and the default flags of 4 give 100 in a group 200
        // wide.
        const int x = (mAlignFlags & 1) != 0 ? 0 : (mAlignFlags & 2) != 0 ? mWidth : mWidth / 2;
        DrawTextWrapped(g, mText.c_str(), Fw::TPoint<int>(x, 0), static_cast<int>(mAlignFlags), mWidth);
    }
}

} // namespace Tesk::Gui
