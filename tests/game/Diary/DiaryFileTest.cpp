/*
 * Checks what a Diary makes of its XML file and of the pages collected during play. A test
 * typically writes Diary.xml and a page scene into the log's folder, builds the Diary over them,
 * and compares its getters and the reported faults with the expected values. The files and the
 * profile's page list must be in place before Build, because the diary takes them in while it is
 * constructed, and a collecting event needs a diary that already exists. Rectangles in the XML
 * give a centre and a size, whereas the getters give a top left corner and a size.
 */
#include "game/Diary/Diary.h"

#include "game/InLevel/InLevelFixture.h"
#include "game/PhotoAlbum/PhotoSettings.h"
#include "support/GameEventLog.h"
#include "support/WorkingDirectory.h"
#include "velk/_tesk/vfs/VfsMp.h"

#include <memory>

namespace {

// A page scene: one text node.
constexpr const char* kScene = R"(<SceneGraph><Resources/><Group><Node name="Text" vis="1">)"
                               R"(<Text text="PAGE"/></Node></Group></SceneGraph>)";

// The diary files of a case in a working folder of their own, and the diary built over them.
class DiaryFileTest : public InLevelFixture {
protected:
    // The scene is written beside the book so that an obj_path of pages/one resolves: the diary
    // puts its own folder in front and .xml behind. A second call in the same test replaces both
    // files, but only a diary built afterwards sees the change.
    void Write(const std::string& diaryXml)
    {
        log.Dir().Write("locations/!Diary/Diary.xml", diaryXml);
        log.Dir().Write("locations/!Diary/pages/one.xml", kScene);
    }
    // The new diary is constructed before the assignment destroys the previous one, so for a
    // moment both exist. A reference returned by an earlier call dangles from then on; tests that
    // build again take the new reference or drop the old one.
    Diary& Build()
    {
        diary = std::make_unique<Diary>(photos);
        return *diary;
    }
    // Goes through the global event rather than a method of the diary, so it needs a built diary
    // to answer. An empty second name means that the page replaces none.
    static void Collect(const std::string& page, const std::string& instead = "")
    {
        Tesk::EmitGlobal(GameEvent_setDiaryState { page, instead });
    }

