/*
 * Takes key framed tracks from XML text to sampled values and back. Track builds the element text,
 * and Loaded parses it through the archive into an anima bound to a private control, so a test
 * sets a time and reads the interpolated value with no animator or clock. On the way the key times
 * are stretched onto the track's range, which is why many expected values depend on both. Saved
 * writes an anima out again, so its output can be loaded as new input. Other tests cover key
 * counts, irregular key lists, equal times and the factory that picks a track by name.
 */
#include "velk/_tesk/anima/AnimaKeyFramed.h"

#include "support/ScopedLog.h"
#include "velk/_tesk/archive/LoaderXml.h"
#include "velk/_tesk/archive/SaverXml.h"
#include "velk/core/Debug.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

namespace {

using namespace Tesk;

// An anima element: range [lo, hi] with clamps, then the key frames.
std::string Track(const std::string& keys, const std::string& keysAttributes = "", float lo = 0, float hi = 2,
    const std::string& clamp = "Const , Const", const std::string& frameAttributes = "")
{
    // Both attribute strings directly follow an element name, so a non-empty one must begin with a
    // blank.
    std::ostringstream xml;
    xml << "<Anima><Clamp>" << clamp << "</Clamp><Range>" << lo << " , " << hi << "</Range><KeyFrames"
        << frameAttributes << "><Keys" << keysAttributes << ">" << keys << "</Keys></KeyFrames></Anima>";
    return xml.str();
}

// Loads a track of the named type and binds it to its own stopped control.
class Loaded {
public:
    // The control spans -100 to 100 without clamping, so a time such as 55 or -0.5 reaches the
    // track unaltered and the track's own clamps and range decide the result.
    Loaded(const char* type, const std::string& xml, const std::string& name = "anims/track.xml")
        : control(new AnimaControl(-100, 100, ClampMode::None, ClampMode::None))
        , anima(CreateAnima(type))
    {
        std::istringstream input(xml);
        VFS::LoaderXml loader(input, name);
        loader.EnterSection("Anima");
        // Stays false for an unknown type name as well as for a failed load. At and Keys need a
        // non-null anima, so ok should be asserted before they are used.
        ok = anima && anima->SerializeRangeAndKeys(loader);
        if (anima) {
            anima->SetControl(control.get());
        }
    }

    // Moves the control to t and calls GetValue directly, so no animator update takes part. The
    // cast is unchecked: T must be the value type behind the loaded type name, such as float for
    // Float.KeyFramed. The value argument is what the target holds beforehand, and it comes back
    // unchanged when the track writes nothing.
    template <class T> T At(float t, T value = T {})
    {
        control->SetTime(t, false);
        static_cast<AnimaOf<T>&>(*anima).GetValue(value);
        return value;
    }

    // Gives access to times, count and flags. An anima of another kind makes the reference cast
    // throw std::bad_cast.
    AnimaKeyFramedBase& Keys() { return dynamic_cast<AnimaKeyFramedBase&>(*anima); }

