#include "DialogSteps.h"

#include "DialogClickAnswer.h"
#include "PlaySupport.h"

#include "support/ScopedLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace PlayTest {

namespace {

// Where the speakers stand and their boxes lie, as the yard's dialog_begin.xml places them: both
// above the HUD's panels, the ferryman's box high on the left, the player's lower on the right.
constexpr Point kFerryman { 170, 470 };
constexpr Point kPlayer { 854, 470 };
constexpr Point kFerrymanBox { 480, 330 };
constexpr Point kPlayerBox { 650, 520 };
// The player's words are anchored by their box's right edge.
constexpr int kPlayerBoxRight = 734;
// Where the pointer rests once the exchange is over: the sky, where nothing of the yard lies.
constexpr Point kSky { 512, 150 };
// The dialog as the game names it in its log.
const std::string kDialog = "yard/Dialogs/dialog_begin.xml\"";
// A speech's clock runs at one and a half times the game's pace, the pace its times are written
// for.
constexpr double kSpeechPace = 1.5;
// A player whose click on a text did nothing moves the pointer a little and clicks again after a short
// pause, a few times at most.
constexpr int kPauseBeforeClickingAgainMs = 300;
constexpr int kClicksAgain = 5;

// The ferryman stands where he talks: the crown of his yellow sou'wester shows above his head.
bool FerrymanShown(const ScreenPicture& screen)
{
    if (screen.pixels.empty())
        return false;
    const std::uint32_t hat = screen.At(kFerryman.x, kFerryman.y - 90);
    return int(hat >> 16 & 0xff) > 200 && int(hat >> 8 & 0xff) > 160 && int(hat & 0xff) < 120;
}

// The player's words show: the right edge of their box stands where the words are anchored, a light
// frame line between the box's dark inside and a dark outer line, along most of its height. Neither
// the darkened yard nor the lit sand nor a black screen has such an edge there.
bool PlayerBoxShown(const ScreenPicture& screen)
{
    if (screen.pixels.empty())
        return false;
    const auto light = [&screen](int x, int y) { return Brightness(screen, x, y, 1, 1); };
    int framed = 0;
    for (int y = kPlayerBox.y - 20; y <= kPlayerBox.y + 20; y += 4)
        for (int x = kPlayerBoxRight - 8; x <= kPlayerBoxRight + 8; ++x)
            if (light(x - 6, y) < 70 && light(x, y) > light(x - 6, y) + 40
                && light(x + 2, y) < light(x, y) - 40) {
                ++framed;
                break;
            }
    return framed >= 8;
}

// A speech of the exchange as its file gives it: who speaks, the seconds it takes to come up (and
// as many to leave) and the seconds each of its texts shows, on the speech's own clock.
struct Speech {
    std::string speaker;
    double appear = 0;
    std::vector<double> texts;
};

std::vector<Speech> Speeches()
{
    const std::string text = TestSupport::ReadFile(kStaged + "yard/Dialogs/dialog_begin.xml");
    const std::regex speaker(R"re(<Speaker id="([^"]+)"[\s\S]*?</Speaker>)re");
    const std::regex time(R"re(<Text [^>]*time="([0-9.]+)")re");
    const std::regex transition(R"re(<Speaker [^>]*time_transition="([0-9.]+)")re");
    std::vector<Speech> speeches;
    for (std::sregex_iterator it(text.begin(), text.end(), speaker), end; it != end; ++it) {
        Speech speech { (*it)[1], 0, {} };
        const std::string body = (*it)[0];
        std::smatch sliding;
        if (std::regex_search(body, sliding, transition))
            speech.appear = std::stod(sliding[1]);
        for (std::sregex_iterator t(body.begin(), body.end(), time); t != end; ++t)
            speech.texts.push_back(std::stod((*t)[1]));
        speeches.push_back(speech);
    }
    return speeches;
}

// The moments of a speech a player may click in, as the log tells them.
enum class Moment { ComingUp, Shown, Leaving, After };

const char* MomentWords(Moment moment)
{
    switch (moment) {
    case Moment::ComingUp:
        return "while it came up";
    case Moment::Shown:
        return "while it showed";
    case Moment::Leaving:
        return "as it left";
    default:
        return "after it had gone";
    }
}

// A speech as the player met it: whether the log said it showed in full, the screen kept of it
// then, and whether the log said it left.
struct SeenSpeech {
    bool inFull = false;
    bool looked = false;
    ScreenPicture screen;
    bool left = false;
};

// A click of the player's during the exchange: the speech that was up (the last that had come up,
// numbered from 1), its moment and the text it showed (from 1) as the log said them right before
// the click, where it was given, and the log's end before it: what the log says after that mark
// answers the click.
struct GivenClick {
    std::size_t speech = 0;
    Moment moment = Moment::ComingUp;
    std::size_t text = 1;
    std::string place;
    LogMark mark;
};

// The seed of the moments: QUORVIN_PLAY_SEED when it is set (to play a run again), else a new one.
unsigned PlaySeed()
{
    const char* given = std::getenv("QUORVIN_PLAY_SEED");
    return given != nullptr && *given != '\0' ? unsigned(std::strtoul(given, nullptr, 10))
                                              : unsigned(std::random_device {}());
}

} // namespace

void WatchTheFerrymansExchange(PlayRecord& play, const GameOnDesktop& game)
{
    const std::vector<Speech> speeches = Speeches();
    ASSERT_FALSE(speeches.empty()) << "the yard's opening dialog has no speech";
    const std::size_t count = speeches.size();
    // The yard's listed finds, which a click that reached the yard would take.
    const std::vector<std::string> waiting = WaitingFinds("yard");
    std::vector<std::string> finds;
    for (const std::string& find : SpyObjects("yard"))
        if (std::find(waiting.begin(), waiting.end(), find) == waiting.end())
            finds.push_back(find);
    ASSERT_FALSE(finds.empty()) << "the yard lists no find";

    const unsigned seed = PlaySeed();
    play.Note("WatchTheFerrymansExchange: the moments of its clicks come from seed " + std::to_string(seed)
        + " (QUORVIN_PLAY_SEED)");
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    const LogMark begun = game.Followed();
    LoggedDialog exchange { kDialog, {} };
    for (const Speech& speech : speeches)
        exchange.speeches.push_back({ speech.speaker, speech.texts.size() });
    const auto line
        = [&exchange](std::size_t n, const std::string& state) { return exchange.Line(n, state); };
    // The log's line on text t of speech n going on from the one before.
    const auto textLine = [&](std::size_t n, std::size_t t) {
        return line(n,
            "goes on to text " + std::to_string(t) + " of " + std::to_string(speeches[n - 1].texts.size()));
    };
    const std::string last = line(count, "has gone");
    std::vector<SeenSpeech> seen(count);
    std::vector<GivenClick> clicks;
    // A click at `at` meant for speech `meant`, given only while the log says that speech is up
    // (as it leaves, the next one comes up: a click then is meant for both), with the speech that
    // was up, its moment and its text as the log said them right before it. Never on the yard
    // after the exchange, nor on a later speech. Whether it was given.
    const auto click = [&](Point at, const std::string& place, std::size_t meant, bool asItLeaves) -> bool {
        // What the log said up to the mark, read once: what it says after the mark answers the click.
        const LogMark mark = game.Mark();
        const std::string said = game.LogAfter(begun).substr(0, mark.at - begun.at);
        const auto saidLine
            = [&said](const std::string& text) { return said.find(text) != std::string::npos; };
        std::size_t shown = count;
        while (shown >= 1 && !saidLine(line(shown, "comes up")))
            --shown;
        if (saidLine(last) || saidLine(line(meant, "has gone")) || shown > meant + (asItLeaves ? 1 : 0)
            || shown == 0)
            return false;
        GivenClick given { shown, Moment::ComingUp, 1, place, mark };
        for (const auto& [state, moment] :
            { std::pair { "leaves", Moment::Leaving }, { "shows in full", Moment::Shown } })
            if (given.moment == Moment::ComingUp && saidLine(line(shown, state)))
                given.moment = moment;
        while (given.text < speeches[shown - 1].texts.size() && saidLine(textLine(shown, given.text + 1)))
            ++given.text;
        game.Click(at, 0);
        clicks.push_back(given);
        return true;
    };
    // Whether the log says that the last click, given on a text of speech n shown in full, acted on
    // nothing (it came too soon after the text showed in full, or before the dialog could be seen);
    // once the log has said what became of the text or of the click.
    const auto actedOnNothing = [&](std::size_t n) {
        const GivenClick& given = clicks.back();
        LogMark told = given.mark;
        game.AwaitFirstOf(told,
            { line(n, "goes on to text"), line(n, "leaves"), line(n, "has gone"), kClickActsOnNothing,
                kClickThatActedOnNothing[0], kClickThatActedOnNothing[1] },
            2 * kPatienceMs);
        return AnswerToClick(game.LogAfter(given.mark), exchange, given.speech, given.text)
            == ClickAnswer::ActedOnNothing;
    };
    // The player follows each speech by the log: it comes up, shows its texts in full one after
    // another, and leaves.
    for (std::size_t n = 1; n <= count; ++n) {
        const Speech& speech = speeches[n - 1];
        const std::size_t texts = speech.texts.size();
        SeenSpeech& met = seen[n - 1];
        LogMark up = begun;
        ASSERT_TRUE(game.AwaitLog(up, line(n, "comes up"), 2 * kPatienceMs))
            << "speech " << n << " of the exchange (the " << speech.speaker << "'s) did not come up";
        // A speech sent off as it came up may have gone within one frame, its leaving unseen.
        const auto awaitLeaving = [&] {
            LogMark leaving = up;
            met.left = met.left
                || game.AwaitFirstOf(leaving, { line(n, "leaves"), line(n, "has gone") }, 2 * kPatienceMs)
                    >= 0;
            return met.left;
        };
        // The moment and the place of the player's click on this speech: on its words, or on a
        // find of the yard under the darkened scene, which no click may reach. While the speech
        // shows, the player clicks on each of its texts from one drawn from the seed on: each
        // click moves it on by one text.
        Moment moment = Moment(std::uniform_int_distribution<int>(0, 2)(random));
        const double when = share(random);
        const std::string find
            = finds[std::uniform_int_distribution<std::size_t>(0, finds.size() - 1)(random)];
        const bool onAFind = share(random) < 0.5;
        const std::size_t firstClicked = std::uniform_int_distribution<std::size_t>(1, texts)(random);
        const Point at = onAFind           ? PicturePos("yard", find)
            : speech.speaker == "ferryman" ? kFerrymanBox
                                           : kPlayerBox;
        const std::string place = onAFind ? "on the " + find : "on its words";
        const double appearMs = speech.appear / kSpeechPace * 1000;
        if (moment == Moment::ComingUp) {
            Rest(int(when * appearMs));
            // A player who comes late to a speech that already shows looks at it first.
            if (game.LoggedAnyOf(up, { line(n, "shows in full"), line(n, "leaves"), line(n, "has gone") }))
                moment = Moment::Shown;
            else
                click(at, place, n, false);
        }
        // The speech in full: looked at while the log says it shows, before it leaves.
        LogMark full = up;
        const int first = game.AwaitFirstOf(
            full, { line(n, "shows in full"), line(n, "leaves"), line(n, "has gone") }, 2 * kPatienceMs);
        met.inFull = first == 0;
        EXPECT_TRUE(met.inFull) << "speech " << n << " of the exchange (the " << speech.speaker
                                << "'s) was not shown in full: it left as it came up (the clicks are in the "
                                   "test's notes)";
        if (met.inFull) {
            const Shows speaker = speech.speaker == "ferryman" ? Shows(FerrymanShown) : Shows(PlayerBoxShown);
            met.screen = game.ScreenWhileUp(full, { line(n, "leaves"), line(n, "has gone") }, speaker);
            met.looked
                = play.KeepShortLived(met.screen, speaker, speech.speaker + "-speaks-" + std::to_string(n),
                    "WatchTheFerrymansExchange: speech " + std::to_string(n)
                        + " had left before a look showed the " + speech.speaker + "'s words");
        }
        if (moment == Moment::Shown) {
            for (std::size_t t = firstClicked; t <= texts; ++t) {
                LogMark shows = up;
                if (game.AwaitFirstOf(shows,
                        { t == 1 ? line(n, "shows in full") : textLine(n, t), line(n, "leaves"),
                            line(n, "has gone") },
                        2 * kPatienceMs)
                    != 0)
                    break;
                Rest(int(when * speech.texts[t - 1] / kSpeechPace * 1000 * 0.8));
                // A click that came too soon after the text showed in full, or before the dialog
                // could be seen, acts on nothing, and the log says so: the player, who saw nothing
                // happen, clicks again.
                bool tookNothing = click(at, place, n, false) && actedOnNothing(n);
                for (int again = 0; tookNothing && again < kClicksAgain; ++again) {
                    Rest(kPauseBeforeClickingAgainMs);
                    game.MoveAsideFrom(at);
                    tookNothing = click(at, place, n, false) && actedOnNothing(n);
                }
                EXPECT_FALSE(tookNothing) << "text " << t << " of speech " << n << " took none of "
                                          << kClicksAgain + 1 << " clicks " << place;
            }
        } else if (moment == Moment::Leaving && awaitLeaving()) {
            Rest(int(when * appearMs));
            click(at, place, n, true);
        }
        EXPECT_TRUE(awaitLeaving()) << "speech " << n << " of the exchange (the " << speech.speaker
                                    << "'s) stayed";
    }
    ASSERT_TRUE(game.Await(last, 2 * kPatienceMs)) << "the exchange did not end";
    const Measure edge = BrightnessOf(0, 100, 120, 120);
    const ScreenPicture& ferryman = seen.front().screen;
    // The screen follows the log a few frames behind: the yard is looked at once neither speaker
    // shows any more and it is brighter than during every speech looked at.
    double darkened = 0;
    for (const SeenSpeech& speech : seen)
        if (speech.looked)
            darkened = std::max(darkened, edge(speech.screen));
    const ScreenPicture after = play.Keep(game.ScreenWhen([&](const ScreenPicture& screen) {
        return !FerrymanShown(screen) && !PlayerBoxShown(screen) && edge(screen) > darkened + 5;
    }),
        "exchange-over");
    game.Move(kSky);

    std::ostringstream given;
    for (const GivenClick& c : clicks)
        given << "a click " << c.place << " " << MomentWords(c.moment) << " (speech " << c.speech << ", text "
              << c.text << "); ";
    for (std::size_t n = 1; n <= count; ++n)
        given << "speech " << n << (seen[n - 1].inFull ? " shown in full; " : " not shown in full; ");
    play.Note("WatchTheFerrymansExchange: " + given.str());

    // Every speech showed in full, in the dialog's order, each of its texts in turn; no click
    // reached the yard.
    const std::string log = game.LogAfter(begun);
    std::size_t previous = 0;
    for (std::size_t n = 1; n <= count; ++n) {
        const std::size_t shown = log.find(line(n, "shows in full"));
        if (shown == std::string::npos)
            continue;
        EXPECT_GE(shown, previous) << "speech " << n << " showed before the one before it";
        previous = shown;
        std::size_t text = shown;
        for (std::size_t t = 2; t <= speeches[n - 1].texts.size(); ++t) {
            const std::size_t next = log.find(textLine(n, t));
            EXPECT_TRUE(next != std::string::npos && next > text)
                << "text " << t << " of speech " << n << " did not show after the one before it:\n"
                << log;
            text = next == std::string::npos ? text : next;
        }
        EXPECT_EQ(Count(log, line(n, "goes on to text")), int(speeches[n - 1].texts.size()) - 1)
            << "speech " << n << " went on from one text to another more than once:\n"
            << log;
    }
    const std::size_t taken = log.find("Find \"");
    EXPECT_EQ(taken, std::string::npos) << "a click during the exchange reached the yard: "
                                        << log.substr(taken == std::string::npos ? 0 : taken, 40) << "\n"
                                        << given.str();

    // A click on a text shown in full moved its speech on by one text, as the log's next line on the
    // speech says, or acted on nothing, as the log says of a click that came too soon. Should that
    // text have run its time before the game took the click, the click is taken by what came next,
    // as a later line of the speech, or of the next one, says. Only a click on the last speech's
    // last text may then find nothing left to take it.
    for (const GivenClick& c : clicks) {
        if (c.moment != Moment::Shown)
            continue;
        const std::string after = log.substr(c.mark.at - begun.at);
        const ClickAnswer answer = AnswerToClick(after, exchange, c.speech, c.text);
        const std::string what = "the click " + c.place + " on text " + std::to_string(c.text) + " of speech "
            + std::to_string(c.speech) + " (the " + speeches[c.speech - 1].speaker + "'s) "
            + AnswerWords(answer);
        if (answer == ClickAnswer::TakenByNothing)
            ADD_FAILURE() << what << "; the log after it:\n" << after << "\n" << given.str();
        else if (answer != ClickAnswer::MovedItOn)
            play.Note("WatchTheFerrymansExchange: " + what);
    }

    // The first speech's screen: the ferryman and his box, and the yard darkened around them.
    if (seen.front().looked) {
        EXPECT_GT(ChangeAround(ferryman, kFerrymanBox, 160, 60)(after), 0.3) << "no text box was shown";
        EXPECT_GT(ChangeAround(ferryman, kFerryman, 100, 160)(after), 0.3) << "no ferryman was shown";
        EXPECT_GT(edge(after), edge(ferryman) + 5) << "the yard was not darkened";
    }
    // The player came on the right with his box lower down.
    for (std::size_t n = 1; n <= count; ++n) {
        if (speeches[n - 1].speaker != "player" || !seen[n - 1].looked || !seen.front().looked)
            continue;
        EXPECT_GT(ChangeAround(ferryman, kPlayer, 100, 160)(seen[n - 1].screen), 0.3)
            << "the player did not come";
        EXPECT_GT(ChangeAround(seen[n - 1].screen, kPlayerBox, 160, 60)(after), 0.3)
            << "the player's box did not show";
    }
}

} // namespace PlayTest