    // The order of these members matters: they are constructed from the top and destroyed from the
    // bottom. The working folder is thus set before the file system is created, and the diary goes
    // first, while what it was built over still exists.
    TestSupport::WorkingDirectory folder { log.Dir().Str() };
    VFS::MP files { true };
    PhotoSettings photos;
    std::unique_ptr<Diary> diary;
};

TEST_F(DiaryFileTest, TheFileIsReadInDocumentOrderWithCentreFormRectangles)
{
    // The input mixes good entries with ones that must vanish: a bookmark ahead of Pages, an
    // element the diary does not use, hot spots with an empty id or two numbers instead of four, a
    // page and a bookmark without a name.
    Write(R"(<Diary rect="512 384 800 600" obj_path="">
  <BookMark name="early" command="Next" rect="10 10 10 10"/>
  <OnLeaf/>
  <Pages double_page_img="book.png" offset_from_center_l="7" offset_from_center_r="9"
         rect="512 384 700 500" double_page_img_pos="512 380">
    <Page name="a" obj_path="pages/one"><Obj id="lamp" rect="60 60 20 20" image="lamp.png"/><Obj id="" rect="1 1 1 1"/>
      <Obj id="bad" rect="1 2"/></Page>
    <Page name="" obj_path="pages/one"><Obj id="lost" rect="5 5 4 4"/></Page>
    <Page name="b" obj_path="pages/one"/>
  </Pages>
  <BookMark name="next" command="Next" rect="900 700 60 40"/>
  <BookMark name="" command="Prev"/>
  <BookMark name="two" command="2"/>
</Diary>)");
    Diary& d = Build();
    // The corner is worked out from the size in the file, 512 - 800/2 = 112 and 384 - 600/2 = 84.
    // Only then does the fixed size take the place of 800 x 600; the other order would move the
    // corner.
    EXPECT_EQ(d.GetRect(), Fw::TRect<int>(112, 84, 2048, 1536)) << "the size is replaced after reading";
    // The area's corner on the screen is 512 - 700/2 = 162 and 384 - 500/2 = 134. The book's
    // corner is taken off because the area is stored relative to the book, which gives 50, 50.
    EXPECT_EQ(d.GetPagesArea(), Fw::TRect<int>(162 - 112, 134 - 84, 700, 500));
    // The spine point is relative to the pages area, not to the book: 350, 246.
    EXPECT_EQ(d.GetSpinePoint(), Fw::TPoint<int>(512 - 162, 380 - 134));
    // Each page takes half of the area's width, 700/2 = 350, so the right one starts at 50 + 350 =
    // 400.
    EXPECT_EQ(d.GetLeftPage().GetRect(), Fw::TRect<int>(50, 50, 350, 500));
    EXPECT_EQ(d.GetRightPage().GetRect(), Fw::TRect<int>(400, 50, 350, 500));
    // The left offset is stored with its sign turned, the right one as written, so positive
    // numbers in the file push both contents away from the spine.
    EXPECT_EQ(d.GetLeftPage().GetContentOffset(), -7);
    EXPECT_EQ(d.GetRightPage().GetContentOffset(), 9);

    ASSERT_EQ(d.GetPages().size(), 2u) << "a page without a name makes none";
    EXPECT_EQ(d.GetPages()[0]->GetName(), "a");
    EXPECT_NE(d.GetPages()[0]->GetScene(), nullptr);
    ASSERT_EQ(d.GetPages()[0]->mObjects.size(), 1u) << "no id or a bad rect: no hot spot";
    const PageObj& spot = d.GetPages()[0]->mObjects[0];
    EXPECT_EQ(spot.id, "lamp");
    EXPECT_EQ(spot.image, "lamp.png");
    // Hot spots are turned from centre to corner form too, 60 - 20/2 = 50, but neither the book's
    // nor the area's corner is taken off.
    EXPECT_EQ(Fw::TRect<int>(spot.x, spot.y, spot.w, spot.h), Fw::TRect<int>(50, 50, 20, 20));

    ASSERT_EQ(d.GetBookmarks().size(), 2u) << "only named bookmarks after Pages";
    EXPECT_EQ(d.GetBookmarks()[0]->mName, "next");
    EXPECT_EQ(d.GetBookmarks()[0]->GetRect(), Fw::TRect<int>(870 - 112, 680 - 84, 60, 40));
    EXPECT_EQ(d.GetBookmarks()[1]->mCommand, "2");
    EXPECT_EQ(d.GetBookmarks()[1]->GetRect(), Fw::TRect<int>(50 - 112, 50 - 84, 100, 100)) << "default rect";
    EXPECT_EQ(Reported("double_page_img"), 1) << "the picture is missing";
}

TEST_F(DiaryFileTest, WithoutTheFileEverythingKeepsItsDefaultsAndThePagesStillLoad)
{
    // Set before Build, since the diary copies the collected names from the profile while it is
    // constructed. They are kept although no file defines such pages.
    GetCurrentProfileForWrite().Progress.DiaryPages = { "x", "y" };
    Diary& d = Build();
    EXPECT_EQ(d.GetRect(), Fw::TRect<int>(100, 100, 2048, 1536));
    // The default centre 115, 115 with size 10 x 10 has its corner at 110, 110; less the default
    // book corner 100, 100 this leaves 10, 10.
    EXPECT_EQ(d.GetPagesArea(), Fw::TRect<int>(10, 10, 10, 10));
    EXPECT_TRUE(d.GetPages().empty());
    EXPECT_EQ(d.GetCollectedPages(), (std::vector<std::string> { "x", "y" }));
    EXPECT_TRUE(boxes.Boxes().empty()) << "a missing file is not reported";
}

// One diary takes the whole table in turn, so each row starts from the list the row before it
// left. The spread is the new page's index in that list divided by two, rounded down, since a
// spread shows two pages: indexes 0 and 1 give spread 0, indexes 2 and 3 give spread 1. In the
// last row p3 counts as new again, because p9 had taken its place.
TEST_F(DiaryFileTest, SetDiaryStateAppendsReplacesOrIgnoresAndPicksTheNewPagesSpread)
{
    Write(R"(<Diary><Pages><Page name="p0" obj_path="pages/one"/><Page name="p1" obj_path="pages/one"/>
<Page name="p2" obj_path="pages/one"/><Page name="p3" obj_path="pages/one"/><Page name="p9" obj_path="pages/one"/>
</Pages></Diary>)");
    Diary& d = Build();
    TestSupport::Log heard;
    TestSupport::Hear<GameEvent_Button> buttons(heard);
    struct Case {
        const char* page;
        const char* instead;
        std::vector<std::string> pages;
        int spread;
        bool announced;
    };
    const Case cases[] = {
        { "p0", "", { "p0" }, 0, true },
        { "p1", "nothing", { "p0", "p1" }, 0, true }, // instead names no collected page: appended
        { "p2", "", { "p0", "p1", "p2" }, 1, true }, // index 2: spread 1
        { "p0", "", { "p0", "p1", "p2" }, 1, false }, // already there: nothing at all
        { "p3", "", { "p0", "p1", "p2", "p3" }, 1, true },
        { "p9", "p3", { "p0", "p1", "p2", "p9" }, 1, true }, // in the place of index 3: spread 1
        { "p3", "p0", { "p3", "p1", "p2", "p9" }, 0, true },
    };
    for (const Case& c : cases) {
        heard.clear();
        Collect(c.page, c.instead);
        EXPECT_EQ(d.GetCollectedPages(), c.pages) << c.page << " instead of " << c.instead;
        EXPECT_EQ(d.GetCurrentSpread(), c.spread) << c.page;
        EXPECT_EQ(heard, c.announced ? TestSupport::Log { "Button diary new_page" } : TestSupport::Log {})
            << c.page;
    }
    EXPECT_TRUE(GetCurrentProfile().Progress.DiaryPages.empty()) << "saved only by SaveState";
    // Cleared here so that the flag found set below can only come from SaveState.
    GetCurrentProfile().Changed = false;
    d.SaveState();
    EXPECT_EQ(GetCurrentProfile().Progress.DiaryPages, (std::vector<std::string> { "p3", "p1", "p2", "p9" }));
    EXPECT_TRUE(GetCurrentProfile().Changed);
}

// The hot spot's corner is 60 - 20/2 = 50 both ways, so it covers 50 to 69. The widget's content
// offset of 20 moves it to 70 to 89 across and leaves it at 50 to 69 down.
TEST_F(DiaryFileTest, HotSpotsAnswerThePointerShiftedByTheContentOffset)
{
    Write(R"(<Diary rect="512 384 1024 768"><Pages offset_from_center_r="20" rect="512 384 800 600">
<Page name="a" obj_path="pages/one"><Obj id="lamp" rect="60 60 20 20" image="pics/lamp.png"/></Page>
</Pages></Diary>)");
    Diary& d = Build();
    // Stands in for the diary as the widget's owner and records the paths it is asked to show. It
    // is declared before the widget and so outlives it.
    struct Owner : DiaryInterface {
        void ShowImage(const std::string& path) override { shown.push_back(path); }
        void CloseImage() override { }
        std::vector<std::string> shown;
    } owner;
    PageWidget right(&owner, 20);
    right.SetPage(d.GetPages()[0].get());
    // The values are the last pixel outside and the first inside at either edge, so an error of
    // one pixel in the shift or in the comparison shows.
    for (int x : { 69, 70, 89, 90 }) {
        for (int y : { 49, 50, 69, 70 }) {
            right.OnMouseMove(x, y);
            const bool inside = x >= 70 && x <= 89 && y >= 50 && y <= 69;
            EXPECT_EQ(right.IsHovered(), inside) << x << ", " << y;
            EXPECT_EQ(d.GetPages()[0]->mObjects[0].hover, inside) << x << ", " << y;
        }
    }
    right.OnMouseMove(75, 55);
    // The hover mark lives in the page's hot spot as well as in the widget, and leaving has to
    // clear both.
    right.MouseLeave();
    EXPECT_FALSE(right.IsHovered());
    EXPECT_FALSE(d.GetPages()[0]->mObjects[0].hover);

    right.MouseUp(10, 10, 0, 1);
    EXPECT_TRUE(owner.shown.empty()) << "outside every hot spot nothing happens";
    // The pointer has left and nothing is hovered, yet the click counts: it is tested by its own
    // position, here the last pixel inside. The path handed over is the image name with the
    // diary's folder in front.
    right.MouseUp(89, 69, 1, 1);
    EXPECT_EQ(owner.shown, (std::vector<std::string> { "locations/!Diary/pics/lamp.png" }));
}

// Numbers that are none or out of range are reported with the file, the line and the value, and
// keep their defaults; a hot spot with such a rectangle is left out, and a bookmark whose command
// is neither a word nor a page of the book is named.
TEST_F(DiaryFileTest, DamagedNumbersAreReportedWithTheirPlaceAndTheDefaultsKept)
{
    struct Case {
        const char* diary; // attributes of Diary
        const char* pages; // attributes of Pages
        const char* bookmark; // attributes of the bookmark "one"
        // Part of the expected message; some rows leave out the file and line at its start.
        const char* report;
        Fw::TRect<int> book;
        Fw::TRect<int> area;
        Fw::TRect<int> bookmarkRect;
        std::size_t spots; // 0: the hot spot "lamp" lies outside the default pages area (reported)
    };
    // Without a Diary rect the book's corner is 100, 100, so an area of 800 x 500 around 512, 384
    // lies at 112 - 100 = 12 and 134 - 100 = 34, and the bookmark at 870 - 100 = 770 and 680 - 100
    // = 580. The default bookmark corner 50, 50 becomes -50, -50. A rectangle with one bad number
    // is dropped whole, its good numbers included.
    const Case cases[] = {
        { R"(rect="512 384 -800 600")", R"(rect="512 384 800 500")", R"(command="Next" rect="900 700 60 40")",
            "Diary.xml (line 1): Diary rect \"512 384 -800 600\": item 3 -800 is not within 1..2048; the "
            "default 562,434,924,668 is kept",
            { 100, 100, 2048, 1536 }, { 12, 34, 800, 500 }, { 770, 580, 60, 40 }, 1 },
        { "", R"(rect="abc -1")", R"(command="Next" rect="900 700 60 40")",
            "Diary.xml (line 2): Pages rect \"abc -1\": is not 4 whole numbers; the default 115,115,10,10 is "
            "kept",
            { 100, 100, 2048, 1536 }, { 10, 10, 10, 10 }, { 770, 580, 60, 40 }, 0 },
        { "", R"(rect="512 384 99999999 500")", R"(command="Next" rect="900 700 60 40")",
            "Pages rect \"512 384 99999999 500\": item 3 99999999 is not within 1..2048",
            { 100, 100, 2048, 1536 }, { 10, 10, 10, 10 }, { 770, 580, 60, 40 }, 0 },
        { "", R"(rect="512 384 800 500")", R"(command="1e9" rect="900 700 60 40")",
            "Diary.xml (line 5): BookMark \"one\" command \"1e9\": the value \"1e9\" is not a whole "
            "number; it is neither Next, Prev, Begin, End, Close nor a page of the book: the bookmark does "
            "nothing",
            { 100, 100, 2048, 1536 }, { 12, 34, 800, 500 }, { 770, 580, 60, 40 }, 1 },
        { "", R"(rect="512 384 800 500")", R"(command="7" rect="900 700 60 40")",
            "BookMark \"one\" command \"7\": the value 7 is not within 0..1", { 100, 100, 2048, 1536 },
            { 12, 34, 800, 500 }, { 770, 580, 60, 40 }, 1 },
        { "", R"(rect="512 384 800 500")", R"(command="Close" rect="512 384 1e9 1e9")",
            "Diary.xml (line 5): BookMark rect \"512 384 1e9 1e9\": item 3 \"1e9\" is not a whole number; "
            "the "
            "default 100,100,100,100 is kept",
            { 100, 100, 2048, 1536 }, { 12, 34, 800, 500 }, { -50, -50, 100, 100 }, 1 },
        { "", R"(rect="512 384 800 500" double_page_img_pos="x")", R"(command="Next" rect="900 700 60 40")",
            "Pages double_page_img_pos \"x\": is not 2 whole numbers", { 100, 100, 2048, 1536 },
            { 12, 34, 800, 500 }, { 770, 580, 60, 40 }, 1 },
    };
    // Two rows fall back to the default area, where the hot spot "lamp" lies outside; its report
    // comes with the first of them only.
    bool lampOutsideTold = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        Write(std::string("<Diary ") + c.diary + ">\n<Pages double_page_img=\"\" " + c.pages
            + ">\n<Page name=\"a\" obj_path=\"pages/one\"><Obj id=\"lamp\" rect=\"60 60 4 4\"/>\n"
              "<Obj id=\"bad\" rect=\"1 2\"/></Page></Pages>\n<BookMark name=\"one\" "
            + c.bookmark + "/></Diary>");
        // Reports pile up over the rows, so each row compares the growth and not the total.
        const std::size_t before = boxes.Boxes().size();
        Diary& d = Build();
        EXPECT_EQ(Reported(c.report), 1);
        EXPECT_EQ(d.GetRect(), c.book);
        EXPECT_EQ(d.GetPagesArea(), c.area);
        ASSERT_EQ(d.GetBookmarks().size(), 1u);
        EXPECT_EQ(d.GetBookmarks()[0]->GetRect(), c.bookmarkRect);
        ASSERT_EQ(d.GetPages().size(), 1u);
        EXPECT_EQ(d.GetPages()[0]->mObjects.size(), c.spots);
        // The damage of the case; the missing picture and the hot spot "bad" the first time only, since a
        // fault met again is reported once in a run.
        EXPECT_EQ(boxes.Boxes().size(),
            before + (&c == cases ? 3 : 1) + (c.spots == 0 && !lampOutsideTold ? 1 : 0));
        lampOutsideTold = lampOutsideTold || c.spots == 0;
        EXPECT_EQ(
            Reported(
                "Diary.xml (line 4): Obj rect \"1 2\": is not 4 whole numbers; the hot spot is left out"),
            1);
    }
}

