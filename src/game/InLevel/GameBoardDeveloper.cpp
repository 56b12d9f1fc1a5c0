// The in-level screen's developer overlays: the list of the level's objects, the box describing
// the thing under the pointer, the sound statistics and the loaded music. Drawn only in developer
// mode, each switched by its developer command.
#include "game/App/GameApp.h"
#include "game/GAME/Level_Board.h"
#include "game/GAME/LocationBoard.h"
#include "game/GameObjects/GameObject.h"
#include "game/GameObjects/Selectable.h"
#include "game/InLevel/DeveloperDisplay.h"
#include "game/InLevel/GameBoardRules.h"
#include "game/InLevel/Game_Board.h"
#include "velk/core/DeveloperMode.h"
#include "velk/framework/font/ColorText.h"
#include "velk/framework/font/Font.h"
#include "velk/framework/render/Graphics.h"
#include "velk/framework/resources/ResourceManager.h"
#include "velk/framework/sound/AmbientSoundManager.h"
#include "velk/framework/sound/AmbientStats.h"
#include "velk/framework/sound/SoundManager.h"

#include <algorithm>
#include <cstdio>

namespace {

const Tesk::Color kBlack(0, 0, 0, 255);
const Tesk::Color kWhite(255, 255, 255, 255);

// Gives null when the application or its resource manager is not there; the callers then skip
// whatever needs the font.
Fw::Font* DeveloperFont(const char* id)
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    return resources != nullptr ? resources->GetFont(id) : nullptr;
}

int Width(Fw::Font& font, const std::string& text)
{
    return font.StringWidth(text.c_str(), static_cast<int>(text.size()), 0);
}

void Text(Graphics& g, const std::string& text, int x, int y)
{
    DrawString(g, text.c_str(), static_cast<int>(text.size()), static_cast<float>(x), static_cast<float>(y));
}

void Fill(Graphics& g, const Tesk::Color& colour, int x, int y, int w, int h)
{
    g.SetColor(colour);
    g.FillRect(x, y, w, h);
}

// The statistics text of a kind (1 ambient sounds, 2 sound channels, 3 loaded sounds).
std::string SoundReport(int kind)
{
    // With no application the text is empty, which the caller takes as no pages; kinds 1 to 3
    // otherwise have at least their heading, even when there is no sound manager to visit.
    GameApp* app = GameApp::Instance();
    if (app == nullptr)
        return {};
    switch (kind) {
    case 1: {
        Tesk::AmbientStatsVisitor visitor(1.0f, false);
        if (Tesk::AmbientSoundManager* ambient = app->GetAmbientSounds())
            ambient->AcceptAll(visitor);
        return "Ambient Sounds\n" + visitor.text;
    }
    case 2: {
        Tesk::ChannelsStatsVisitor visitor(false);
        if (Fw::SoundManager* sounds = app->GetSoundManager())
            sounds->ForEachActiveInstance(visitor);
        return "Sound Channels\n" + visitor.text;
    }
    case 3: {
        Tesk::SoundsStatsVisitor visitor(false);
        if (Fw::SoundManager* sounds = app->GetSoundManager())
            sounds->ForEachSource(visitor);
        return "Sounds Loaded\n" + visitor.text;
    }
    default:
        return {};
    }
}

} // namespace

// The hide-objects mode picks the overlay: 1 the hovered box, 2 the location hint's debug drawing,
// 3 the object list with the hovered box over it. The sound and music texts depend on their own
// switches and can appear in any mode.
void Game_Board::DrawDeveloperOverlays(Graphics& g)
{
    GameApp* app = GameApp::Instance();
    const int mode = app != nullptr ? app->GetHideObjectsMode() : 0;
    if (mode == 2 && mLocationBoard != nullptr && mLocationBoard->GetLocationHint() != nullptr)
        mLocationBoard->GetLocationHint()->DrawDebugInfo(g);
    if (mode == 3)
        DrawObjectList(g);
    // mSoundInfoKind outlives the press that set it, so it keeps the report on the screen; the two
    // counters let a new press through while no report is shown yet.
    if (mSoundInfoKind != 0 || DeveloperDisplay::gSoundInfoMode.load() > 0
        || DeveloperDisplay::gMusicInfoMode.load() > 0) {
        Fill(g, Tesk::Color(0, 0, 0, 150), 0, 0, mWidth, mHeight);
        DrawSoundInfo(g);
        DrawMusicInfo(g);
    }
    if (mode == 1 || mode == 3)
        DrawHoveredBox(g);
}

