/*
 * Builds the menu's link widgets from the publisher's numbered XML files. LoadWebLinks resolves
 * each path and hands it to LoadWebLinkFile, which gathers the attributes in a WebsiteValues, then
 * turns them into a target, pictures, frame rectangles, a font and an anchor for one widget. The
 * shortcut is checked while loading, to decide whether the link gets a click function, and read
 * again by OpenWebLinkFile at the click. The opened and damaged results are kept apart from the
 * returned pointer, because a null link alone does not tell why there is none.
 */
#include "game/FrontEnd/WebLinkFile.h"

#include "game/App/GameErrors.h"
#include "game/FrontEnd/LocalizedFile.h"
#include "game/FrontEnd/WebLinkOpener.h"
#include "game/Misc/GameHelpers.h"
#include "game/Misc/NumberAttributes.h"
#include "game/Misc/XmlFileFault.h"
#include "velk/core/AppPaths.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/resources/XmlParser.h"

namespace {

// The initial values are what an absent attribute leaves in force. A text position of -1 makes the
// widget centre the text on the picture in that direction, so it is not a plain offset.
struct WebsiteValues {
    std::string fileUrl;
    std::string text;
    std::string font;
    int logoFrames = 1;
    std::string image;
    std::string overImage;
    int imagePos[2] = { -1, -1 };
    int textPos[2] = { -1, -1 };
    std::string anchor = "LT";
    int shadowDepth[2] = { 2, 2 };
    Tesk::Color textColor = Tesk::Color::White;
    Tesk::Color shadowColor = Tesk::Color::Black;
};

// The channels start from the current colour, so one that ParseIntList does not write keeps its
// value.
void ReadLinkColor(const std::string& text, Tesk::Color& color)
{
    int channels[4] = { color.r, color.g, color.b, color.a };
    ParseIntList(text, channels, 4);
    color = Tesk::Color(channels[0], channels[1], channels[2], channels[3]);
}

// The farthest a link's picture or text may lie from its anchor, across or down.
constexpr int kMaxLinkOffset = 2048;
constexpr NumberRange kLinkOffset { -kMaxLinkOffset, kMaxLinkOffset };

// A later "Website" element is read over the values of the earlier ones. Positions and the frame
// count that are not numbers in range are reported (at place) and keep their values.
void ReadWebsite(const Fw::XMLElement& element, const AttributePlace& place, WebsiteValues& values)
{
    // The pointer leads into the element's own attribute map, so it must be used before the parser
    // refills the element. Null means the attribute is absent and the earlier value stays.
    const auto attribute = [&](const char* name) -> const std::string* {
        const auto found = element.mAttributes.find(name);
        return found == element.mAttributes.end() ? nullptr : &found->second;
    };
    if (const std::string* v = attribute("FileURL"))
        values.fileUrl = *v;
    if (const std::string* v = attribute("Text"))
        values.text = *v;
    if (const std::string* v = attribute("Font"))
        values.font = *v;
    if (const std::string* v = attribute("LogoFramesCount"))
        ReadNumbers(place, "LogoFramesCount", *v, { { 1, 2 } }, &values.logoFrames);
    if (const std::string* v = attribute("Image"))
        values.image = *v;
    if (const std::string* v = attribute("OverImage"))
        values.overImage = *v;
    if (const std::string* v = attribute("ImagePos"))
        ReadNumbers(place, "ImagePos", *v, { kLinkOffset, kLinkOffset }, values.imagePos);
    if (const std::string* v = attribute("TextPos"))
        ReadNumbers(place, "TextPos", *v, { kLinkOffset, kLinkOffset }, values.textPos);
    if (const std::string* v = attribute("RelativeWinPos"))
        values.anchor = *v;
    if (const std::string* v = attribute("ShadowDepth"))
        ParseIntList(*v, values.shadowDepth, 2);
    if (const std::string* v = attribute("TextColor"))
        ReadLinkColor(*v, values.textColor);
    if (const std::string* v = attribute("ShadowColor"))
        ReadLinkColor(*v, values.shadowColor);
}

// The anchor of a two-letter code: L, C or R across, T, C or B down; the codes are compared
// exactly and anything else means "LT".
void LinkAnchor(const std::string& code, int& across, int& down)
{
    // The first letter is the horizontal part and the second the vertical. Both directions share
    // one set of codes, so top is AnchorLeft and bottom is AnchorRight: "RB" gives right and
    // right, "CT" centre and left, while "rb" matches nothing and keeps the top left corner.
    static const char* const kCodes[] = { "LT", "RT", "LB", "RB", "LC", "RC", "CT", "CB", "CC" };
    across = gui::WeblinkWidget::AnchorLeft;
    down = gui::WeblinkWidget::AnchorLeft;
    for (const char* known : kCodes) {
        if (code != known)
            continue;
        across = code[0] == 'R' ? gui::WeblinkWidget::AnchorRight
            : code[0] == 'C'    ? gui::WeblinkWidget::AnchorCentre
                                : gui::WeblinkWidget::AnchorLeft;
        down = code[1] == 'B' ? gui::WeblinkWidget::AnchorRight
            : code[1] == 'C'  ? gui::WeblinkWidget::AnchorCentre
                              : gui::WeblinkWidget::AnchorLeft;
    }
}

// The last two numbers are a width and a height, not a far corner. No picture gives a default
// rectangle.
Fw::TRect<int> WholeImage(const Fw::ImagePtr& image)
{
    return image ? Fw::TRect<int>(0, 0, image->GetWidth(), image->GetHeight()) : Fw::TRect<int>();
}

} // namespace

