/*
 * Runs an opened Diary through play: building its sheets, turning them, showing a picture, fading
 * out and taking in new pages. Build sets the profile's collected pages and constructs the diary,
 * Open puts it on a board inside a widget manager, which is when the sheets are built, and Run
 * moves time on in small steps. Positions and Shown then tell where the sheets lie and which pages
 * the two page widgets hold. Those widgets stay empty while a turn is under way, so a test has to
 * run past the last landing before it expects page names.
 */
#include "game/Diary/Diary.h"

#include "game/App/MemoryImageFactories.h"
#include "game/InLevel/InLevelFixture.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "support/GameEventLog.h"
#include "support/RecordingRender.h"
#include "support/ResourceFixtures.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/widgets/WidgetManager.h"

#include <algorithm>
#include <memory>

namespace {

// A diary of eight pages p1..p8 on a 600 x 400 pages area, opened on a board in a widget manager.
class DiaryTest : public InLevelFixture {
protected:
    // The files are written here because the tests build their diary later. With a book of 1024 x
    // 768 around 512, 384 the book's corner is at 0, 0, so book and board coordinates agree.
    DiaryTest()
    {
        std::string pages;
        for (int i = 1; i <= 8; ++i)
            pages += "<Page name=\"p" + std::to_string(i) + "\" obj_path=\"pages/one\"/>";
        log.Dir().Write("locations/!Diary/Diary.xml",
            "<Diary rect=\"512 384 1024 768\"><Pages rect=\"512 384 600 400\" double_page_img_pos=\"512 "
            "384\">"
                + pages + "</Pages></Diary>");
        log.Dir().Write("locations/!Diary/pages/one.xml",
            R"(<SceneGraph><Resources/><Group><Node name="T" vis="1"><Text text="X"/></Node></Group></SceneGraph>)");
        manager.AddChild(&board);
        board.SetBounds(0, 0, 1024, 768);
    }
    // The diary goes first, while the board it may still lie on exists. The board is a member
    // declared after the manager and so is destroyed before it; taking it out here keeps the
    // manager from holding a destroyed child.
    ~DiaryTest() override
    {
        diary.reset();
        manager.RemoveAllChildren(false, false);
    }

    // The profile has to be filled first, since the diary reads the list while it is constructed.
    // A diary from an earlier call is destroyed here, and references to it end.
    Diary& Build(const std::vector<std::string>& collected)
    {
        GetCurrentProfileForWrite().Progress.DiaryPages = collected;
        diary = std::make_unique<Diary>(photos);
        return *diary;
    }
    // The board gets a plain pointer and the fixture keeps the ownership. A call while the diary
    // already has a parent does nothing.
    void Open()
    {
        if (diary->mParent == nullptr)
            board.AddChild(diary.get());
    }
    // Seconds of play: the widget advance in units of 10 ms and the game update.
    void Run(float seconds)
    {
        // The small amount taken off the limit keeps rounding in the sum from adding a step: 0.08
        // s makes four steps of 0.02 s.
        for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
            if (diary->mParent != nullptr)
                diary->Advance(2);
            // The closing fade hangs on the board, which is not advanced here, so it is moved by
            // hand. It is asked for anew at each step, because the diary drops it once it has
            // faded out.
            if (SceneFade* closing = diary->GetClosingFade();
                closing != nullptr && closing->mParent != nullptr)
                closing->Advance(2);
            Tesk::EmitGlobal(Game_Update { 0.02f });
        }
    }
    std::vector<float> Positions() const
    {
        std::vector<float> out;
        for (const DiarySheetPtr& sheet : diary->GetSheets())
            out.push_back(sheet->GetP());
        return out;
    }
    // The alpha the fade draws now; 0 when it draws nothing.
    static int DrawnAlpha(SceneFade& fade)
    {
        TestSupport::RecordingRender renderer;
        Graphics g(&renderer);
        fade.Draw(g);
        return renderer.calls.empty() ? 0 : int(renderer.calls.back().Color(0) >> 24);
    }
    static std::string Name(const Page* page) { return page != nullptr ? page->GetName() : "-"; }
    std::string Shown()
    {
        // A widget without a page gives "-", so "-|-" stands for a turn under way as well as for
        // an empty book.
        return Name(diary->GetLeftPage().GetPage()) + "|" + Name(diary->GetRightPage().GetPage());
    }

