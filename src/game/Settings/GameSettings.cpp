/*
 * Reads game settings from the "Settings" element of a data file, logs them, and keeps one shared
 * record behind a mutex. Load fills only the record it is called on; that record reaches callers
 * of Current once it is passed to SetCurrent. Each attribute is parsed and checked before its
 * field is written, so a rejected value is reported, its field stays, and the remaining attributes
 * are still read.
 */
#include "game/Settings/GameSettings.h"

#include "game/Misc/DataFileReader.h"
#include "game/Misc/GameHelpers.h"
#include "velk/core/Debug.h"
#include "velk/core/TextUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <mutex>
#include <string_view>

namespace {

// Held only while gSettings is copied in or out; parsing and logging work on the caller's own
// record without it.
std::mutex gSettingsMutex;
GameSettings gSettings; // constant-initialised: the defaults hold before `main` runs

// What a number list's item holds at its start, after blanks and a '+': a number of type T, no
// number at all, or a number beyond T's range. What follows the number is ignored, as the list
// parses (ParseIntList, ParseFloatList) ignore it.
enum class ItemCheck { Number, NoNumber, OutOfRange };

// Tells a missing number from one that is too large, so the report can name the problem. For int,
// " +12abc" is Number, "abc" is NoNumber and "99999999999" is OutOfRange.
template <class T> ItemCheck CheckItem(std::string_view item)
{
    std::size_t at = item.find_first_not_of(" \t\n\v\f\r");
    if (at == std::string_view::npos)
        return ItemCheck::NoNumber;
    // from_chars skips no blanks and takes no '+', so both are stepped over by hand. A lone "+"
    // leaves an empty range, which comes out as NoNumber.
    if (item[at] == '+')
        ++at;
    T value {};
    std::from_chars_result result;
    if constexpr (std::is_integral_v<T>)
        result = std::from_chars(item.data() + at, item.data() + item.size(), value, 10);
    else
        result = std::from_chars(item.data() + at, item.data() + item.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return ItemCheck::OutOfRange;
    // Only the error code is looked at, not where parsing ended; that is how trailing text passes.
    return result.ec == std::errc() ? ItemCheck::Number : ItemCheck::NoNumber;
}

// The first count comma-separated items of text, checked: an empty text when all hold numbers,
// else what is wrong with the first that does not.
template <class T> std::string CheckItems(std::string_view text, int count)
{
    // With "10,x,5" and count 3, item 1 passes, start moves to 3, and "x" gives "item 2 is not a
    // number". A count of 0 checks nothing and reports no problem.
    std::size_t start = 0;
    for (int i = 0; i < count; ++i) {
        const std::size_t comma = text.find(',', start);
        const std::string_view item = text.substr(start, comma == text.npos ? text.npos : comma - start);
        switch (CheckItem<T>(item)) {
        case ItemCheck::NoNumber:
            return "item " + std::to_string(i + 1) + " is not a number";
        case ItemCheck::OutOfRange:
            return "item " + std::to_string(i + 1) + " is out of range";
        case ItemCheck::Number:
            break;
        }
        // Without this stop, npos + 1 would wrap to 0 and the first item would be checked again.
        if (comma == text.npos)
            break;
        start = comma + 1;
    }
    return {};
}

// Reads the attributes of one "Settings" element into a record, reporting through the file.
class SettingsElement {
public:
    SettingsElement(const DataFileReader& file, const Fw::XMLElement& element)
        : mFile(file)
        , mElement(element)
    {
    }

    // A single number, parsed strictly (no exponent). nonNegative: a time, never below 0.
    void Float(const char* name, float& field, bool nonNegative) const
    {
        const std::string& text = mElement.GetAttribute(name);
        if (text.empty())
            return;
        float value = 0;
        if (!TryStringToFloat(text, value)) {
            Reject(name, text, "is not a decimal number");
        } else if (!std::isfinite(value) || (nonNegative && value < 0)) {
            Reject(name, text, "is out of range");
        } else {
            field = value;
        }
    }

    // One time per difficulty, comma-separated: item i goes to difficulty i, further items are
    // ignored, a missing item leaves its difficulty's value.
    void Times(const char* name, GameSettings::PerDifficulty& field) const
    {
        const std::string& text = mElement.GetAttribute(name);
        if (text.empty())
            return;
        // Parsed into a local array so that one bad item rejects the whole list: with "30,-5" the
        // 30 is not stored either.
        GameSettings::PerDifficulty values {};
        const int count = ParseFloatList(text, values.data(), kDifficultyCount);
        if (const std::string problem = CheckItems<float>(text, count); !problem.empty())
            return Reject(name, text, problem);
        // from_chars accepts "inf" and "nan" as numbers, so CheckItems lets them through and they
        // have to be caught here.
        const auto bad = [](float v) { return !std::isfinite(v) || v < 0; };
        if (std::any_of(values.begin(), values.begin() + count, bad))
            return Reject(name, text, "holds a time out of range");
        std::copy(values.begin(), values.begin() + count, field.begin());
    }

    // Red, green, blue, alpha, comma-separated, each 0..255; channels not given are 0. An empty
    // or absent attribute keeps the colour, unless absentIsClear: then it is 0, 0, 0, 0.
    void Colour(const char* name, Tesk::Color& field, bool absentIsClear = false) const
    {
        const std::string& text = mElement.GetAttribute(name);
        if (text.empty()) {
            if (absentIsClear)
                field = Tesk::Color(0, 0, 0, 0);
            return;
        }
        // The zeros serve as the missing channels, and they also let the range check below run
        // over all four whatever the count.
        int channels[4] = {};
        const int count = ParseIntList(text, channels, 4);
        if (const std::string problem = CheckItems<int>(text, count); !problem.empty())
            return Reject(name, text, problem);
        if (std::any_of(std::begin(channels), std::end(channels), [](int c) { return c < 0 || c > 255; }))
            return Reject(name, text, "holds a channel outside 0..255");
        // Unlike a rejected value, a short list is reported and still used: "255,128" becomes 255,
        // 128, 0, 0, so its alpha is 0 too.
        if (count < 4)
            mFile.Report(mElement,
                std::string(name) + " \"" + text
                    + "\" gives fewer than four channels: the missing ones are 0");
        field = Tesk::Color(channels[0], channels[1], channels[2], channels[3]);
    }

private:
    // A value the game cannot take goes to the error report, so that its author mends it.
    void Reject(const char* name, const std::string& text, const std::string& problem) const
    {
        mFile.ReportError(mElement, std::string(name) + " \"" + text + "\" " + problem + ": the value stays");
    }

    // References, not copies: file and element must outlive this object, as they do in
    // ReadSettingsElement.
    const DataFileReader& mFile;
    const Fw::XMLElement& mElement;
};

void ReadSettingsElement(const DataFileReader& file, const Fw::XMLElement& element, GameSettings& s)
{
    // This list holds the same names as the reads below; a new setting belongs in both.
    file.CheckAttributes(element,
        { "HintRadius", "HintFillUpTime", "HintTimeStep", "SkipPuzzleFillUpTime", "SkipPuzzleTimeStep",
            "FirstTipTime", "TipTime", "TipTimeStep", "CircleSpeed", "PuzzleFadeColor", "PanaramaCoefficient",
            "ShowDialogTime", "DefaultDialogTextColor", "AmbientTrackStartDelay", "AmbientTrackPause",
            "FadeInPeriod", "FadeOutPeriod", "TransitionLevelTime" });
    const SettingsElement read(file, element);
    // The last argument is false for the values that may be negative and true for times.
    read.Float("HintRadius", s.HintRadius, false);
    read.Times("HintFillUpTime", s.HintFillUpTime);
    read.Times("HintTimeStep", s.HintTimeStep);
    read.Times("SkipPuzzleFillUpTime", s.SkipPuzzleFillUpTime);
    read.Times("SkipPuzzleTimeStep", s.SkipPuzzleTimeStep);
    read.Times("FirstTipTime", s.FirstTipTime);
    read.Times("TipTime", s.TipTime);
    read.Times("TipTimeStep", s.TipTimeStep);
    read.Float("CircleSpeed", s.CircleSpeed, false);
    // The one colour that does not keep its value when left out: an element without it sets 0, 0,
    // 0, 0, even over a colour loaded earlier.
    read.Colour("PuzzleFadeColor", s.PuzzleFadeColor, true);
    read.Float("PanaramaCoefficient", s.PanaramaCoefficient, false);
    read.Float("ShowDialogTime", s.ShowDialogTime, true);
    read.Colour("DefaultDialogTextColor", s.DefaultDialogTextColor);
    read.Float("AmbientTrackStartDelay", s.AmbientTrackStartDelay, true);
    read.Float("AmbientTrackPause", s.AmbientTrackPause, true);
    read.Float("FadeInPeriod", s.FadeInPeriod, true);
    read.Float("FadeOutPeriod", s.FadeOutPeriod, true);
    read.Float("TransitionLevelTime", s.TransitionLevelTime, true);
}

// One log message per value: "Settings: <name> = <value>".
void LogValue(const char* name, const std::string& value)
{
    // The named object lives to the end of the function, so the whole message is written inside
    // its scope.
    Debug::TraceScope trace(__FILE__, __LINE__);
    Debug::GetTraceStream() << "Settings: " << name << " = " << value << '\n';
}

std::string FloatText(float value)
{
    // %g keeps six significant digits, so the log may round: 0.1234567 prints as 0.123457, and
    // 1000000 as 1e+06.
    return StrFormat("%g", value);
}

std::string TimesText(const GameSettings::PerDifficulty& values)
{
    std::string text;
    for (const float v : values)
        text += (text.empty() ? "" : ", ") + FloatText(v);
    return text;
}

std::string ColourText(const Tesk::Color& c)
{
    return StrFormat("%d, %d, %d, %d", c.r, c.g, c.b, c.a);
}

} // namespace

float GameSettings::ForDifficulty(const PerDifficulty& values, int difficulty)
{
    // Clamping keeps the index inside the array: -1 reads the first entry, and anything past the
    // end reads the last.
    return values[static_cast<std::size_t>(std::clamp(difficulty, 0, kDifficultyCount - 1))];
}

// False means only that the file did not open, and the record is then untouched. Rejected values
// or a missing "Settings" element are reported but still give true.
bool GameSettings::Load(const std::string& path)
{
    DataFileReader file(path);
    if (!file.Open())
        return false;
    bool found = false;
    Fw::XMLElement element;
    while (file.NextStart(element)) {
        // Only a top-level element counts. Should several match, each is applied to the same
        // record in turn, so later values win.
        if (element.mSection.GetDepth() == 0 && element.mValue == "Settings") {
            ReadSettingsElement(file, element, *this);
            found = true;
        } else {
            file.ReportUnknown(element);
        }
    }
    if (!found)
        file.Report("holds no \"Settings\" element: the settings stay as they were");
    return true;
}

// Prints what the record holds now, whether it came from a file or is a default. A field added to
// ReadSettingsElement needs its own line here to show up.
void GameSettings::Log() const
{
    LogValue("HintRadius", FloatText(HintRadius));
    LogValue("HintFillUpTime", TimesText(HintFillUpTime));
    LogValue("HintTimeStep", TimesText(HintTimeStep));
    LogValue("SkipPuzzleFillUpTime", TimesText(SkipPuzzleFillUpTime));
    LogValue("SkipPuzzleTimeStep", TimesText(SkipPuzzleTimeStep));
    LogValue("FirstTipTime", TimesText(FirstTipTime));
    LogValue("TipTime", TimesText(TipTime));
    LogValue("TipTimeStep", TimesText(TipTimeStep));
    LogValue("CircleSpeed", FloatText(CircleSpeed));
    LogValue("PuzzleFadeColor", ColourText(PuzzleFadeColor));
    LogValue("PanaramaCoefficient", FloatText(PanaramaCoefficient));
    LogValue("ShowDialogTime", FloatText(ShowDialogTime));
    LogValue("DefaultDialogTextColor", ColourText(DefaultDialogTextColor));
    LogValue("AmbientTrackStartDelay", FloatText(AmbientTrackStartDelay));
    LogValue("AmbientTrackPause", FloatText(AmbientTrackPause));
    LogValue("FadeInPeriod", FloatText(FadeInPeriod));
    LogValue("FadeOutPeriod", FloatText(FadeOutPeriod));
    LogValue("TransitionLevelTime", FloatText(TransitionLevelTime));
}

GameSettings GameSettings::Current()
{
    // The returned copy is made before the lock is released, and a later SetCurrent does not alter
    // it.
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    return gSettings;
}

void GameSettings::SetCurrent(const GameSettings& settings)
{
    // The whole record is replaced under the lock, so Current returns either the old settings or
    // the new, never a mixture.
    std::lock_guard<std::mutex> lock(gSettingsMutex);
    gSettings = settings;
}