// When the file cannot be opened this returns before damaged is written, so the caller must give
// that flag a value beforehand.
std::shared_ptr<gui::WeblinkWidget> LoadWebLinkFile(const std::string& path, bool& opened, bool* damaged)
{
    // The file is read where it was found, beside the game: a path starting with "./" would be
    // read from the packs first.
    Fw::XMLParser parser;
    opened = parser.OpenFile(path.starts_with("./") ? path.substr(2) : path);
    if (!opened)
        return nullptr;
    WebsiteValues values;
    Fw::XMLElement element;
    bool sawElement = false;
    while (parser.NextElement(element)) {
        sawElement = sawElement || element.mType == Fw::XMLElement::TYPE_START;
        if ((element.mType == Fw::XMLElement::TYPE_START || element.mType == Fw::XMLElement::TYPE_TEXT)
            && element.mSection.GetPath() == "Publisher" && element.mValue == "Website")
            ReadWebsite(element, { path, parser.GetCurrentLineNum(), element.mValue }, values);
    }
    // The fault is judged after the loop, with the values read so far kept, so a damaged file can
    // still yield a link.
    const std::string fault = DescribeXmlFileFault(parser, sawElement);
    if (!fault.empty())
        GameErrors::ReportError("Web link: " + fault, false);
    // Set ahead of the null return below, since LoadWebLinks needs it to tell a damaged file from
    // one that gives no link.
    if (damaged != nullptr)
        *damaged = !fault.empty();

    // Stays empty when no file is named, it does not resolve or its shortcut is refused. A picture
    // or a text is then enough for a link, but one without a click function.
    std::string target;
    if (!values.fileUrl.empty()) {
        const std::string resolved = ResolveLocalizedFile(values.fileUrl);
        const AppPaths* paths = GetAppPaths();
        // Checked as the file names it: normalising would hide a ".." step.
        if (!resolved.empty() && !ReadWebLinkTarget(resolved).empty())
            target = VFS::Normalize(resolved, paths ? paths->resourceDir : "");
    }
    Fw::ImagePtr image = values.image.empty() ? nullptr : LoadLocalizedImage(values.image);
    Fw::ImagePtr overImage = values.overImage.empty() ? nullptr : LoadLocalizedImage(values.overImage);
    // A picture that did not load counts as missing here, and a hover picture alone does not make
    // a link.
    if (target.empty() && !image && values.text.empty())
        return nullptr;

    Fw::TRect<int> imageRect = WholeImage(image);
    Fw::TRect<int> overRect = overImage ? WholeImage(overImage) : imageRect;
    // Both frames come from the one picture, so the hover image shares its pointer. A 200 by 60
    // logo gives { 0, 0, 100, 60 } and { 100, 0, 100, 60 }; with an odd width of 201 both frames
    // are still 100 wide and the last column is unused. A separate hover picture takes precedence
    // over the split.
    if (values.logoFrames == 2 && image && !overImage) {
        imageRect = { 0, 0, image->GetWidth() / 2, image->GetHeight() };
        overRect = { image->GetWidth() / 2, 0, image->GetWidth() / 2, image->GetHeight() };
        overImage = image;
    }
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    // Without a font the widget gives the text no size and does not draw it.
    Fw::Font* font = resources != nullptr && !values.font.empty() ? resources->GetFont(values.font) : nullptr;
    int across = 0;
    int down = 0;
    LinkAnchor(values.anchor, across, down);
    auto link = std::make_shared<gui::WeblinkWidget>(Fw::TPoint<int>(values.imagePos[0], values.imagePos[1]),
        across, down, Fw::TPoint<int>(values.textPos[0], values.textPos[1]), image, imageRect, overImage,
        overRect, font, values.text, Fw::TPoint<int>(values.shadowDepth[0], values.shadowDepth[1]));
    link->SetColors(values.textColor, values.shadowColor);
    // The target is captured by value, because the widget keeps the function after this call has
    // returned.
    if (!target.empty())
        link->SetCallback([target] { OpenWebLinkFile(target); });
    return link;
}

std::vector<std::shared_ptr<gui::WeblinkWidget>> LoadWebLinks()
{
    std::vector<std::shared_ptr<gui::WeblinkWidget>> links;
    // The numbering must have no gaps: with files 0, 1 and 3, the missing 2 ends the loop and 3 is
    // not tried.
    for (int n = 0;; ++n) {
        const std::string path = ResolveLocalizedFile("publisher/WebLink" + std::to_string(n) + ".xml");
        if (path.empty())
            break;
        bool opened = false;
        bool damaged = false;
        std::shared_ptr<gui::WeblinkWidget> link = LoadWebLinkFile(path, opened, &damaged);
        // A damaged file (logged) is passed by: the links after it still count.
        if (!link && !damaged)
            break;
        if (link)
            links.push_back(std::move(link));
    }
    return links;
}
