/*
 * Checks that the pointers to menu and loading screen images are filled from a resource manager
 * once their group is loaded, and that a missing image makes the call fail with an error naming
 * it. Each test writes a manifest for the group "Game", loads it and calls one of the extract
 * functions.
 */
#include "game/App/GroupImageBindings.h"

#include "support/ResourceFixtures.h"
#include "velk/framework/resources/ResourceManager.h"

#include <gtest/gtest.h>

namespace {

using TestSupport::ResourceWorkspace;

class GroupImageBindingsTest : public ::testing::Test {
protected:
    GroupImageBindingsTest()
    {
        // The slots are globals that keep their values between tests, so they are cleared first;
        // otherwise a pointer from an earlier test could pass for a fresh binding.
        for (auto* slot : kSlots)
            slot->store(nullptr);
        work.WritePng("x.png", 2, 2, 0xFFFFFFFF);
    }

    // A manager that has loaded the group "Game" of these images (ids after "IMAGE_").
    void LoadGame(const std::string& images)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which then goes on with a
        // manager that has nothing loaded.
        ASSERT_TRUE(manager.ParseResourcesFile(work.WriteManifest(
            "m.xml", "<Resources id=\"Game\"><SetDefaults idprefix=\"IMAGE_\"/>" + images + "</Resources>")))
            << manager.GetErrorText();
        ASSERT_TRUE(manager.LoadResources("Game")) << manager.GetErrorText();
    }

    // The two arrays run in parallel: kSlots[i] must receive the image named by kIds[i]. Add or
    // move entries in both.
    static constexpr std::atomic<Fw::Image*>* kSlots[] = { &gImageMenuCircleBig, &gImageMenuCircleSmall,
        &gImageMenuFound, &gImageProfileFrameBig, &gImageProfileFrameSmall, &gImageTextCredits };
    static constexpr const char* kIds[] = { "MENU_CIRCLE_BIG", "MENU_CIRCLE_SMALL", "MENU_FOUND",
        "PROFILE_FRAME_BIG", "PROFILE_FRAME_SMALL", "TEXT_CREDITS" };

    ResourceWorkspace work { "GroupImageBindingsTest" };
    Fw::ResourceManager manager { nullptr };
};

TEST_F(GroupImageBindingsTest, EveryMenuImageIsBound)
{
    std::string images;
    for (const char* id : kIds)
        images += "<Image path=\"x.png\" id=\"" + std::string(id) + "\" nopal=\"\"/>";
    LoadGame(images);
    EXPECT_TRUE(ExtractMenuImages(manager));
    for (std::size_t i = 0; i < std::size(kIds); ++i) {
        const Fw::ImagePtr image = manager.GetImage("IMAGE_" + std::string(kIds[i]));
        EXPECT_EQ(kSlots[i]->load(), image.get()) << kIds[i];
        // As the slots hold no reference, a bound pointer is valid only while the manager keeps
        // the image.
        EXPECT_EQ(image->RefCount(), 2) << "the record's reference and this lookup's: the slot holds none";
    }
    EXPECT_FALSE(manager.HadError());
}

TEST_F(GroupImageBindingsTest, AMissingImageStopsTheBindingAndNamesItself)
{
    std::string images;
    // Leaves out the last id, TEXT_CREDITS, so the five slots before it must be filled although
    // the call fails.
    for (std::size_t i = 0; i + 1 < std::size(kIds); ++i)
        images += "<Image path=\"x.png\" id=\"" + std::string(kIds[i]) + "\"/>";
    LoadGame(images);
    EXPECT_FALSE(ExtractMenuImages(manager));
    for (std::size_t i = 0; i + 1 < std::size(kIds); ++i)
        EXPECT_NE(kSlots[i]->load(), nullptr) << kIds[i];
    EXPECT_EQ(gImageTextCredits.load(), nullptr);
    EXPECT_EQ(manager.GetErrorText(),
        "Image resource not found: IMAGE_TEXT_CREDITS (no such record in \"" + work.Folder() + "m.xml\")");
}

TEST_F(GroupImageBindingsTest, TheLoadingScreenNeedsItsTwoImages)
{
    // The second record exists but has no loaded image, so the error text lacks the "no such
    // record" part seen in the test above.
    LoadGame("<Image path=\"x.png\" id=\"SCREEN_LOADING_PROGRESS\"/><Image path=\"!program\" "
             "id=\"SCREEN_LOADING_PROGRESS_BACK\"/>");
    EXPECT_FALSE(ExtractLoadingScreenImages(manager)) << "a program image is never loaded";
    EXPECT_EQ(manager.GetErrorText(), "Image resource not found: IMAGE_SCREEN_LOADING_PROGRESS_BACK");
}

} // namespace