void Game_Board::DrawHoveredBox(Graphics& g)
{
    Selectable* hovered = GetHoveredSelectable();
    Fw::Font* font = DeveloperFont("FONT_DEVELOP_TEXT_16");
    if (hovered == nullptr || font == nullptr)
        return;
    std::string text;
    Tesk::Color colour(0, 0, 0, 170);
    // The text and both outlines use the colour as it stands after this call; (0, 0, 0, 170) is
    // what it starts from.
    hovered->GetDebugText(text, colour);
    const int w = Width(*font, text);
    const int s = font->mHeight + font->mLineSpacing;
    const GameBoardRules::Point at = GameBoardRules::PlaceHoveredBox(
        static_cast<int>(mMouseX), static_cast<int>(mMouseY), w, s, mWidth, mHeight);
    // The box leaves a margin around the text: a text 100 wide with line spacing 20 gets a 106 by
    // 25 background and outer outline, and an inner outline of 104 by 23, one pixel inside.
    Fill(g, Tesk::Color(0, 0, 0, 230), at.x - 1, at.y - 2, w + 6, s + 5);
    g.SetFont(font);
    g.SetColor(colour);
    Text(g, text, at.x, at.y);
    g.DrawRect(at.x - 1, at.y - 2, w + 6, s + 5);
    colour.a = std::max(0, colour.a - 30);
    g.SetColor(colour);
    g.DrawRect(at.x, at.y - 1, w + 4, s + 3);
}

void Game_Board::DrawObjectList(Graphics& g)
{
    Fill(g, Tesk::Color(0, 0, 0, 150), 0, 0, 1024, 1024);
    Fw::Font* font = DeveloperFont("FONT_DEVELOP_TEXT_12");
    Level_Board* level = mLocationBoard != nullptr ? mLocationBoard->GetActiveLevel() : nullptr;
    if (font == nullptr || level == nullptr)
        return;
    g.SetFont(font);
    g.SetColor(Tesk::Color(173, 255, 47, 255));
    const int top = 50;
    const int step = font->mAscent + font->mLineSpacing;
    int x = 10;
    int y = top;
    // Draws at the current position, then moves down. Past 768 the next column starts 341 pixels
    // to the right, about a third of the screen, and one line below the top, level with the first
    // entry rather than the heading: x runs 10, 351, 692.
    const auto line = [&](const std::string& text) {
        Text(g, text, x, y);
        y += step;
        if (y > 768) {
            x += 341;
            y = top + step;
        }
    };
    line("Game objects:");
    int number = 0;
    for (const GameObjectPtr& object : level->GetObjects()) {
        // Ten digits, the dot, the blank and the terminator take 13 characters, so the largest int
        // fits.
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%d. ", ++number);
        line(prefix + object->GetNameCopy());
    }
    line("");
    line("Deleted game objects:");
    number = 0;
    for (const GameObjectPtr& object : level->GetRemovedObjects()) {
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%d. ", ++number);
        line(prefix + object->GetNameCopy());
    }
}

