#include "game/FrontEnd/Profile.h"
#include "FrontEndWorld.h"
#include "game/InLevel/PSButtonWidget.h"
#include "game/Profile/ProfileServices.h"
#include "platform/fake/FakeMessageBox.h"
#include "support/FontFixtures.h"
#include "support/ScopedLog.h"
#include "velk/framework/font/ImageFont.h"
#include "velk/framework/widgets/EditWidget.h"
#include "velk/framework/widgets/ListWidget.h"
#include "velk/framework/widgets/Utf8Steps.h"

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace FrontEndTest;

struct DialogOwner : ProfileDialogOwner {
    void CloseProfileDialog() override
    {
        ++closed;
        if (dialog != nullptr && dialog->mParent != nullptr)
            dialog->mParent->RemoveChild(dialog);
    }
    Profile* dialog = nullptr;
    int closed = 0;
};

// A font whose 'z' has no width.
struct NoZFont : Fw::Font {
    Fw::FontPtr Duplicate() const override { return new NoZFont(*this); }
    int CharWidthAfter(int c, int) override { return c == 'z' ? 0 : 10; }
    int DrawString(Velk::RenderInterface&, const char*, int, int, int, int*) override { return 0; }
};

// Every attribute value and text below element.
void CollectValues(const TiXmlElement* element, std::vector<std::string>& out)
{
    for (; element != nullptr; element = element->NextSiblingElement()) {
        for (const TiXmlAttribute* a = element->FirstAttribute(); a != nullptr; a = a->Next())
            out.push_back(a->Value());
        if (element->GetText() != nullptr)
            out.push_back(element->GetText());
        CollectValues(element->FirstChildElement(), out);
    }
}

class ProfileTest : public ::testing::Test {
protected:
    explicit ProfileTest(bool withPlayer = true)
        : world(withPlayer)
    {
    }
    // The dialog on the screen, as the main menu opens it.
    Profile& Open()
    {
        dialog = std::make_unique<Profile>(owner);
        owner.dialog = dialog.get();
        screen.AddChild(dialog.get());
        return *dialog;
    }
    // Types text into the edit field as the keyboard does, one character at a time.
    static void Type(Profile& profile, const std::string& text)
    {
        for (int pos = 0; pos < int(text.size()); pos = Fw::Utf8Next(text, pos))
            profile.GetEdit()->ProcessKey(0, Fw::Utf8CodeAt(text, pos));
    }
    bool Enabled(int id) const { return dialog->GetButton(id)->IsEnabled(); }
    bool Shown(int id) const { return dialog->GetButton(id)->mParent == dialog.get(); }
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (int i = 0; i < dialog->GetList()->GetLineCount(); ++i)
            lines.push_back(dialog->GetList()->GetLine(i));
        return lines;
    }

    FrontEndWorld world;
    Screen screen;
    DialogOwner owner;
    std::unique_ptr<Profile> dialog;
};

class NoPlayerProfileTest : public ProfileTest {
protected:
    NoPlayerProfileTest()
        : ProfileTest(false)
    {
    }
};

// With nobody yet, the dialog opens for a new player without Cancel, and OK waits for a name that
// is not blank; the reserved stand-in name is never listed.
TEST_F(NoPlayerProfileTest, TheFirstPlayerMustBeNamed)
{
    Profile& profile = Open();
    EXPECT_TRUE(Lines().empty()) << "the stand-in player is not listed";
    profile.StartNewPlayer();
    EXPECT_EQ(profile.GetState(), Profile::NewPlayer);
    EXPECT_FALSE(Shown(Profile::kCancelNew));
    EXPECT_FALSE(Enabled(Profile::kCreate));
    Type(profile, "  ");
    EXPECT_FALSE(Enabled(Profile::kCreate));
    EXPECT_FALSE(profile.IsNameTaken()) << "a blank name is not shown as taken";
    Type(profile, "Mara ");
    EXPECT_TRUE(Enabled(Profile::kCreate));
    profile.TextEntered(Profile::kEdit, profile.GetEdit()->mText);
    EXPECT_EQ(GetCurrentProfileName(), "Mara") << "created without the blanks around it";
    EXPECT_EQ(owner.closed, 1);
}