    TestSupport::WorkingDirectory folder { log.Dir().Str() };
    VFS::MP files { true };
    PhotoSettings photos;
    Fw::WidgetManager manager;
    Fw::Widget board;
    std::unique_ptr<Diary> diary;
};

TEST_F(DiaryTest, SheetsAreBuiltFromTheCollectedPagesSkippingUnknownNames)
{
    // The unknown name takes no place in the book, so p1 to p4 fill the faces in order. The first
    // page goes on the back of sheet 0, whose front stays empty; after that a sheet takes two
    // pages, front then back, and four pages need 4/2 + 1 = 3 sheets.
    Diary& d = Build({ "p1", "ghost", "p2", "p3", "p4" });
    EXPECT_TRUE(d.GetSheets().empty()) << "built at each opening";
    TestSupport::Log heard;
    TestSupport::Hear<GameEvent_Button> buttons(heard);
    Open();
    EXPECT_TRUE(d.IsShown());
    EXPECT_EQ(heard, TestSupport::Log { "Button diary main_state" });
    ASSERT_EQ(d.GetSheets().size(), 3u);
    const auto& s = d.GetSheets();
    EXPECT_EQ(Name(s[0]->mBackPage.get()), "p1");
    EXPECT_EQ(s[0]->mFrontPage, nullptr);
    EXPECT_EQ(Name(s[1]->mFrontPage.get()) + Name(s[1]->mBackPage.get()), "p2p3");
    EXPECT_EQ(Name(s[2]->mFrontPage.get()) + Name(s[2]->mBackPage.get()), "p4-");
    // In the 600 x 400 picture of the open book a back page takes the right half and a front page
    // the left. The 200 is the middle of the height.
    EXPECT_EQ(s[1]->mBackPage->GetPlacement(), Fw::TRect<int>(300, 200, 300, 400));
    EXPECT_EQ(s[1]->mFrontPage->GetPlacement(), Fw::TRect<int>(0, 200, 300, 400));
    EXPECT_EQ(d.GetCurrentSpread(), 0);
    EXPECT_EQ(Positions(), (std::vector<float> { -1, 1, 1 }));
    EXPECT_EQ(Shown(), "p1|p2");
    EXPECT_FALSE(d.IsTurning());

    // Spread 2 would have sheet 2 on the left, but that sheet has no back page to show there and
    // stays on the right. The book therefore shows the pages of spread 1.
    d.JumpTo(2);
    EXPECT_EQ(Positions(), (std::vector<float> { -1, -1, 1 })) << "a sheet without a back page lies right";
    EXPECT_EQ(Shown(), "p3|p4");

    // Pages the file does not have move the current spread past the book: it opens at its end.
    d.OnButton("Close");
    // The spread counts places in the collected list, unknown names included: ghost2 gets index 5
    // and spread 2, ghost3 index 6 and spread 3. The book has sheets 0 to 2 only, so opening
    // brings the spread down to 2.
    Tesk::EmitGlobal(GameEvent_setDiaryState { "ghost2", "" });
    Tesk::EmitGlobal(GameEvent_setDiaryState { "ghost3", "" });
    EXPECT_EQ(d.GetCurrentSpread(), 3);
    Open();
    EXPECT_EQ(d.GetCurrentSpread(), 2);
}

