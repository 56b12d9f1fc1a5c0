/*
 * Writes small animation files into a temporary workspace, describes them on a fresh GameObject
 * and checks which animas the object keeps. The animas must be described before Load, which reads
 * the files and resolves references between descriptions. Installing a visual is a second check,
 * since only then can frame tracks be compared with a picture. The tests read the surviving ids in
 * order and search the log for the reason when one is dropped.
 */
#include "game/GameObjects/GameObject.h"

#include "game/GameObjects/BoardAnimaContainer.h"
#include "support/ResourceFixtures.h"
#include "velk/_tesk/anima/AnimaContainer.h"
#include "velk/core/Debug.h"
#include "velk/framework/image/MemoryImage.h"
#include "velk/framework/resources/XmlParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::ResourceWorkspace;

// Each key is a pair of time and value, so the default track takes the visibility from 1 at time 0
// to 0 at time 1.
std::string Track(const std::string& type = "Float.KeyFramed", const std::string& slot = "./Visibility",
    const std::string& keys = "(0, 1),(1, 0)")
{
    return "<Anima slot=\"" + slot + "\" TypeId=\"" + type
        + "\"><Clamp>Const , Const</Clamp><Range>0 , 2</Range><KeyFrames><Keys>" + keys
        + "</Keys>"
          "</KeyFrames></Anima>";
}

// The prefix stands before the inner container. By default that makes the container the second
// child of the root, and an empty prefix makes it the first.
std::string ContainerFile(const std::string& tracks, const std::string& prefix = "<Resources/>")
{
    return "<Anima.Container>" + prefix
        + "<Anima.Container><Anima.Control PlayRate=\"2\"><Range>0 , 2</Range></Anima.Control><Animas>"
        + tracks + "</Animas></Anima.Container></Anima.Container>";
}

class GameObjectAnimasTest : public ::testing::Test {
protected:
    // The path is written without the .xml ending of the file, or as "!ref:" followed by the id of
    // another anima.
    void Describe(const std::string& id, const std::string& path)
    {
        Fw::XMLElement element;
        element.mAttributes = { { "id", id }, { "path", path } };
        object->GetInfo().animaContainers.emplace_back(element);
    }
    // The workspace folder becomes the object's directory, so the described paths resolve inside
    // it. The flush makes the lines logged while loading readable right after the call.
    void Load()
    {
        object->GetInfo().name = "yard.gull";
        object->GetInfo().directory = work.Folder();
        object->Load(nullptr);
        Debug::FlushLog();
    }
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (const GameAnimaPtr& anima : object->GetAnimas()) {
            ids.push_back(anima->GetId());
        }
        return ids;
    }
    const GameAnima& Anima(std::size_t index) const
    {
        // The index must be below the number of animas, as nothing checks it here.
        auto at = object->GetAnimas().begin();
        std::advance(at, index);
        return **at;
    }

    ResourceWorkspace work { "GameObjectAnimasTest" };
    GameObjectPtr object { new GameObject };
};

TEST_F(GameObjectAnimasTest, RefSharesTheControlButNotTheContainer)
{
    work.Write("anims/flap.xml", ContainerFile(Track()));
    Describe("flap", "anims/flap");
    Describe("echo", "!ref:flap");
    Load();
    ASSERT_EQ(Ids(), (std::vector<std::string> { "flap", "echo" }));
    // The pointers themselves are compared, so equal but separate controls would fail.
    EXPECT_EQ(Anima(0).GetControl(), Anima(1).GetControl());
    ASSERT_TRUE(Anima(0).container);
    EXPECT_EQ(Anima(0).container->control, Anima(0).GetControl());
    EXPECT_FALSE(Anima(1).container);
    // Playing the second restarts the shared clock.
    object->GetAnimas().back()->Play();
    EXPECT_TRUE(Anima(0).IsRunning());
    // The object still got its default state.
    EXPECT_EQ(object->GetInfo().states.size(), 1u);
}

TEST_F(GameObjectAnimasTest, AFileWhoseFirstChildIsTheContainerReadsToo)
{
    work.Write("anims/beam.xml", ContainerFile(Track(), ""));
    Describe("beam", "anims/beam");
    Load();
    EXPECT_EQ(Ids(), (std::vector<std::string> { "beam" }));
}