// What a typed name may hold.
TEST_F(ProfileTest, NameEntryRules)
{
    Profile& profile = Open();
    profile.ButtonDepress(Profile::kNewPlayer);
    ASSERT_EQ(profile.GetState(), Profile::NewPlayer);
    EXPECT_TRUE(Shown(Profile::kCancelNew));
    struct Case {
        const char* typed;
        const char* kept;
    };
    for (const Case& c : { Case { "a  b", "a b" }, Case { " x", " x" }, Case { "ab\tc", "abc" },
             Case { "abcdefghijklmnopqrstu", "abcdefghijklmnopqr" },
             Case { "WWWWWWWWWWWWWWWWWW", nullptr } }) {
        profile.GetEdit()->SetText("", true);
        Type(profile, c.typed);
        const std::string kept = profile.GetEdit()->mText;
        if (c.kept != nullptr) {
            EXPECT_EQ(kept, c.kept) << c.typed;
        } else {
            Fw::Font* font = profile.GetEdit()->mFont.get();
            EXPECT_LT(font->StringWidth(kept.c_str(), int(kept.size()), 0), Profile::kMaxNameWidth);
            EXPECT_LT(kept.size(), std::string(c.typed).size()) << "a name 290 pixels wide is refused";
        }
    }
    // A space is refused next to another one at the caret, on either side.
    profile.GetEdit()->SetText("a b", false);
    profile.GetEdit()->mCaret = 1;
    EXPECT_FALSE(profile.AcceptChar(Profile::kEdit, ' '));
    profile.GetEdit()->mCaret = 2;
    EXPECT_FALSE(profile.AcceptChar(Profile::kEdit, ' '));
    profile.GetEdit()->SetFont(Fw::FontPtr(new NoZFont).get());
    profile.GetEdit()->SetText("", true);
    EXPECT_FALSE(profile.AcceptChar(Profile::kEdit, 'z')) << "a character the font draws without width";
    EXPECT_TRUE(profile.AcceptChar(Profile::kEdit, 'y'));
    EXPECT_FALSE(profile.AcceptText(Profile::kEdit, std::string(10000, 'x'))) << "a pasted flood is refused";
}

// A name equal to a player's after trimming and ignoring case is taken: OK stays disabled and the
// red text shows.
TEST_F(ProfileTest, TakenNames)
{
    Profile& profile = Open();
    profile.StartNewPlayer();
    // The reserved name of "no player yet" counts as taken too.
    for (const char* name : { "Anna", "  aNNa ", "ANNA", "\\QUORVIN", " \\quorvin" }) {
        profile.GetEdit()->SetText("", true);
        Type(profile, name);
        EXPECT_FALSE(Enabled(Profile::kCreate)) << name;
        EXPECT_TRUE(profile.IsNameTaken()) << name;
    }
    Type(profile, "belle");
    EXPECT_TRUE(Enabled(Profile::kCreate));
    EXPECT_FALSE(profile.IsNameTaken());
    profile.ButtonDepress(Profile::kCancelNew);
    EXPECT_EQ(profile.GetState(), Profile::PlayerList);
}

// Names typed into the demo's own name font: every letter of the Latin-1 Supplement and Latin
// Extended-A is taken, the name is created whole and compared without case; a letter the font lacks
// is refused with the red line, which goes once the name changes.
TEST_F(ProfileTest, TheDemoNameFontTakesEuropeanNames)
{
    TestSupport::TestImageFiles images;
    const std::string path = QUORVIN_BINARY_DIR "/data/demo-generated/fonts/name.txt";
    ASSERT_TRUE(std::filesystem::exists(path)) << "build the demo_fonts target first";
    const Fw::FontPtr font(new Fw::ImageFont(path, true));
    Profile& profile = Open();
    profile.StartNewPlayer();
    Fw::EditWidget& edit = *profile.GetEdit();
    edit.SetFont(font.get());
    for (int c = 0xC0; c <= 0x17F; ++c)
        EXPECT_TRUE(profile.AcceptChar(Profile::kEdit, c)) << "U+" << std::hex << c;

    for (const char* name : { "Łukasz", "Ćwikła", "Dvořák", "Ōsaka", "Zoë Ærø", "Şükrü Ğıyas", "Œdipe Ŀŀ" }) {
        edit.SetText("", true);
        Type(profile, name);
        EXPECT_EQ(edit.mText, name);
        EXPECT_FALSE(profile.IsLetterRefused()) << name;
    }
    edit.SetText("", true);
    Type(profile, "Łukasz");
    profile.ButtonDepress(Profile::kCreate);
    EXPECT_EQ(GetCurrentProfileName(), "Łukasz");

    Profile& again = Open();
    again.StartNewPlayer();
    again.GetEdit()->SetFont(font.get());
    struct Case {
        const char* typed;
        bool taken;
    };
    for (const Case& c : { Case { " łUKASZ ", true }, Case { "ŁUKASZ", true }, Case { "Lukasz", false },
             Case { "ANNA", true }, Case { "Ōsaka", false } }) {
        again.GetEdit()->SetText("", true);
        Type(again, c.typed);
        EXPECT_EQ(again.IsNameTaken(), c.taken) << c.typed;
    }

    // A Cyrillic letter and a CJK one, then a letter the font has.
    again.GetEdit()->SetText("", true);
    Type(again, "Ö");
    for (const char* missing : { "Ж", "山" }) {
        Type(again, missing);
        EXPECT_EQ(again.GetEdit()->mText, "Ö") << missing;
        EXPECT_TRUE(again.IsLetterRefused()) << missing;
    }
    again.GetEdit()->ProcessKey(Fw::EditWidget::KeyLeft, 0);
    EXPECT_TRUE(again.IsLetterRefused()) << "the line stays while the name stays";
    Type(again, "z");
    EXPECT_EQ(again.GetEdit()->mText, "zÖ");
    EXPECT_FALSE(again.IsLetterRefused()) << "the name changed";
    Type(again, "Ж");
    again.ButtonDepress(Profile::kCancelNew);
    again.StartNewPlayer();
    EXPECT_FALSE(again.IsLetterRefused()) << "a new entry starts without the line";
}