TEST_F(DiaryTest, TurningSeveralSheetsStaggersThemAndFillsThePagesWhenTheLastLands)
{
    Diary& d = Build({ "p1", "p2", "p3", "p4", "p5" });
    Open();
    EXPECT_EQ(Shown(), "p1|p2");
    // Going from spread 0 to 2 turns sheets 1 and 2, the second one 0.1 s after the first.
    d.OnButton("End");
    EXPECT_EQ(d.GetCurrentSpread(), 2) << "the spread changes at once";
    EXPECT_TRUE(d.IsTurning());
    EXPECT_EQ(Shown(), "-|-") << "no hot spots during a turn";
    Run(0.08f);
    EXPECT_LT(d.GetSheets()[1]->GetP(), 1) << "the first sheet moves at once";
    EXPECT_EQ(d.GetSheets()[2]->GetP(), 1) << "the second waits 0.1 s";
    d.OnButton("Begin");
    EXPECT_EQ(d.GetCurrentSpread(), 2) << "Begin and End do nothing while turning";
    // Brings the time to 0.6 s: sheet 1 is down, while sheet 2, which started at 0.1 s, needs
    // until 0.7 s. The next run goes past that.
    Run(0.52f);
    EXPECT_TRUE(d.IsTurning());
    Run(0.2f);
    EXPECT_FALSE(d.IsTurning()) << "0.1 s stagger + 0.6 s turn";
    EXPECT_EQ(Shown(), "p5|-");
    d.OnButton("Begin");
    EXPECT_EQ(d.GetCurrentSpread(), 0);
}

TEST_F(DiaryTest, TurnToThreeStartsThreeSheetsAtNoughtPointOneSecondSteps)
{
    Diary& d = Build({ "p1", "p2", "p3", "p4", "p5", "p6", "p7" });
    Open();
    ASSERT_EQ(d.GetSheets().size(), 4u);
    // Sheets 1, 2 and 3 start at 0, 0.1 and 0.2 s and need 0.6 s each, so the last one lands at
    // 0.8 s. The checks at 0.7 s and 0.82 s lie on either side of that.
    d.TurnTo(3);
    EXPECT_EQ(d.GetCurrentSpread(), 3);
    Run(0.7f);
    EXPECT_TRUE(d.IsTurning());
    EXPECT_EQ(d.GetSheets()[1]->GetP(), -1) << "landed after 0.6 s";
    EXPECT_GT(d.GetSheets()[3]->GetP(), -1) << "started 0.2 s later";
    EXPECT_EQ(Shown(), "-|-");
    Run(0.12f);
    EXPECT_FALSE(d.IsTurning()) << "0.8 s after the turn began";
    EXPECT_EQ(Shown(), "p7|-");
    EXPECT_EQ(Positions(), (std::vector<float> { -1, -1, -1, -1 }));
}

TEST_F(DiaryTest, CommandsOutOfRangeOrNotNumbersAreIgnored)
{
    Diary& d = Build({ "p1", "p2", "p3" });
    Open();
    d.JumpTo(0);
    // With three pages "4" is past the end. A number must fill the whole command, so "2x" is
    // refused, as is one too long for an integer. The words are case sensitive, and "Prev" is a
    // known word that has nowhere to go from the first spread.
    for (const char* command : { "4", "-1", "x", "", "2x", "99999999999999999999", "next", "Prev" }) {
        d.OnButton(command);
        EXPECT_EQ(d.GetCurrentSpread(), 0) << command;
        EXPECT_FALSE(d.IsTurning()) << command;
    }
    // Numbers count pages from 1: page 3 has index 2 and so lies on spread 1.
    d.OnButton("3");
    EXPECT_EQ(d.GetCurrentSpread(), 1);
    // Longer than the 0.6 s of a single turn, so the next command meets a book at rest.
    Run(0.7f);
    d.OnButton("0");
    EXPECT_EQ(d.GetCurrentSpread(), 0) << "\"0\" is the first spread";
    Run(0.7f);
    d.OnButton("Next");
    EXPECT_EQ(d.GetCurrentSpread(), 1);
    d.OnButton("Next");
    EXPECT_EQ(d.GetCurrentSpread(), 1) << "no further spread";
}

