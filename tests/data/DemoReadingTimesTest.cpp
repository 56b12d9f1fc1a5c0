// Every line the demo shows a player to read stays long enough to be read: about fifteen characters
// a second and a second more. Spoken lines (the Text elements of every dialog file) show for their
// time; a cut-scene caption shows for its hold (the board's seconds per byte times its length) and
// its fades in and out (255 alpha steps at 200 a second each).

#include <tinyxml.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

const std::string kDemoSources = QUORVIN_SOURCE_DIR "/data/demo/";
constexpr double kCaptionFades = 2 * 255.0 / 200.0;

double NeededSeconds(const std::string& text)
{
    return double(text.size()) / 15.0 + 1.0;
}

// Every string of the English tables, by key.
std::map<std::string, std::string> Strings()
{
    std::map<std::string, std::string> strings;
    for (const auto& entry : fs::directory_iterator(kDemoSources + "localized/en/strings")) {
        TiXmlDocument table;
        if (!table.LoadFile(entry.path().c_str()))
            continue;
        for (const TiXmlElement* s = table.RootElement()->FirstChildElement("String"); s != nullptr;
             s = s->NextSiblingElement("String"))
            strings[s->Attribute("id")] = s->Attribute("text") != nullptr ? s->Attribute("text") : "";
    }
    return strings;
}

// Calls visit for every element named name anywhere below element.
template <typename Visit> void EachElement(const TiXmlElement* element, const std::string& name, Visit visit)
{
    for (const TiXmlElement* child = element->FirstChildElement(); child != nullptr;
         child = child->NextSiblingElement()) {
        if (child->Value() == name)
            visit(child);
        EachElement(child, name, visit);
    }
}

TEST(DemoReadingTimesTest, SpokenLinesAndCaptionsStayLongEnoughToBeRead)
{
    const std::map<std::string, std::string> strings = Strings();
    int lines = 0;
    int captions = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kDemoSources)) {
        if (entry.path().extension() != ".xml")
            continue;
        TiXmlDocument doc;
        if (!doc.LoadFile(entry.path().c_str()) || doc.RootElement() == nullptr)
            continue;
        const std::string file = entry.path().string().substr(kDemoSources.size());
        if (std::string(doc.RootElement()->Value()) == "Dialog") {
            EachElement(doc.RootElement(), "Text", [&](const TiXmlElement* text) {
                const auto found = strings.find(text->Attribute("text"));
                ASSERT_NE(found, strings.end()) << file << ": " << text->Attribute("text");
                double seconds = 0;
                text->QueryDoubleAttribute("time", &seconds);
                EXPECT_GE(seconds, NeededSeconds(found->second)) << file << ": " << found->second;
                ++lines;
            });
        }
        if (std::string(doc.RootElement()->Value()) == "Board") {
            EachElement(doc.RootElement(), "Texts", [&](const TiXmlElement* texts) {
                double perByte = 0;
                texts->QueryDoubleAttribute("letter_coeff", &perByte);
                EachElement(texts, "String", [&](const TiXmlElement* caption) {
                    const auto found = strings.find(caption->Attribute("value"));
                    ASSERT_NE(found, strings.end()) << file << ": " << caption->Attribute("value");
                    const double shown = perByte * double(found->second.size()) + kCaptionFades;
                    EXPECT_GE(shown, NeededSeconds(found->second)) << file << ": " << found->second;
                    ++captions;
                });
            });
        }
    }
    EXPECT_GT(lines, 10) << "the dialog files were not found";
    EXPECT_GT(captions, 3) << "the cut-scene captions were not found";
}

} // namespace
