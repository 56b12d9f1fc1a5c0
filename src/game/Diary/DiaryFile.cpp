// The diary's file, its pages and bookmarks, and the collected-page list: reading Diary.xml,
// keeping the list in the profile, and adding pages as the levels hand them out.

#include "game/Diary/Diary.h"

#include "game/App/GameErrors.h"
#include "game/App/ImageLoader.h"
#include "game/InLevel/InLevelResources.h"
#include "game/Misc/NumberAttributes.h"
#include "game/Profile/ProfileRecord.h"
#include "game/Profile/ProfileServices.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/_tesk/scene/SGxNodeIO.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/app/AppBase.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr const char* kDiaryFile = "Diary.xml";

int ReadInt(VFS::IOArchive& file, const char* name, int fallback)
{
    int value = fallback;
    file.SerializeAttribInt(name, value);
    return value;
}

std::string ReadString(VFS::IOArchive& file, const char* name)
{
    std::string value;
    file.SerializeAttribString(name, value);
    return value;
}

void ReportDiaryError(const std::string& folder, const std::string& text)
{
    GameErrors::ReportError(folder + kDiaryFile + ": " + text, false);
}

// The longest side and the farthest centre the book's rectangles may have: the diary widget is
// 2048 x 1536. A damaged size beyond it (or below 1) would leave a book whose pages cannot be laid
// out, nor opened.
constexpr int kMaxDiarySide = 2048;
constexpr NumberRange kCentre { -kMaxDiarySide, kMaxDiarySide };
constexpr NumberRange kSide { 1, kMaxDiarySide };

// A centre-form "rect" (centre x, centre y, width, height) of the current section; false when it
// is missing, or reported and false when it is not four numbers in range.
bool ReadCentreRect(VFS::IOArchive& file, std::int32_t (&rect)[4], const std::string& fallback = {})
{
    return ReadNumbers(file, "rect", { kCentre, kCentre, kSide, kSide }, rect, fallback);
}

// What a bookmark's command may be besides a page number.
bool IsBookmarkWord(const std::string& command)
{
    for (const char* word : { "Next", "Prev", "End", "Begin", "Close" }) {
        if (command == word)
            return true;
    }
    return false;
}

} // namespace

void Diary::ReadSettings(const std::string& folder)
{
    Tesk::SGxWidget<Fw::Widget>::SetBounds(100, 100, 924, 668);
    const std::string path = folder + kDiaryFile;
    VFS::MP* files = VFS::MP::Instance();
    VFS::IStreamPtr stream = files != nullptr ? files->Open(path.c_str()) : VFS::IStreamPtr();
    if (stream) {
        VFS::LoaderXml file;
        file.LeaveFaultToCaller();
        file.Open(stream, path);
        VFS::SectionScope root(file, "Diary");
        if (!file.HasError() && root) {
            mAvailable = true;
            // The default bounds 100, 100, 924, 668 in centre form.
            std::int32_t rect[4] = { 562, 434, 924, 668 };
            ReadCentreRect(file, rect);
            const int w = rect[2];
            const int h = rect[3];
            Tesk::SGxWidget<Fw::Widget>::SetBounds(rect[0] - w / 2, rect[1] - h / 2, w, h);
            const std::string scene = ReadString(file, "obj_path");
            if (!scene.empty()) {
                VFS::LoaderXml loader(folder + scene + ".xml");
                Tesk::ResourceManager* resources = GetInLevelResources();
                Tesk::SGxNodePtr node;
                if (!loader.HasError()
                    && VFS::Load(loader, node, resources != nullptr ? resources->GetResMap() : nullptr)
                    && node)
                    mBackground = new Tesk::SGxPosition(node, float(w / 2), float(h / 2), 0);
            }
            // Every child of the root is read as an entry; only "OnLeaf" is played.
            mOnLeaf.Load(file, path);
            file.ResetSection();
            ReadPages(file);
            ReadBookmarks(file);
        } else if (file.HasError()) {
            ReportDiaryError(folder, file.GetErrorText());
        }
    }
    LoadState();
}

