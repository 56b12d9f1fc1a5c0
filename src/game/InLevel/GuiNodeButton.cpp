/*
 * Turns one element of the buttons file into a HUD button drawn as a scene, and pointer events
 * into animation entries played by name. Load reads the name and rectangles, lets ReadAttributes
 * fetch the entries and ends in Init, which loads the scene and binds the entries to it, so the
 * attributes must be read before Init runs. After that the mouse methods play their entries, and a
 * release that the hook does not take also reaches the owner.
 */
#include "game/InLevel/GuiNodeButton.h"

#include "game/GAME/HookInterface.h"
#include "game/InLevel/Gui_Board.h"
#include "game/InLevel/InLevelResources.h"
#include "game/InLevel/SGxTextSTVisitor.h"
#include "game/InLevel/WidgetResources.h"
#include "game/Misc/DataFileReader.h"
#include "velk/_tesk/archive/IOArchive.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/ValueText.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/Debug.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/render/Graphics.h"

#include <cstdint>

namespace {

constexpr int kHookSourceRelease = 3;
const Tesk::Color kOverlayLine { 255, 0, 0, 190 };
const Tesk::Color kOverlayText { 255, 255, 255, 190 };
const Tesk::Color kOverlayFill { 255, 255, 255, 100 };

// The scene object of a scene file, its texts from the common string table; null when the file
// is not named, missing (reported: the buttons file names it) or holds no node (logged).
Tesk::SGxNodePtr LoadScene(const std::string& path)
{
    // Without a file system the stream stays empty, which then counts as a missing file.
    VFS::MP* files = VFS::MP::Instance();
    VFS::IStreamPtr stream = files != nullptr ? files->Open(path.c_str()) : VFS::IStreamPtr();
    Tesk::SGxNodePtr node;
    if (!stream) {
        if (!path.empty())
            DataFileReader::ReportMissing(path, "the HUD's button shows nothing until it is there");
        return node;
    }
    VFS::LoaderXml loader(stream, path);
    Tesk::ResourceManager* resources = GetInLevelResources();
    // HasError is asked first, so nothing is loaded from a document that failed to parse; the null
    // test catches a load that succeeds without giving a node.
    if (loader.HasError() || !VFS::Load(loader, node, resources != nullptr ? resources->GetResMap() : nullptr)
        || node == nullptr) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "GuiNodeButton: no scene object in " << path << " "
                                << loader.GetErrorText() << "\n";
        return nullptr;
    }
    SGxTextSTVisitor visitor(FindCommonStrings());
    node->Accept(visitor);
    return node;
}

// A "x, y, w, h" attribute given by centre and size, as a rectangle by corner and size; fallback
// when the attribute is missing or not four integers.
Fw::TRect<int> ReadCentredRect(VFS::IOArchive& element, const char* name, const Fw::TRect<int>& fallback)
{
    std::string text;
    std::int32_t read[4] = {};
    if (!element.SerializeAttribString(name, text) || !VFS::ReadWholeValue(text, read))
        return fallback;
    // Halves are cut to whole pixels: "100, 50, 41, 20" gives the corner 80, 40 and covers columns
    // 80 to 120, with 100 in the middle.
    return { read[0] - read[2] / 2, read[1] - read[3] / 2, read[2], read[3] };
}

} // namespace

GuiNodeButton::GuiNodeButton(GuiParent* owner)
    : mOwner(owner)
{
    // The look may reach beyond the button, such as its name shown beside it under the pointer;
    // the bounds stay the button's, so that nothing beside it is kept from the pointer.
    mClipToBounds = false;
}

void GuiNodeButton::Load(VFS::IOArchive& element)
{
    element.SerializeAttribString("id", mName);
    std::string objectPath;
    element.SerializeAttribString("obj_path", objectPath);
    const Fw::TRect<int> bounds = ReadCentredRect(element, "rect", { 0, 0, 0, 0 });
    // The fallback is already in corner form and is returned as it is, so its centre is not
    // subtracted twice.
    const Fw::TRect<int> collision = ReadCentredRect(element, "collision_rect", bounds);
    ReadAttributes(element);
    // An empty path stays empty; with the folder and ".xml" added it would be reported as a
    // missing file.
    Init(objectPath.empty() ? std::string() : std::string(kFolder) + objectPath + ".xml", bounds, collision);
}