    AnimaControlPtr control;
    AbstractAnimaPtr anima;
    bool ok = false;
};

TEST(AnimaKeyFramedTest, KeysAreRetimedOntoTheRange)
{
    // The written times span 1 and the range spans 2, so the second key moves from 1 to 2 and time
    // 1 is halfway, at 5. The unfinished bracket after the two announced keys does not fail the
    // load.
    Loaded track("Float.KeyFramed", Track("( 0 , 0 ) , ( 1 , 10 ) , (", " size=\"2\""));
    ASSERT_TRUE(track.ok);
    EXPECT_FLOAT_EQ(track.Keys().times[0], 0);
    EXPECT_FLOAT_EQ(track.Keys().times[1], 2);
    EXPECT_FLOAT_EQ(track.At<float>(1), 5);

    // The written times span 4 and the range spans 8, so a time k becomes 10 + (k - 1) * 2: 1, 2
    // and 5 turn into 10, 12 and 18. Time 11 is then midway between the values 0 and 10.
    Loaded inner("Float.KeyFramed", Track("( 1 , 0 ) , ( 2 , 10 ) , ( 5 , 40 )", "", 10, 18));
    ASSERT_TRUE(inner.ok);
    EXPECT_FLOAT_EQ(inner.Keys().times[0], 10);
    EXPECT_FLOAT_EQ(inner.Keys().times[1], 12);
    EXPECT_FLOAT_EQ(inner.Keys().times[2], 18);
    EXPECT_FLOAT_EQ(inner.At<float>(11), 5);
}

struct FloatCase {
    // Becomes the suffix of the test's name, so it must be unique and hold just letters, digits
    // and underscores.
    const char* name;
    std::string xml;
    float t;
    float expected;
};

class FloatTrackTest : public testing::TestWithParam<FloatCase> { };

TEST_P(FloatTrackTest, Value)
{
    Loaded track("float.keyframed", GetParam().xml);
    ASSERT_TRUE(track.ok);
    EXPECT_NEAR(track.At<float>(GetParam().t), GetParam().expected, 1e-5);
}

// With qube the expected values follow 3u*u - 2u*u*u: a fraction u of 0.25 gives 0.15625, hence
// 1.5625 instead of the linear 2.5, while 0.5 still gives 5. With cubic, 1.5 gives 20, the plain
// midpoint of 10 and 30. Under None the slope continues past the keys, so 1.5 gives 15; under
// Looped 1.25 wraps to 0.25 and gives 2.5. The suffix d converts degrees to radians: 180d is pi,
// and halfway to it is 1.5707964.
INSTANTIATE_TEST_SUITE_P(Cases, FloatTrackTest,
    testing::Values(
        FloatCase { "qube_half", Track("(0,0),(1,10)", "", 0, 1, "Const , Const", " qube=\"\""), 0.5f, 5 },
        FloatCase {
            "qube_quarter", Track("(0,0),(1,10)", "", 0, 1, "Const , Const", " qube=\"\""), 0.25f, 1.5625f },
        FloatCase { "cubic_changes_nothing",
            Track("(0,0),(1,10),(2,30)", "", 0, 2, "Const , Const", " cubic=\"\""), 1.5f, 20 },
        FloatCase {
            "extrapolates_after_under_none", Track("(0,0),(1,10)", "", 0, 1, "None , None"), 1.5f, 15 },
        FloatCase {
            "extrapolates_before_under_none", Track("(0,0),(1,10)", "", 0, 1, "None , None"), -0.5f, -5 },
        FloatCase { "const_holds_the_end", Track("(0,0),(1,10)", "", 0, 1), 3, 10 },
        FloatCase { "looped_track", Track("(0,0),(1,10)", "", 0, 1, "Looped , Looped"), 1.25f, 2.5f },
        FloatCase { "single_key", Track("( 0 , 7 )", " size=\"1\""), 55, 7 },
        FloatCase { "degrees", Track("(0,0),(2,180d)"), 1, 1.5707964f }),
    [](const testing::TestParamInfo<FloatCase>& info) { return std::string(info.param.name); });

TEST(AnimaKeyFramedTest, CachedSegmentMovesBothWays)
{
    Loaded track("Float.KeyFramed", Track("(0,0),(1,10),(2,30)"));
    ASSERT_TRUE(track.ok);
    // The samples jump from the second segment to the first and back, so a remembered segment has
    // to be left in either direction.
    EXPECT_FLOAT_EQ(track.At<float>(1.5f), 20);
    EXPECT_FLOAT_EQ(track.At<float>(0.2f), 2);
    EXPECT_FLOAT_EQ(track.At<float>(1.9f), 28);
    // The sample at 1.9 is in the second segment and the one before it, at 0.2, was in the first,
    // so the flag is set. Time 1.7 stays in the second segment, which clears it: the flag
    // describes the latest evaluation alone.
    EXPECT_NE(track.Keys().flags & AnimaKeyFramedBase::FlagSegmentChanged, 0);
    EXPECT_FLOAT_EQ(track.At<float>(1.7f), 24);
    EXPECT_EQ(track.Keys().flags & AnimaKeyFramedBase::FlagSegmentChanged, 0);
}

TEST(AnimaKeyFramedTest, EveryValueType)
{
    // Without a size the keys are counted from the text: three complete ones, with the dangling
    // bracket at the end left out.
    Loaded colour("RGBA.KeyFramed", Track("(0, 0 0 0 0),(1, 255 10 3 255),(2, 255 20 1 255),("));
    ASSERT_TRUE(colour.ok);
    EXPECT_EQ(colour.Keys().count, 3);
    EXPECT_EQ(colour.At<Color>(0.5f), Color(128, 5, 2, 128)); // 127.5 and 1.5 round half to even

    Loaded vec2("Vec2.KeyFramed", Track("(0, 0 , 0),(2, 10 , -20)"));
    ASSERT_TRUE(vec2.ok);
    EXPECT_EQ(vec2.At<TVector2<float>>(1), TVector2<float>(5, -10));

    Loaded vec3("Vec3.KeyFramed", Track("(0, 0 0 100),(2, 10 20 50)"));
    ASSERT_TRUE(vec3.ok);
    EXPECT_EQ(vec3.At<Vector3>(1), Vector3(5, 10, 75));

    Loaded frames("IntIntFloat.KeyFramed", Track("(0, 3),(1, 4),(2, 6)"));
    ASSERT_TRUE(frames.ok);
    // Frames are not blended into one number. Time 1.25 yields the frames of the two surrounding
    // keys, 4 and 6, and the fraction 0.25 between them.
    EXPECT_EQ(frames.At<FrameToFrame>(1.25f), (FrameToFrame { 4, 6, 0.25f }));
    Loaded oneFrame("IntIntFloat.KeyFramed", Track("(0, 9)"));
    // With a single key there is no following frame, so the second frame and the fraction are 0.
    EXPECT_EQ(oneFrame.At<FrameToFrame>(1), (FrameToFrame { 9, 0, 0 }));

    // The last key only closes the last segment.
    Loaded play("AnimaPlayable.KeyFramed", Track("(0, stop),(1, play)"));
    ASSERT_TRUE(play.ok);
    // The keys are retimed to 0 and 2. Time 3 is held at the range end, and even there the play of
    // the last key is not given out.
    for (float t : { 0.0f, 0.5f, 1.0f, 2.0f, 3.0f }) {
        EXPECT_EQ(play.At<PlayableActionId>(t), PlayableActionId::Stop) << t;
    }
    Loaded playStop("AnimaPlayable.KeyFramed", Track("(0, stop),(1, PLAY),(2, pause),(3, stop)", "", 0, 3));
    ASSERT_TRUE(playStop.ok);
    // An action holds from its key until the next one, so 1.5 reads the key at 1. Its spelling
    // PLAY shows that case does not matter.
    EXPECT_EQ(playStop.At<PlayableActionId>(1.5f), PlayableActionId::Play);
    EXPECT_EQ(playStop.At<PlayableActionId>(2.5f), PlayableActionId::Stop); // unknown name reads as stop
}

// Writes the track as an "Anima" element; empty when the save reports failure.
std::string Saved(AbstractAnima& anima)
{
    auto out = std::make_shared<std::ostringstream>();
    VFS::SaverXml saver("anims/track.xml", out);
    saver.EnterSection("Anima");
    const bool saved = anima.SerializeRangeAndKeys(saver);
    saver.LeaveSection();
    // Close stands first so that it runs even after a failed save. Its own result counts too, and
    // the text is taken only once it has returned.
    return saver.Close() && saved ? out->str() : "";
}

TEST(AnimaKeyFramedTest, SavedTrackLoadsBackIdentically)
{
    // Covers the six value types used above and a track without keys, which must also save and
    // load. The first case adds qube and two different clamps.
    const struct {
        const char* type;
        std::string xml;
    } cases[] = {
        { "Float.KeyFramed", Track("(0, 0),(0.5, 3),(2, -1.25)", "", 0, 2, "Const , Looped", " qube=\"\"") },
        { "RGBA.KeyFramed", Track("(0, 0 0 0 0),(1, 255 10 3 255)", " size=\"2\"") },
        { "Vec2.KeyFramed", Track("(0, 0 , 0),(2, 10 , -20)") },
        { "Vec3.KeyFramed", Track("(0, 0 0 100),(2, 10 20 50)") },
        { "IntIntFloat.KeyFramed", Track("(0, 3),(1, 4),(2, 6)") },
        { "AnimaPlayable.KeyFramed", Track("(0, stop),(1, play),(2, stop)") },
        { "Float.KeyFramed", Track("", " size=\"0\"") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        Loaded original(c.type, c.xml);
        ASSERT_TRUE(original.ok);
        const std::string saved = Saved(*original.anima);
        ASSERT_FALSE(saved.empty());
        Loaded reloaded(c.type, saved);
        ASSERT_TRUE(reloaded.ok) << saved;
        EXPECT_EQ(reloaded.Keys().count, original.Keys().count) << saved;
        // Compared without a tolerance: the saved numbers must read back as the same floats, and
        // retiming keys that already fit the range must not shift them.
        EXPECT_EQ(reloaded.Keys().times, original.Keys().times) << saved;
        EXPECT_EQ(reloaded.Keys().flags & AnimaKeyFramedBase::FlagQube,
            original.Keys().flags & AnimaKeyFramedBase::FlagQube);
        // A second save must repeat the first to the character, which also covers the clamps,
        // range and key values that are not compared one by one.
        EXPECT_EQ(Saved(*reloaded.anima), saved);
    }
    // The sample times lie on both sides of the middle key at 0.5 and on it, so both eased
    // segments are compared by value.
    Loaded floats("Float.KeyFramed", cases[0].xml);
    Loaded reloaded("Float.KeyFramed", Saved(*floats.anima));
    for (float t : { 0.25f, 0.5f, 1.0f, 1.75f }) {
        EXPECT_FLOAT_EQ(reloaded.At<float>(t), floats.At<float>(t)) << t;
    }
}

TEST(AnimaKeyFramedTest, KeyCountRules)
{
    // An announced size is binding: three keys under a size of 4 fail the load, and so do two keys
    // under the huge size below.
    Loaded short4("RGBA.KeyFramed", Track("(0, 0 0 0 0),(1, 1 1 1 1),(2, 2 2 2 2)", " size=\"4\""));
    EXPECT_FALSE(short4.ok);
    Loaded huge("Float.KeyFramed", Track("(0,0),(1,1)", " size=\"2000000000\""));
    EXPECT_FALSE(huge.ok);

    Loaded none("Float.KeyFramed", Track("", " size=\"0\""));
    ASSERT_TRUE(none.ok);
    EXPECT_EQ(none.Keys().count, 0);
    EXPECT_FLOAT_EQ(none.At<float>(1, 42.0f), 42); // no keys: the target keeps its value

    // A clamp and a range alone do not make a track: the load fails without KeyFrames, and further
    // down also when KeyFrames has no Keys child.
    std::istringstream noFrames("<Anima><Clamp>Const , Const</Clamp><Range>0 , 1</Range></Anima>");
    VFS::LoaderXml loader(noFrames, "anims/bare.xml");
    loader.EnterSection("Anima");
    EXPECT_FALSE(CreateAnima("Float.KeyFramed")->SerializeRangeAndKeys(loader));

    std::istringstream noKeys("<Anima><Clamp>Const , Const</Clamp><Range>0 , 1</Range><KeyFrames/></Anima>");
    VFS::LoaderXml noKeysLoader(noKeys, "anims/bare.xml");
    noKeysLoader.EnterSection("Anima");
    EXPECT_FALSE(CreateAnima("Float.KeyFramed")->SerializeRangeAndKeys(noKeysLoader));
}

TEST(AnimaKeyFramedTest, BadKeyListsLoadWithALogLine)
{
    TestSupport::ScopedLog log("KeyFramed");
    std::string many;
    for (int k = 0; k < 130; ++k) {
        many += "(" + std::to_string(k) + ", " + std::to_string(k * 2) + "),";
    }
    // Of the 130 keys, timed 0 to 129, the first 128 are kept. The last of them has time 127,
    // which equals the range end, so reading there gives 127 * 2 = 254.
    Loaded tooMany("Float.KeyFramed", Track(many, "", 0, 127), "anims/many_keys.xml");
    ASSERT_TRUE(tooMany.ok);
    EXPECT_EQ(tooMany.Keys().count, 128);
    EXPECT_FLOAT_EQ(tooMany.At<float>(127), 254);

    // The times end up ascending, so times[1] is 1 although 2 was written second. Time 1.5 then
    // lies midway between the values 10 and 20.
    Loaded unordered("Float.KeyFramed", Track("(0,0),(2,20),(1,10),(3,30)", "", 0, 3), "anims/unordered.xml");
    ASSERT_TRUE(unordered.ok);
    EXPECT_FLOAT_EQ(unordered.Keys().times[1], 1);
    EXPECT_FLOAT_EQ(unordered.At<float>(1.5f), 15);

    // Pending messages have to be flushed before the log is read, or the searches below could miss
    // them.
    Debug::FlushLog();
    const std::string text = log.Content();
    EXPECT_NE(text.find("anims/many_keys.xml"), std::string::npos) << text;
    // Matched to the character, blanks included, so the logged wording is itself part of what is
    // tested.
    EXPECT_NE(text.find("N<( sizeof( aKeys ) / sizeof( aKeys[0] ) )"), std::string::npos) << text;
    EXPECT_NE(text.find("Key times out of order in anims/unordered.xml"), std::string::npos) << text;
}

TEST(AnimaKeyFramedTest, DegenerateTimesGiveFiniteValues)
{
    // A range of zero length leaves the segments no duration to divide by. The test asks for
    // finite results, not for particular values.
    Loaded flat("Float.KeyFramed", Track("(0,0),(1,10),(2,20)", "", 1, 1));
    ASSERT_TRUE(flat.ok);
    for (float t : { 0.0f, 1.0f, 2.0f }) {
        EXPECT_TRUE(std::isfinite(flat.At<float>(t))) << t;
    }
    // Here the written times coincide, so their span of 0 cannot be scaled onto the range 0 to 2.
    Loaded sameTime("Float.KeyFramed", Track("(1,0),(1,10),(1,20)", "", 0, 2));
    ASSERT_TRUE(sameTime.ok);
    for (float t : { 0.0f, 0.5f, 2.0f }) {
        EXPECT_TRUE(std::isfinite(sameTime.At<float>(t))) << t;
    }
}

TEST(CreateAnimaTest, NamesAnyCaseAndChainedFactories)
{
    EXPECT_TRUE(CreateAnima("vec3.KEYFRAMED")->IsValueType(typeid(Vector3)));
    EXPECT_TRUE(CreateAnima("IntIntFloat.KeyFramed")->IsValueType(typeid(FrameToFrame)));
    EXPECT_TRUE(CreateAnima("animaplayable.keyframed")->IsValueType(typeid(PlayableActionId)));
    EXPECT_EQ(CreateAnima("Float.Linear"), nullptr);
    EXPECT_EQ(CreateAnima(nullptr), nullptr);

    // The lambda captures nothing, so the variables it uses must be static. previous holds the
    // factory to which it passes the name on.
    static AnimaFactory previous = nullptr;
    static int asked = 0;
    previous = SetAnimaFactory([](const char* name) {
        ++asked;
        return previous(name);
    });
    EXPECT_NE(CreateAnima("RGBA.KeyFramed"), nullptr);
    EXPECT_EQ(asked, 1);
    // The installed factory outlives this test, so the former one is put back. Otherwise later
    // CreateAnima calls would still run through the lambda.
    SetAnimaFactory(previous);
}

} // namespace