TEST_F(DiaryTest, ClosedDuringATurnOrOpenedTwiceItStartsAgainAtRest)
{
    Diary& d = Build({ "p1", "p2", "p3", "p4", "p5" });
    Open();
    d.OnButton("End");
    Run(0.2f);
    d.OnButton("Close");
    EXPECT_FALSE(d.IsShown());
    // Time goes on while the diary is closed in mid turn. The sheets are built anew at the next
    // opening, so nothing of the broken turn is left, and the spread chosen when it began is the
    // one shown.
    Run(0.2f);
    Open();
    Open(); // a second opening in the same frame changes nothing
    EXPECT_FALSE(d.IsTurning());
    EXPECT_EQ(d.GetCurrentSpread(), 2);
    EXPECT_EQ(Positions(), (std::vector<float> { -1, -1, -1 }));
    EXPECT_EQ(Shown(), "p5|-");
}

TEST_F(DiaryTest, AnEmptyBookShowsNothingAndOnlyCloses)
{
    // The only collected name is not in the file, so there are no sheets at all, and the turning
    // commands must cope with an empty stack.
    Diary& d = Build({ "ghost" });
    Open();
    EXPECT_TRUE(d.GetSheets().empty());
    for (const char* command : { "Next", "Prev", "Begin", "End", "1" })
        d.OnButton(command);
    EXPECT_EQ(Shown(), "-|-");
    d.OnButton("Close");
    EXPECT_FALSE(d.IsShown());
}

// A damaged file never leaves the player in a book that does not close: a bookmark of absurd size
// (which would lie over the whole book and take every click) keeps its default size.
TEST_F(DiaryTest, ADamagedBookStillClosesOnAClickBesideIt)
{
    log.Dir().Write("locations/!Diary/Diary.xml",
        R"(<Diary rect="512 384 1024 768"><Pages rect="abc -1"><Page name="p1" obj_path="pages/one"/></Pages>)"
        R"(<BookMark name="one" command="1e9" rect="512 384 1e9 1e9"/></Diary>)");
    Diary& d = Build({ "p1" });
    Open();
    EXPECT_EQ(Reported("Pages rect \"abc -1\""), 1);
    EXPECT_EQ(Reported("BookMark \"one\" command \"1e9\""), 1);
    EXPECT_EQ(Reported("BookMark rect \"512 384 1e9 1e9\""), 1);
    // Window and board have the same size, so points given to the manager are board points.
    manager.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    int x = 0;
    int y = 0;
    // The bookmark's default rectangle covers 50 to 150 both ways and the default pages area lies
    // inside it. The point 40, 40 is beside both, so the diary itself must be found; had the
    // absurd size been taken, the bookmark would lie there.
    Fw::Widget* clicked = manager.GetWidgetAt(40, 40, x, y);
    ASSERT_EQ(clicked, &d);
    clicked->MouseUp(x, y, 0, 1);
    EXPECT_FALSE(d.IsShown());
}

