/*
 * Fills a game object's description from the attributes of its XML element.
 * ReadGameObjectAttributes wraps the element in an AttributeReader, which hands out raw text,
 * checked numbers and checked periods, and stores the results in mInfo and a few members of the
 * object. The directory and name are stored before the periods are read, because the report of a
 * negative period quotes the name. A missing attribute mostly means "off" or "keep what is there",
 * so values set before this call can survive it.
 */
#include "game/App/GameCursors.h"
#include "game/GameObjects/GameObject.h"
#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/core/Debug.h"
#include "velk/core/PathUtils.h"
#include "velk/framework/resources/XmlParser.h"

namespace {

// The reader of one GameObject element's attributes; a missing attribute reads as empty text.
struct AttributeReader {
    // Both are references, so the element and the folder text must outlive the reader.
    const Fw::XMLElement& element;
    const std::string& folder;

    const std::string& operator[](const char* name) const { return element.GetAttribute(name); }

    // The number of a non-empty attribute into value; text that is no number leaves value and
    // writes a log line naming the level's folder, the object and the attribute.
    bool Number(const char* name, float& value) const
    {
        // False covers both missing and malformed text, and in both cases value is untouched, so a
        // caller may preset a default or set one on false.
        const std::string& text = (*this)[name];
        if (text.empty() || TryStringToFloat(text, value)) {
            return !text.empty();
        }
        Debug::WriteLog(ShownPath(folder + "gameobjects.xml") + ": GameObject '" + (*this)["name"]
            + "': attribute '" + name + "' is not a number: '" + text + "'\n");
        return false;
    }

    // The period of a non-empty attribute; a negative period becomes 0 after the report
    // message + the object's name.
    void Period(const char* name, float& period, const char* message, const std::string& objectName) const
    {
        // The result is ignored on purpose: without a usable number the period keeps its earlier
        // value, such as the fade periods that Visibility_Info takes from the settings.
        Number(name, period);
        if (period < 0.0f) {
            period = 0.0f;
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << message << objectName;
            Debug::MsgBox("DBG_MSGBOX", "", false);
        }
    }
};

} // namespace

void GameObject::ReadGameObjectAttributes(
    const Fw::XMLElement& element, const StringTable* strings, const std::string& directory)
{
    const AttributeReader read { element, directory };
    mInfo.directory = directory;
    mInfo.name = read["name"];
    mInfo.open_by_apply = read["open_by_apply"] == "true";
    mInfo.global_update = read["global_update"] == "true";
    if (read["hide_on_photo"] == "true") {
        Tesk::Generator<GameEvent_OnPhoto>::Instance().Subscribe(this, 0);
    }
    // The two particle attributes count only when this flag is "true"; own_particle "smoke" gives
    // the id "PS_smoke", while the mask is taken without a prefix.
    if (read["use_own_particle"] == "true") {
        mOwnParticle = true;
        if (!read["own_particle"].empty()) {
            mOwnParticleId = "PS_" + read["own_particle"];
        }
        if (!read["own_particle_mask"].empty()) {
            mOwnParticleMask = read["own_particle_mask"];
        }
    }
    if (!read.Number("glow_delay", mInfo.glow_delay)) {
        mInfo.glow_delay = 0.0f;
    }
    // Missing or malformed text gives -1, which means no glow period of its own.
    if (!read.Number("glow_period", mInfo.glow_period)) {
        mInfo.glow_period = -1.0f;
    }
    ReadExactFlag(read["first_state_execute"], mInfo.first_state_execute);
    mInfo.stateTemplate.ReadFlags(element);
    Visibility_Info& visibility = mInfo.visibility;
    visibility.tooltip = read["tooltip"];
    // With a string table the attribute is a key and is replaced by the table's text; without one
    // it is shown as written.
    if (strings != nullptr && !visibility.tooltip.empty()) {
        visibility.tooltip = strings->Get(visibility.tooltip);
    }
    // Unlike the flags compared with "true", this one is on unless the text is exactly "false".
    mInfo.tooltip_advanced = read["tooltip_advanced"] != "false";
    read.Period("fade_in", visibility.fade_in, "FadeInPeriod can't be < 0 ", mInfo.name);
    read.Period("fade_out", visibility.fade_out, "FadeOutPeriod can't be < 0 ", mInfo.name);
    read.Period("mouse_enter", visibility.mouse_enter, "MouseEnterPeriod can't be < 0 ", mInfo.name);
    mIncomingOnlyInLevel = read["incoming_only_in_level"] == "true";
    visibility.cursor_id = GetCursorIdByName(read["cursor_id"]);
    // An id of -1 stands for no cursor of its own.
    visibility.own_cursor = visibility.cursor_id != -1;
    if (!read["dragging_cursor_id"].empty()) {
        visibility.dragging_cursor_id = GetCursorIdByName(read["dragging_cursor_id"]);
    }
}