// More than eight players listed disable New player; the list is sorted and shows the current one.
TEST_F(ProfileTest, ManyPlayers)
{
    for (const char* name : { "Hal", "Gus", "Fay", "Eve", "Dan", "Cid", "Bea" })
        world.holder.Get().CreateProfile(name, false);
    Profile& profile = Open();
    EXPECT_EQ(Lines().size(), 8u);
    EXPECT_TRUE(Enabled(Profile::kNewPlayer));
    EXPECT_EQ(Lines().front(), "Anna");
    EXPECT_EQ(profile.GetSelectedName(), "Anna");
    world.holder.Get().CreateProfile("Ida", false);
    profile.ShowPlayerList();
    EXPECT_EQ(Lines().size(), 9u);
    EXPECT_FALSE(Enabled(Profile::kNewPlayer));
}

// Clicking another player and OK switches to it; clicking the current one switches nothing.
TEST_F(ProfileTest, ChoosingAPlayerTakesEffectOnClose)
{
    world.holder.Get().CreateProfile("Bob", false);
    Profile& profile = Open();
    const int applications = world.applications;
    profile.ListLineClicked(Profile::kList, 0, 1);
    profile.ButtonDepress(Profile::kOk);
    EXPECT_EQ(world.applications, applications) << "the current player again";
    Profile& again = Open();
    again.ListLineClicked(Profile::kList, 1, 1);
    EXPECT_EQ(GetCurrentProfileName(), "Anna") << "not before the dialog closes";
    again.ButtonDepress(Profile::kOk);
    EXPECT_EQ(GetCurrentProfileName(), "Bob");
    EXPECT_EQ(world.applied, "Bob");
}

// Deleting the current player: the next player takes its place with its own options, and closing
// the dialog switches to the player then selected.
TEST_F(ProfileTest, DeletingTheCurrentPlayer)
{
    for (const char* name : { "Bob", "Cid" }) {
        world.holder.Get().CreateProfile(name, true);
        world.holder.Get().SaveProfiles(true);
    }
    world.holder.Get().SwitchToProfile("Bob");
    Profile& profile = Open();
    EXPECT_EQ(profile.GetSelectedName(), "Bob");
    profile.ButtonDepress(Profile::kDelete);
    EXPECT_EQ(profile.GetState(), Profile::DeleteConfirmation);
    profile.ButtonDepress(Profile::kDeleteOk);
    EXPECT_EQ(Lines(), (std::vector<std::string> { "Anna", "Cid" }));
    EXPECT_EQ(world.applied, "Cid") << "the options of the player now at Bob's place";
    profile.ListLineClicked(Profile::kList, 0, 1);
    profile.ButtonDepress(Profile::kOk);
    EXPECT_EQ(GetCurrentProfileName(), "Anna");
    Plat::FakeMessageBox boxes;
    Open().ButtonDepress(99);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// Names typed with accents, Cyrillic and other scripts are kept byte for byte through a save and a
// fresh load, and the player files stay well-formed XML, all ASCII as they declare (a character
// outside it is a character reference, which an XML reader gives back as UTF-8).
TEST_F(ProfileTest, TypedNamesRoundTripByteForByte)
{
    const std::vector<std::string> names
        = { "Zo\xC3\xAB", "\xD0\x91\xD0\xBE\xD1\x80\xD0\xB8\xD1\x81", "Ma\xC3\xAFt\xC3\xA9 &<\"x\">" };
    for (const std::string& name : names) {
        Profile& profile = Open();
        profile.StartNewPlayer();
        Type(profile, name);
        ASSERT_EQ(profile.GetEdit()->mText, name);
        profile.ButtonDepress(Profile::kCreate);
        EXPECT_EQ(GetCurrentProfileName(), name);
    }
    world.holder.Get().SaveProfiles(true);
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(world.work.Folder())) {
        if (entry.path().extension() != ".xml" || entry.path().filename() == "m.xml")
            continue;
        const std::string text = TestSupport::ReadFile(entry.path().string());
        EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7F; })) << text;
        TiXmlDocument document(entry.path().string());
        EXPECT_TRUE(document.LoadFile(TIXML_ENCODING_UTF8)) << entry.path() << ": " << document.ErrorDesc();
        CollectValues(document.RootElement(), found);
    }
    for (const std::string& name : names)
        EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name;
}

} // namespace
