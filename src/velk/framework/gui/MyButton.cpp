/*
 * Turns a prototype into a button and its clicks into commands for the enclosing group. The
 * constructor copies the look out of the prototype, but the command text is looked up again at
 * each click, so the prototype is still read long after construction. The button is its own
 * listener, which is how a click reaches ButtonDepress.
 */
#include "velk/framework/gui/MyButton.h"

#include "velk/framework/gui/GuiProto.h"
#include "velk/framework/gui/GuiRes.h"
#include "velk/framework/gui/WidgetWrapper.h"

namespace Tesk::Gui {

namespace {

constexpr int kImageIndex = -3;

Fw::ImagePtr FindImage(const Proto& proto, const char* key)
{
    const auto* record = proto.FindAs<VFS::BaseResPtr>(key);
    return record != nullptr ? ResourceImage(*record) : nullptr;
}

} // namespace

MyButton::MyButton(Proto& proto, WidgetWrapper* commandTarget)
    : Fw::ButtonWidget(0, nullptr)
    , mProto(&proto)
    , mName(std::to_string(proto.idx))
    , mCommandTarget(commandTarget)
{
    mListener = this;
    ApplyCommonSettings(*this, proto);
    if (!proto.text.empty()) {
        mLabel = proto.text;
        if (const auto* record = proto.FindAs<VFS::BaseResPtr>("Font"))
            mFont = ResourceFont(*record);
    }
    if (const auto* colour = proto.FindAs<Tesk::Color>("grey.color"))
        mDisabledColor = *colour;
    if (const auto* colour = proto.FindAs<Tesk::Color>("over.color"))
        mHoverColor = *colour;
    mNormalImage = FindImage(proto, "norm.image");
    // Runs after ApplyCommonSettings, which copies the prototype's size. Only -1 by -1 counts as
    // unsized: a button of 120 by -1 keeps both values.
    if (mNormalImage && mWidth == -1 && mHeight == -1)
        SetBounds(mX, mY, mNormalImage->GetWidth(), mNormalImage->GetHeight());
    mOverImage = FindImage(proto, "over.image");
    mDownImage = FindImage(proto, "down.image");
    mDisabledImage = FindImage(proto, "grey.image");
    mOverlayImage = FindImage(proto, "glow.image");
}

bool MyButton::SetText(const std::string& text, int index)
{
    if (index != kImageIndex)
        return false;
    // The prefix is five characters long: "!img:a.png" gives "a.png", and "!img:" alone gives an
    // empty path, which leaves the button without a normal image.
    const std::string path = IsImageText(text) ? text.substr(5) : text;
    mNormalImage.reset();
    if (!path.empty())
        mNormalImage = LoadImageFile(path);
    if (mNormalImage && mWidth == -1 && mHeight == -1)
        SetBounds(mX, mY, mNormalImage->GetWidth(), mNormalImage->GetHeight());
    return true;
}

void MyButton::ButtonDepress(int)
{
    if (mProto == nullptr || mCommandTarget == nullptr)
        return;
    // With the command text "open" and idx 4 the group receives "open 4".
    if (const auto* command = mProto->FindAs<std::string>("command.text"))
        mCommandTarget->OnCommand(*command + " " + mName, this);
    else if (mId >= 0)
        mCommandTarget->OnCommand("ButtonDepress", this);
}

} // namespace Tesk::Gui