void GuiNodeButton::ReadAttributes(VFS::IOArchive& element)
{
    BaseAnimaSoundable::Load(element, mName);
}

void GuiNodeButton::Init(
    const std::string& path, const Fw::TRect<int>& bounds, const Fw::TRect<int>& collision)
{
    SetRect(bounds);
    // Cleared first, so that a failed load leaves no earlier look behind.
    mScene = nullptr;
    // The halves are cut as in ReadCentredRect, so the scene's origin lands on the file's centre:
    // corner 80 plus 41 / 2 is 100 again.
    if (Tesk::SGxNodePtr node = LoadScene(path))
        mScene = new Tesk::SGxPosition(node, float(bounds.mWidth / 2), float(bounds.mHeight / 2), 0.0f);
    // Relative to the corner because pointer positions arrive that way: bounds at 80, 40 and a
    // collision corner at 90, 45 store 10, 5.
    mCollision = { collision.mX - bounds.mX, collision.mY - bounds.mY, collision.mWidth, collision.mHeight };
    BindAnimations(mScene.get());
    Play("Init");
}

void GuiNodeButton::Advance(float units)
{
    SGxWidget::Advance(units);
    // Steps of 10 ms become seconds: 2 units are 0.02.
    Update(units * 0.01f);
}

void GuiNodeButton::Draw(Graphics& g)
{
    if (mScene != nullptr)
        DrawNodeTree(g, mScene.get());
    if (GetDeveloperViewLevel() < 1)
        return;
    g.SetColor(kOverlayLine);
    g.DrawRect(mCollision.mX, mCollision.mY, mCollision.mWidth - 1, mCollision.mHeight - 1);
    g.SetColor(kOverlayText);
    if (Fw::Font* font = FindWidgetFont("FONT_DEVELOP_TEXT_12")) {
        g.SetFont(font);
        const int width = font->StringWidth(mName.data(), int(mName.size()), 0);
        DrawString(g, mName.c_str(), int(mName.size()), float(mWidth / 2 - width / 2), float(mHeight / 2));
    }
    g.DrawRect(0, 0, mWidth - 1, mHeight - 1);
    if (mHovered) {
        g.SetColor(kOverlayFill);
        g.FillRect(0, 0, mWidth, mHeight);
    }
}

bool GuiNodeButton::IsOpaqueAt(int x, int y)
{
    // The far edges are excluded: from x 10 with width 20, columns 10 to 29 count. Before Init the
    // width is -1, so no point matches.
    return x >= mCollision.mX && x < mCollision.mX + mCollision.mWidth && y >= mCollision.mY
        && y < mCollision.mY + mCollision.mHeight;
}

void GuiNodeButton::MouseEnter()
{
    Widget::MouseEnter();
    Play("MouseEnter");
}

void GuiNodeButton::MouseLeave()
{
    Widget::MouseLeave();
    Play("MouseLeave");
}

void GuiNodeButton::MouseDown(int x, int y, int button, int clicks)
{
    Widget::MouseDown(x, y, button, clicks);
    Play("MouseDown");
}

void GuiNodeButton::MouseUp(int x, int y, int button, int clicks)
{
    if (mHook != nullptr) {
        // The hook expects screen positions, while x and y count from the button's corner.
        const Fw::TPoint<int> screen = GetScreenPos();
        if (mHook->MouseHook(screen.mX + x, screen.mY + y, button, clicks, kHookSourceRelease))
            return;
    }
    Widget::MouseUp(x, y, button, clicks);
    // The owner comes last, since its command runs inside this call and may open the menu at once.
    Play("MouseUp");
    if (mOwner != nullptr)
        mOwner->OnGuiButton(mName);
}
