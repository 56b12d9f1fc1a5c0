/*
 * Shows pages built from GUI prototype files in a framed panel and tells the opener when the
 * player wants to close it. The constructor fetches what all pages share: font, error text, border
 * images and close button. Each Open then swaps the content and resizes the panel to fit. A click
 * on the close button and the Escape key both end in ButtonDepress, which calls the stored owner;
 * the viewer never removes itself.
 */
#include "game/FrontEnd/SG_Widget.h"

#include "game/App/GameTexts.h"
#include "game/FrontEnd/CreateGameButton.h"
#include "game/GAME/LevelFrame.h"
#include "game/InLevel/PSButtonWidget.h"
#include "platform/VirtualKeys.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/gui/GuiProtoManifestRes.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

namespace {

// An id's index is also the part number that Draw passes to DrawBorderPart, so the order must not
// change.
constexpr const char* kBorderIds[8] = { "IMAGE_GUI_BORDER_CONT_L", "IMAGE_GUI_BORDER_CONT_R",
    "IMAGE_GUI_BORDER_CONT_T", "IMAGE_GUI_BORDER_CONT_B", "IMAGE_GUI_BORDER_CONT_LT",
    "IMAGE_GUI_BORDER_CONT_RT", "IMAGE_GUI_BORDER_CONT_LB", "IMAGE_GUI_BORDER_CONT_RB" };
constexpr const char* kCloseImage = "IMAGE_BUTTON_CONT_CLOSE";
constexpr int kPanelWidth = 800;

} // namespace

SG_Widget::SG_Widget(const std::string& /*path*/)
    : Fw::Widget(-1)
{
    SetBounds(112, 84, kPanelWidth, 600);
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    // Without resources the font, the border images and the close button stay null, which is why
    // the other methods test the button and the font before using them.
    if (resources == nullptr)
        return;
    mFont = resources->GetFont("FONT_LOCATION_END");
    if (GameTexts* texts = GameTexts::Get())
        mErrorText = texts->CommonText("SG_FLASH_ERROR");
    for (std::size_t i = 0; i < mBorder.size(); ++i)
        mBorder[i] = resources->GetImage(kBorderIds[i]);
    const Fw::ImagePtr close = resources->GetImage(kCloseImage);
    const int w = close ? close->GetWidth() : 0;
    const int h = close ? close->GetHeight() : 0;
    mCloseButton.reset(CreateGameButton(kCloseButton, kCloseImage, kCloseImage, float(kPanelWidth - w / 2),
        float(h / 2), this, "", true, nullptr));
}

SG_Widget::~SG_Widget()
{
    // The content and the button are owned by members that die before the base class, so they are
    // unlinked first.
    if (mGuide.content)
        RemoveChild(mGuide.content.get());
    if (mCloseButton)
        RemoveChild(mCloseButton.get());
}

bool SG_Widget::Open(const std::string& path, SG_Interface* owner)
{
    // Stored before anything can fail, so that the error panel can be closed too.
    mOwner = owner;
    if (mGuide.content) {
        RemoveChild(mGuide.content.get());
        mGuide.content.reset();
    }
    mGuide.proto = nullptr;
    // The error is assumed until the end, so each early return leaves the panel in its error
    // state. The panel's size and mGuide.path then stay those of the last page that opened.
    mShowError = true;
    Fw::AppBase* app = Fw::AppBase::Instance();
    auto* resources
        = app != nullptr ? dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager()) : nullptr;
    if (resources == nullptr)
        return false;
    resources->RegisterGuiProtoType("Widget");
    Tesk::SharedRes<Tesk::Gui::Proto> record;
    record.mPath = path;
    if (!record.Load(*resources) || !record.mObject)
        return false;
    mGuide.proto = record.mObject;
    mGuide.content = mGuide.proto->CreateWidget(nullptr);
    if (!mGuide.content)
        return false;
    const int w = mGuide.content->mWidth;
    const int h = mGuide.content->mHeight;
    // A page of 700 by 500 is placed at (162, 134).
    SetBounds((1024 - w) / 2, (768 - h) / 2, w, h);
    AddChild(mGuide.content.get());
    if (mCloseButton) {
        // Taken out and added again so that it follows the new content among the children. On a
        // panel 700 wide, a button 40 wide moves to x 660.
        if (mCloseButton->mParent == this)
            RemoveChild(mCloseButton.get());
        // In the top right corner of the panel as this page sizes it, over the content.
        mCloseButton->MoveTo(mWidth - mCloseButton->mWidth, 0);
        AddChild(mCloseButton.get());
    }
    mGuide.path = path;
    mShowError = false;
    return true;
}

void SG_Widget::Draw(Graphics& g)
{
    g.SetColor(Tesk::Color(0, 0, 0, 255));
    g.FillRect(0, 0, mWidth, mHeight);
    const Fw::TRect<int> frame(12, 12, mWidth - 2, mHeight - 2);
    for (std::size_t part = 0; part < mBorder.size(); ++part)
        DrawBorderPart(&g, frame, int(part), mBorder[part].get());
    if (mShowError && mFont != nullptr) {
        g.SetFont(mFont);
        g.SetColor(Tesk::Color::White);
        DrawStringAligned(g, { 20, 200, mWidth - 40, mHeight - 40 }, mErrorText.c_str(), -1, 0);
    }
}

void SG_Widget::OnAttachedToManager(Fw::WidgetManager* manager)
{
    Fw::Widget::OnAttachedToManager(manager);
    // Shown, the viewer takes the keys, so that Escape closes it.
    if (manager != nullptr)
        manager->SetFocusWidget(this);
}

void SG_Widget::OnKeyDown(int key)
{
    // Escape is used up here; other keys go on to the base class.
    if (key == Plat::Vk::kEscape) {
        ButtonDepress(kCloseButton);
        return;
    }
    Fw::Widget::OnKeyDown(key);
}

void SG_Widget::ButtonDepress(int id)
{
    if (id == kCloseButton && mOwner != nullptr)
        mOwner->OnStrategyGuideClosed();
}