TEST_F(DiaryTest, ClosingHandsTheFadeToTheParentAndReopeningSharesNothingWithIt)
{
    Diary& d = Build({ "p1" });
    Open();
    // One second is enough for the fade to reach its full alpha of about 150.
    Run(1);
    EXPECT_NEAR(DrawnAlpha(d.GetFade()), 150, 1);
    d.MouseUp(5, 5, 1, 1); // a click on the diary itself closes it
    EXPECT_EQ(d.mParent, nullptr);
    SceneFade* closing = d.GetClosingFade();
    ASSERT_NE(closing, nullptr);
    // The closed diary has no parent and is no longer drawn, so its fade must hang on the board to
    // be seen going out.
    EXPECT_EQ(closing->mParent, &board) << "the parent shows the fade going out";
    EXPECT_FALSE(closing->IsFadingIn());
    Run(0.5f);
    EXPECT_GT(DrawnAlpha(*closing), 0) << "still fading out";
    // Opened again while the old fade still fades out: the diary dims with a fade of its own.
    Open();
    EXPECT_NE(&d.GetFade(), closing);
    // The fade of an open diary has no parent: the diary handles it itself, and only a closing one
    // is handed to the board.
    EXPECT_EQ(d.GetFade().mParent, nullptr);
    EXPECT_EQ(closing->mParent, &board);
    // Together with the 0.5 s before the reopening this makes 1.1 s, past the end of the old fade,
    // while the new one has run for 0.6 s.
    Run(0.6f);
    EXPECT_EQ(d.GetClosingFade(), nullptr) << "removed once it has faded out";
    EXPECT_EQ(board.FirstChild(), &d) << "the board holds the diary alone again";
    EXPECT_EQ(d.mParent, &board);
    EXPECT_GT(DrawnAlpha(d.GetFade()), 0) << "the open diary's fade goes on";
    d.OnButton("Close");
    d.OnButton("Close"); // closed twice: nothing more
    Run(1.1f);
    EXPECT_EQ(d.GetClosingFade(), nullptr);
    EXPECT_EQ(d.mParent, nullptr);
}

TEST_F(DiaryTest, ThePictureOfAHotSpotLiesOverEverythingUntilTheStubIsClicked)
{
    const MemoryImageFactories images;
    log.Dir().Write("locations/!Diary/pics/chart.png", TestSupport::SolidPngBytes(200, 100, 0xff336699));
    log.Dir().Write("locations/!Photo/shot.png", TestSupport::SolidPngBytes(40, 30, 0xff000000));
    photos.mPosX = 400;
    photos.mPosY = 250;
    photos.mScaleDiaryImageX = photos.mScaleDiaryImageY = 0.5f;
    Diary& d = Build({ "p1" });
    Open();
    // A failed load must not bring up the stub either, or it would take the clicks with no picture
    // to put away. CloseImage with nothing shown must leave the book open.
    d.ShowImage("locations/!Diary/missing.png");
    EXPECT_EQ(d.GetShownPicture(), nullptr) << "a picture that cannot be loaded is not shown";
    EXPECT_EQ(d.GetStub().mParent, nullptr);
    d.CloseImage();
    EXPECT_TRUE(d.IsShown());

    d.ShowImage("locations/!Diary/pics/chart.png");
    ASSERT_NE(d.GetShownPicture(), nullptr);
    EXPECT_EQ(d.GetPictureKind(), PhotoSettings::kDiaryImage);
    EXPECT_EQ(d.LastChild(), &d.GetStub()) << "the stub lies over the pages and bookmarks";
    // Drawn last, as the photo settings draw a diary picture: centred on their start position at
    // the diary image scale.
    TestSupport::RecordingRender render;
    {
        Graphics g(&render);
        Fw::ModeFlagsRecord flags;
        flags.aboveFlags = flags.belowFlags = Fw::WidgetFlagDraw;
        d.DrawTree(flags, g);
    }
    ASSERT_FALSE(render.calls.empty());
    const auto& picture = render.calls.back();
    EXPECT_EQ(picture.image, d.GetShownPicture());
    // The bounds are gathered over the four corners, so the check does not depend on the order of
    // the vertices. The picture of 200 x 100 at scale 0.5 is 100 x 50; centred on 400, 250 it
    // spans 350 to 450 and 225 to 275.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (std::size_t i = 0; i < 4; ++i) {
        left = std::min(left, picture.Target(i).x);
        right = std::max(right, picture.Target(i).x);
        top = std::min(top, picture.Target(i).y);
        bottom = std::max(bottom, picture.Target(i).y);
    }
    EXPECT_NEAR(left, 350, 0.01);
    EXPECT_NEAR(right, 450, 0.01);
    EXPECT_NEAR(top, 225, 0.01);
    EXPECT_NEAR(bottom, 275, 0.01);

    // A click anywhere reaches the stub, which puts the picture away and leaves the book open.
    manager.SetMouseMapping({ 0, 0, 1024, 768 }, { 0, 0, 1024, 768 });
    int x = 0;
    int y = 0;
    // The point lies well outside the picture, which shows that the stub covers more than the
    // picture itself.
    Fw::Widget* clicked = manager.GetWidgetAt(700, 600, x, y);
    ASSERT_EQ(clicked, &d.GetStub());
    clicked->MouseUp(x, y, 0, 1);
    EXPECT_EQ(d.GetShownPicture(), nullptr);
    EXPECT_EQ(d.GetStub().mParent, nullptr);
    EXPECT_TRUE(d.IsShown());

    // A photo of the album's folder is shown as a prepared photo.
    d.ShowImage("locations/!Photo/shot.png");
    EXPECT_EQ(d.GetPictureKind(), PhotoSettings::kDiaryPhoto);
    // Asked for a second picture while one shows, the diary only drops the shown one; the stub goes
    // with it, so that the book is not left behind a stub without a picture.
    d.ShowImage("locations/!Diary/pics/chart.png");
    EXPECT_EQ(d.GetShownPicture(), nullptr);
    EXPECT_EQ(manager.GetWidgetAt(5, 5, x, y), &d) << "a click beside the book reaches it again";
}