TEST_F(DiaryFileTest, BadContentIsReportedOnceNamingTheFileAndSkipped)
{
    Write(R"(<Diary><Pages rect="100 100 200 100">
<Page name="lost" obj_path="pages/missing"><Obj id="far" rect="500 500 10 10"/><Obj id="near" rect="10 10 4 4"/></Page>
</Pages></Diary>)");
    Diary& d = Build();
    EXPECT_EQ(
        Reported(
            "locations/!Diary/Diary.xml: page \"lost\": no scene in \"locations/!Diary/pages/missing.xml\""),
        1);
    EXPECT_EQ(Reported("hot spot \"far\" lies outside the page"), 1);
    // A page whose scene is missing stays in the book; of its hot spots only "near" is kept, as
    // the area is just 200 x 100.
    ASSERT_EQ(d.GetPages().size(), 1u);
    EXPECT_EQ(d.GetPages()[0]->mObjects.size(), 1u);
    Collect("nowhere");
    EXPECT_EQ(Reported("SetDiaryState names the page \"nowhere\""), 1);
    EXPECT_EQ(d.GetCollectedPages(), (std::vector<std::string> { "nowhere" })) << "kept in the list";

    // This Build destroys the diary that d refers to, so d must not be used after it.
    Write("<Diary><Pages/></Diary>");
    Build();
    EXPECT_EQ(Reported("locations/!Diary/Diary.xml: no pages"), 1);
}

} // namespace
