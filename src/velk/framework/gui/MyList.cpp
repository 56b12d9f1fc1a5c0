/*
 * Builds a list widget with its scroll bar from a prototype and reports clicked lines to the
 * enclosing group as commands. Properties missing from the prototype leave the values of the base
 * list in place. The prototype is kept because the command text is looked up again at each click.
 */
#include "velk/framework/gui/MyList.h"

#include "velk/framework/gui/GuiProto.h"
#include "velk/framework/gui/GuiRes.h"
#include "velk/framework/gui/WidgetWrapper.h"

namespace Tesk::Gui {

namespace {

// Widget colour slots of a list.
constexpr int kBackColour = 0;
constexpr int kTextColour = 2;
constexpr int kHiliteColour = 3;

// "list.flags" bits.
constexpr unsigned kScrollbarLeft = 1;
constexpr unsigned kScrollbarAlwaysShown = 2;

constexpr int kScrollbarSize = 15;

} // namespace

MyList::MyList(Proto& proto, WidgetWrapper* commandTarget)
    : Fw::ListWidget(0, nullptr, nullptr)
    , mProto(&proto)
    , mName(std::to_string(proto.idx))
    , mCommandTarget(commandTarget)
{
    mListener = this;
    if (const auto* record = proto.FindAs<VFS::BaseResPtr>("Font"))
        mFont = ResourceFont(*record);
    ApplyCommonSettings(*this, proto);
    if (const auto* record = proto.FindAs<VFS::BaseResPtr>("hilite.font"))
        mHoverFont = ResourceFont(*record);
    mDrawOutline = proto.drawframe == Proto::Yes;
    // The back colour needs fillback as well as its property; the text and highlight colours need
    // only theirs.
    if (proto.fillback == Proto::Yes) {
        if (const auto* colour = proto.FindAs<Tesk::Color>("back.color"))
            SetColor(kBackColour, *colour);
    }
    if (const auto* colour = proto.FindAs<Tesk::Color>("text.color"))
        SetColor(kTextColour, *colour);
    if (const auto* colour = proto.FindAs<Tesk::Color>("text.hilite.color"))
        SetColor(kHiliteColour, *colour);
    if (const auto* record = proto.FindAs<VFS::BaseResPtr>("mark.image"))
        mItemImage = ResourceImage(*record);
    // Either of the two low bits gives 0, neither gives 1: flags 5 give 0, flags 4 give 1.
    if (const auto* flags = proto.FindAs<unsigned>("align.flags"))
        mAlign = (*flags & 3u) != 0 ? 0 : 1;
    const unsigned* listFlags = proto.FindAs<unsigned>("list.flags");
    const unsigned flags = listFlags != nullptr ? *listFlags : 0;
    mScrollbar = std::make_shared<Fw::ScrollbarWidget>(kScrollbarId, nullptr);
    mScrollbar->SetBounds(0, 0, kScrollbarSize, kScrollbarSize);
    // The list gets a plain pointer while mScrollbar holds the ownership. The last argument is the
    // inverse of its bit: "list.flags" 3 passes true and false, a missing property counts as 0 and
    // passes false and true.
    SetScrollbar(mScrollbar.get(), (flags & kScrollbarLeft) != 0, (flags & kScrollbarAlwaysShown) == 0);
}

void MyList::ListLineClicked(int, int index, int)
{
    if (mProto == nullptr || mCommandTarget == nullptr)
        return;
    if (const auto* command = mProto->FindAs<std::string>("command.text"))
        mCommandTarget->OnCommand(*command + " " + std::to_string(index), this);
    else if (mId >= 0)
        mCommandTarget->OnCommand("LIClicked:" + std::to_string(index), this);
}

} // namespace Tesk::Gui