void Diary::ReadPages(VFS::IOArchive& file)
{
    const std::string folder = kFolder;
    VFS::SectionScope pages(file, "Pages");
    if (!pages)
        return;
    const std::string image = ReadString(file, "double_page_img");
    if (ImageLoader* images = ImageLoader::Get(); images != nullptr && !image.empty())
        mDoublePage = images->LoadImage(folder + image, false);
    if (mDoublePage == nullptr)
        ReportDiaryError(folder, "Diary can't find double_page_img");
    mOffsetLeft = ReadInt(file, "offset_from_center_l", 0);
    mOffsetRight = ReadInt(file, "offset_from_center_r", 0);
    mCentreColour = ReadInt(file, "color_center", 255);
    mAgeColour = ReadInt(file, "color_age", 255);
    if (Velk::gDeveloperMode.load()) {
        if (mCentreColour < 0 || mCentreColour > 255)
            ReportDiaryError(folder, "Diary -> 'color_center' have be 0-255");
        if (mAgeColour < 0 || mAgeColour > 255)
            ReportDiaryError(folder, "Diary -> 'color_age' have be 0-255");
    }
    // The pages area and the spine point are relative to the book, the file's values to the
    // screen, in centre form; each starts from what it is now.
    std::int32_t rect[4] = { mX + mPagesArea.mX + mPagesArea.mWidth / 2,
        mY + mPagesArea.mY + mPagesArea.mHeight / 2, mPagesArea.mWidth, mPagesArea.mHeight };
    if (ReadCentreRect(file, rect))
        mPagesArea = { rect[0] - rect[2] / 2 - mX, rect[1] - rect[3] / 2 - mY, rect[2], rect[3] };
    std::int32_t point[2] = { mSpine.mX + mX + mPagesArea.mX, mSpine.mY + mY + mPagesArea.mY };
    if (ReadNumbers(file, "double_page_img_pos", { kCentre, kCentre }, point))
        mSpine = { point[0] - (mX + mPagesArea.mX), point[1] - (mY + mPagesArea.mY) };

    const int half = mPagesArea.mWidth / 2;
    mLeft.SetBounds(mPagesArea.mX, mPagesArea.mY, half, mPagesArea.mHeight);
    mRight.SetBounds(mPagesArea.mX + half, mPagesArea.mY, half, mPagesArea.mHeight);
    mLeft.SetContentOffset(-mOffsetLeft);
    mRight.SetContentOffset(mOffsetRight);

    VFS::SectionScope page(file);
    while (page.Enter("Page")) {
        const std::string name = ReadString(file, "name");
        if (name.empty())
            continue;
        const std::string scene = ReadString(file, "obj_path");
        const std::string scenePath = folder + scene + ".xml";
        PagePtr made(new Page(name, scenePath));
        if (made->GetScene() == nullptr)
            ReportDiaryError(folder, "page \"" + name + "\": no scene in \"" + scenePath + "\"");
        VFS::SectionScope spot(file);
        while (spot.Enter("Obj")) {
            PageObj obj;
            obj.id = ReadString(file, "id");
            if (obj.id.empty() || !ReadCentreRect(file, rect, "the hot spot is left out"))
                continue;
            obj.image = ReadString(file, "image");
            obj.x = rect[0] - rect[2] / 2;
            obj.y = rect[1] - rect[3] / 2;
            obj.w = rect[2];
            obj.h = rect[3];
            if (obj.x >= half || obj.y >= mPagesArea.mHeight || obj.x + obj.w <= 0 || obj.y + obj.h <= 0) {
                ReportDiaryError(
                    folder, "page \"" + name + "\": hot spot \"" + obj.id + "\" lies outside the page");
                continue;
            }
            made->mObjects.push_back(std::move(obj));
        }
        mPages.push_back(std::move(made));
    }
    if (mPages.empty())
        ReportDiaryError(folder, "no pages");
}

void Diary::ReadBookmarks(VFS::IOArchive& file)
{
    // Searched after Pages: a BookMark written before it is not read.
    while (file.EnterSection("BookMark")) {
        const std::string name = ReadString(file, "name");
        if (name.empty()) {
            file.LeaveSection();
            continue;
        }
        const std::string command = ReadString(file, "command");
        // A command that is no word and no page number of the book would make a bookmark that
        // does nothing when clicked.
        int page = 0;
        if (!IsBookmarkWord(command))
            ReadNumbers({ file.GetName(), file.GetSectionLine(), "BookMark \"" + name + "\"" }, "command",
                command, { { 0, int(mPages.size()) } }, &page,
                "it is neither Next, Prev, Begin, End, Close nor a page of the book: the bookmark does "
                "nothing");
        auto* button = new VirtualButton(name, command, this);
        button->ReadAttributes(file);
        button->MoveTo(button->mX - mX, button->mY - mY);
        mBookmarks.push_back(button);
    }
    file.LeaveSection();
}

void Diary::LoadState()
{
    mCollected = GetCurrentProfile().Progress.DiaryPages;
}

void Diary::SaveState()
{
    GetCurrentProfileForWrite().Progress.DiaryPages = mCollected;
}

void Diary::OnEvent(GameEvent_setDiaryState& event)
{
    if (std::find(mCollected.begin(), mCollected.end(), event.page_name) != mCollected.end())
        return;
    const auto known = [&](const PagePtr& page) { return page->GetName() == event.page_name; };
    if (std::none_of(mPages.begin(), mPages.end(), known))
        ReportDiaryError(
            kFolder, "SetDiaryState names the page \"" + event.page_name + "\", which it has not");
    auto replaced = event.instead.empty() ? mCollected.end()
                                          : std::find(mCollected.begin(), mCollected.end(), event.instead);
    if (replaced != mCollected.end())
        *replaced = event.page_name;
    else
        replaced = mCollected.insert(mCollected.end(), event.page_name);
    mCurrentSpread = int(replaced - mCollected.begin()) / 2;
    // Open, the book is rebuilt at once: its sheets must hold the new page, and the current spread
    // must be one of them before a bookmark turns from it.
    if (mOpen)
        BuildSheets();
    Tesk::EmitGlobal(GameEvent_Button { "diary", "new_page" });
}