TEST_F(DiaryTest, APageArrivingWhileTheBookIsOpenIsShownAndTheBookmarksTurnFromIt)
{
    // The second case's profile remembers pages the file lacks: the new page's place in the
    // collected list lies past the book's last sheet.
    const std::vector<std::vector<std::string>> cases {
        { "p1", "p2" },
        { "p1", "ghost", "ghost2", "p2" },
    };
    for (const std::vector<std::string>& collected : cases) {
        SCOPED_TRACE(collected.size());
        Diary& d = Build(collected);
        Open();
        ASSERT_EQ(Shown(), "p1|p2");
        // The new page gets index 2 and spread 1 in the first case, but index 4 and spread 2 in
        // the second. Both books have three known pages and two sheets, so the second spread has
        // to be cut to 1; left at 2, "Prev" would not start from the page on view.
        Tesk::EmitGlobal(GameEvent_setDiaryState { "p3", "" });
        ASSERT_EQ(d.GetSheets().size(), 2u);
        EXPECT_EQ(d.GetCurrentSpread(), 1);
        EXPECT_EQ(Shown(), "p3|-") << "the new page is shown at once";
        d.OnButton("Prev");
        EXPECT_TRUE(d.IsTurning());
        Run(0.7f);
        EXPECT_EQ(Shown(), "p1|p2");
        d.OnButton("Next");
        Run(0.7f);
        EXPECT_EQ(Shown(), "p3|-");
        // Takes the diary off the board before the next round's Build destroys it.
        d.OnButton("Close");
    }
}

TEST_F(DiaryTest, PagesCollectedWhileClosedShowAtTheNextOpeningOnTheLastOnesSpread)
{
    Diary& d = Build({ "p1" });
    Open();
    d.OnButton("Close");
    // No sheets are rebuilt for a closed book; the names join the list, and the opening below
    // builds from it. The last one, p3, has index 2 and sets spread 1.
    Tesk::EmitGlobal(GameEvent_setDiaryState { "p2", "" });
    Tesk::EmitGlobal(GameEvent_setDiaryState { "p3", "" });
    Open();
    EXPECT_EQ(d.GetCurrentSpread(), 1);
    EXPECT_EQ(Shown(), "p3|-");
    d.SaveState();
    EXPECT_EQ(GetCurrentProfile().Progress.DiaryPages, (std::vector<std::string> { "p1", "p2", "p3" }));
}

} // namespace