// Draws the current page of the current report first and only then consumes a press, because the
// step to the next page needs the page count just measured. The new page shows on the following
// draw.
void Game_Board::DrawSoundInfo(Graphics& g)
{
    if (!Velk::gDeveloperMode.load())
        return;
    const std::string text = SoundReport(mSoundInfoKind);
    Fw::Font* font = DeveloperFont("FONT_TASK_LIST");
    int pageCount = 0;
    if (!text.empty() && font != nullptr) {
        const int spacing = font->mHeight + font->mLineSpacing;
        const std::vector<GameBoardRules::TextPage> pages
            = GameBoardRules::LayOutColumns(text, font->mAscent + font->mLineSpacing, spacing, 30,
                [&](const std::string& line) { return Width(*font, line); });
        pageCount = static_cast<int>(pages.size());
        // The statistics can change from draw to draw, so the kept page can lie past the end; page
        // 4 of 2 shows index 1. The layout returns at least one page, which std::clamp needs, as
        // its upper bound must not be below 1.
        const int shown = std::clamp(mSoundInfoPage, 1, pageCount) - 1;
        g.SetFont(font);
        for (const GameBoardRules::TextColumn& column : pages[static_cast<std::size_t>(shown)]) {
            g.SetColor(kBlack);
            DrawStringAligned(g, { column.x + 1, 1, column.width, 768 }, column.text.c_str(), spacing, -1);
            g.SetColor(kWhite);
            DrawStringAligned(g, { column.x, 0, column.width, 768 }, column.text.c_str(), spacing, -1);
        }
    }
    if (DeveloperDisplay::gSoundInfoMode.load() > 0) {
        // One press is taken off per draw, so quick presses are counted and worked off one after
        // another.
        --DeveloperDisplay::gSoundInfoMode;
        GameBoardRules::NextSoundInfoPage(mSoundInfoKind, mSoundInfoPage, pageCount);
    }
    Level_Board* level = mLocationBoard != nullptr ? mLocationBoard->GetActiveLevel() : nullptr;
    if (mSoundInfoKind != 1 || level == nullptr || font == nullptr)
        return;
    char pan[32];
    const float levelX = mMouseX - static_cast<float>(level->mX);
    // Maps the pointer's place in the level to a pan from -1 to 1: level x 511 gives 512 * 2 /
    // 1024 - 1 = 0, and x 1023 gives 1.
    std::snprintf(pan, sizeof pan, "%5.2f", (levelX + 1.0f) * 2.0f / 1024.0f - 1.0f);
    const int spacing = font->mHeight + font->mLineSpacing;
    const int x = std::max(10, std::min(static_cast<int>(mMouseX) - 15, 1014 - Width(*font, pan)));
    int y = static_cast<int>(mMouseY) + 50;
    // The text goes below the pointer unless that passes 758: with spacing 20 and the pointer at
    // 700, 750 + 20 is too low and the text moves up to 680.
    if (y + spacing > 758)
        y = static_cast<int>(mMouseY) - spacing;
    g.SetFont(font);
    g.SetColor(kBlack);
    Text(g, pan, x + 1, y + 1);
    g.SetColor(kWhite);
    Text(g, pan, x, y);
}

void Game_Board::DrawMusicInfo(Graphics& g)
{
    if (!Velk::gDeveloperMode.load())
        return;
    // The remainder turns the counter into 0 off, 1 paths, 2 paths with ids, and 3 comes back to
    // 0. Storing it keeps the counter small.
    const int level = DeveloperDisplay::gMusicInfoMode.load() % 3;
    DeveloperDisplay::gMusicInfoMode = level;
    GameApp* app = GameApp::Instance();
    Fw::Font* font = DeveloperFont("FONT_TASK_LIST");
    if (level == 0 || app == nullptr || app->GetMusicManager() == nullptr || font == nullptr)
        return;
    const int spacing = font->mHeight + font->mLineSpacing;
    int y = 20 + spacing;
    g.SetFont(font);
    g.SetColor(kWhite);
    for (const MusicTrackPtr& track : app->GetMusicManager()->GetTracks()) {
        std::string line = track->GetPath();
        if (level == 2)
            line += "   Id = " + std::to_string(track->GetId());
        Text(g, line, mWidth - 20 - Width(*font, line), y);
        y += spacing;
    }
}
