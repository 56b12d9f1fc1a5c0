#include "game/Diary/DiarySheet.h"

#include "platform/fake/FakeClock.h"
#include "support/DeviceFixtures.h"
#include "support/GoldenImage.h"
#include "support/OffscreenVideo.h"
#include "velk/_tesk/scene/DrawSortVisitor.h"
#include "velk/framework/display/D3DInterface.h"
#include "velk/framework/display/DDInterface.h"
#include "velk/framework/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

const testing::Environment* const gDiaryVideo
    = testing::AddGlobalTestEnvironment(new TestSupport::OffscreenVideo);

constexpr int kTurnWidth = 320;
constexpr int kTurnHeight = 260;
constexpr std::uint32_t kTurnClear = 0xFF203040u;
// The pages area: two pages of 150 x 150 with the spine at x = 160.
const Fw::TRect<int> kTurnArea { 10, 90, 300, 150 };

// The open book: cream paper with ruled lines and a red margin on each half, and a brown rule at the
// outer edges, so that a warp, a tear or a gap shows.
std::uint32_t TurnBookPixel(int x, int y)
{
    const int page = x % 150;
    if (x < 3 || x >= 297 || y < 3 || y >= 147)
        return 0xFF6B4226u;
    if ((x < 150 && page == 120) || (x >= 150 && page == 30))
        return 0xFFC03030u;
    if (y % 14 == 0)
        return 0xFF7090C0u;
    return x < 150 ? 0xFFF2E6C8u : 0xFFEDE0C0u;
}

// Three sheets as the diary builds them: page A on the back of sheet 0, B and C on sheet 1, D on the
// front of sheet 2. Sheet 1 turns; the others lie flat.
class DiaryPageTurnGoldenTest : public testing::Test {
protected:
    void SetUp() override
    {
        display = std::make_unique<Fw::DDInterface>(host);
        if (!display->GetRenderer()->GetDevice())
            GTEST_SKIP() << "no OpenGL context: " << display->mErrorText;
        ASSERT_EQ(display->Init(nullptr, true), Fw::ResultOk) << display->mErrorText;
        book = TestSupport::MakeImage(300, 150, TurnBookPixel);
        for (int i = 0; i < 3; ++i)
            sheets.push_back(new DiarySheet(kTurnArea, i, 255, 255));
        sheets[0]->mBackPage = Place("A", true);
        sheets[1]->mFrontPage = Place("B", false);
        sheets[1]->mBackPage = Place("C", true);
        sheets[2]->mFrontPage = Place("D", false);
        for (const DiarySheetPtr& sheet : sheets)
            group->AddChild(sheet);
    }

    PagePtr Place(const char* name, bool back)
    {
        PagePtr page(new Page(name, "none.xml"));
        page->Place({ back ? 150 : 0, 75, 150, 150 }, 0, book.get());
        return page;
    }

    // The book with sheet 1 at position p (alone: the other sheets hidden), read back from a render
    // target.
    boost::intrusive_ptr<Fw::MemoryImage> Draw(float p, bool alone)
    {
        sheets[0]->SetP(-1);
        sheets[1]->SetP(p);
        sheets[2]->SetP(1);
        for (const DiarySheetPtr& sheet : sheets)
            sheet->SetShade(0);
        ApplyStackRules(sheets);
        if (alone) {
            sheets[0]->SetVisible(false);
            sheets[2]->SetVisible(false);
        }
        Fw::ImagePtr target = TestSupport::MakeImage(kTurnWidth, kTurnHeight, 0u);
        target->mFlags |= Fw::Image::FlagRenderTarget;
        Fw::D3DInterface& renderer = *display->GetRenderer();
        EXPECT_TRUE(renderer.BeginFrame(target.get(), kTurnClear));
        Tesk::DrawSortVisitor visitor;
        visitor.Begin(0, Tesk::SGxContext());
        group->Accept(visitor);
        visitor.Sort();
        visitor.Render(renderer);
        visitor.Reset();
        renderer.EndFrame();
        auto* picture = static_cast<Fw::MemoryImage*>(target.get());
        picture->PurgeBits();
        picture->GetBits();
        return picture;
    }

    Plat::FakeClock clock;
    TestSupport::TestDisplayHost host;
    std::unique_ptr<Fw::DDInterface> display;
    Fw::ImagePtr book;
    std::vector<DiarySheetPtr> sheets;
    Tesk::SGxVecGroupPtr group { new Tesk::SGxVecGroup };
};

TEST_F(DiaryPageTurnGoldenTest, ThePageBendsOverTheSpineWithoutTearsOrGaps)
{
    struct Case {
        float p;
        const char* name;
    };
    const Case cases[]
        = { { -1, "m100" }, { -0.5f, "m050" }, { 0, "p000" }, { 0.5f, "p050" }, { 1, "p100" } };
    for (const Case& c : cases) {
        boost::intrusive_ptr<Fw::MemoryImage> picture = Draw(c.p, false);
        ASSERT_NE(picture->GetBits(), nullptr);
        TestSupport::ExpectNearGolden(*picture, std::string("diary/page_turn_") + c.name + ".png", 8, 40);
    }

    // The turning page alone: every row of its spine edge is paper (the edge stays on the spine),
    // and across its middle row no pixel from the spine to its outer edge shows the background.
    for (float p : { -0.5f, 0.5f }) {
        boost::intrusive_ptr<Fw::MemoryImage> picture = Draw(p, true);
        const std::uint32_t* bits = picture->GetBits();
        ASSERT_NE(bits, nullptr);
        auto at = [&](int x, int y) { return bits[y * kTurnWidth + x] | 0xFF000000u; };
        const int spineSide = p > 0 ? 161 : 158;
        for (int y = kTurnArea.mY + 4; y < kTurnArea.mY + kTurnArea.mHeight - 4; ++y)
            EXPECT_NE(at(spineSide, y), kTurnClear) << p << " row " << y;
        const DiarySheet::Quad quad = sheets[1]->TurningQuad(p);
        const int outer = int(std::lround(p > 0 ? quad.corners[3].x : quad.corners[0].x));
        const int y = kTurnArea.mY + kTurnArea.mHeight / 2;
        for (int x = std::min(outer, 160) + 2; x < std::max(outer, 160) - 2; ++x)
            EXPECT_NE(at(x, y), kTurnClear) << p << " column " << x;
        EXPECT_EQ(at(p > 0 ? 100 : 220, y), kTurnClear) << "the other side is empty";
    }
}

} // namespace