// Bad descriptions are left out with a log line naming what is wrong; the good one still loads.
TEST_F(GameObjectAnimasTest, BadAnimasAreLeftOutAndReported)
{
    work.Write("anims/good.xml", ContainerFile(Track()));
    // One good track beside a bad one does not save the file: the whole anima is dropped.
    work.Write("anims/badtype.xml", ContainerFile(Track() + Track("Nope.KeyFramed")));
    work.Write("anims/broken.xml", "<Anima.Container><Anima.Cont");
    work.Write("anims/empty.xml", "<Anima.Container><Other/></Anima.Container>");
    // A reference reaches only animas described before it, so this one fails although "good" loads
    // next. The loop below ends the same way: "loopA" points forward, and "loopB" points back at
    // an anima that was already left out.
    Describe("early", "!ref:good");
    Describe("good", "anims/good");
    Describe("typed", "anims/badtype");
    Describe("missing", "anims/nothere");
    Describe("broken", "anims/broken");
    Describe("empty", "anims/empty");
    Describe("loopA", "!ref:loopB");
    Describe("loopB", "!ref:loopA");
    Load();
    EXPECT_EQ(Ids(), (std::vector<std::string> { "good" }));
    const std::string log = work.log.Content();
    EXPECT_NE(log.find("\"early\" refers to \"good\""), std::string::npos) << log;
    EXPECT_NE(log.find("anims/badtype.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("anims/nothere.xml does not open"), std::string::npos) << log;
    EXPECT_NE(log.find("anims/broken.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("anims/empty.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("\"loopA\" refers to \"loopB\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"loopB\" refers to \"loopA\""), std::string::npos) << log;
}

// One picture layout with one frame track, and what must remain of "glide", "wings" and "echo",
// the last being a reference to "wings".
struct FramerCase {
    const char* what;
    // The cel width is a whole number: 96 / 3 gives 32 pixels, while 96 / 100000 gives 0 and
    // leaves nothing to show.
    int cols; // of a picture 96 pixels wide
    const char* keys; // of the frame track of "wings"
    std::vector<std::string> ids; // the animas kept
    const char* logged; // in the line naming anims/wings.xml and "wings"; null: no line
};

// Once the visual is installed, an anima whose frame track cannot show the visual's picture is
// left out with the animas sharing its clock; the others are bound, and the object stays.
TEST_F(GameObjectAnimasTest, FrameTracksThatOverrunThePictureAreLeftOutWhenTheVisualIsInstalled)
{
    // The highest key allowed equals the cel count, so with 3 cels a key of 3 passes and 4 does
    // not. "echo" shares the clock of "wings" and goes with it.
    const FramerCase cases[] = {
        { "keys up to the cel count", 3, "(0, 0),(1, 3)", { "glide", "wings", "echo" }, nullptr },
        { "a key past the cels", 3, "(0, 0),(1, 4)", { "glide" }, "runs past the 3 cels" },
        { "a negative key", 3, "(0, -1),(1, 2)", { "glide" }, "runs past the 3 cels" },
        { "cels no pixel wide", 100000, "(0, 0),(1, 2)", { "glide" }, "holds no whole cel" },
    };
    work.Write(
        "anims/glide.xml", ContainerFile(Track("Vec3.KeyFramed", "./Position", "(0, 1 2 0),(1, 3 4 0)")));
    for (const FramerCase& c : cases) {
        work.Write("anims/wings.xml", ContainerFile(Track("Float.KeyFramed", "./Framer", c.keys)));
        // A new object for each case keeps the descriptions of the previous one from piling up.
        object = new GameObject;
        Describe("glide", "anims/glide");
        Describe("wings", "anims/wings");
        Describe("echo", "!ref:wings");
        Load();
        // The log grows over all cases, so its length is kept and only the text added by SetVisual
        // is searched.
        const std::size_t logged = work.log.Content().size();
        Fw::ImagePtr picture(new Fw::MemoryImage);
        static_cast<Fw::MemoryImage&>(*picture).Create(96, 32);
        AnimaInfo info;
        info.cols = c.cols;
        object->SetVisual(new BoardAnimaContainer(new BoardAnima(info, picture)));
        Debug::FlushLog();
        EXPECT_EQ(Ids(), c.ids) << c.what;
        const std::string log = work.log.Content().substr(logged);
        if (c.logged == nullptr) {
            EXPECT_EQ(log.find("left out"), std::string::npos) << c.what << log;
            // The searches below need a text to look for, which the accepted case does not have.
            continue;
        }
        EXPECT_NE(log.find("anims/wings.xml: animation \"wings\" of object yard.gull is left out"),
            std::string::npos)
            << c.what << log;
        EXPECT_NE(log.find(c.logged), std::string::npos) << c.what << log;
    }
}

} // namespace
