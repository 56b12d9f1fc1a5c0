/*
 * Finds fonts and common texts through the running application's resource manager, which is
 * fetched anew on each call. Missing resources end as null, or as the key for a text.
 */
#include "game/InLevel/InLevelResources.h"

#include "game/App/GameApp.h"
#include "velk/_tesk/archive/StringTable.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/app/AppBase.h"

namespace {

constexpr const char* kCommonTable = "STR_COMMON";

} // namespace

Tesk::ResourceManager* GetInLevelResources()
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    // The cast also gives null when the application's manager is of another class.
    return app != nullptr ? dynamic_cast<Tesk::ResourceManager*>(app->GetResourceManager()) : nullptr;
}

Fw::Font* FindInLevelFont(const std::string& id, const std::string& user)
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    if (resources == nullptr) {
        return nullptr;
    }
    try {
        return resources->GetFontOrThrow(id);
    } catch (const Fw::ResourceManagerException& error) {
        // The user text tells the reader of the report which widget or property asked for the
        // font.
        GameApp::ReportError(user + ": " + error.mText, false);
        return nullptr;
    }
}

const StringTable* FindCommonStrings()
{
    Tesk::ResourceManager* resources = GetInLevelResources();
    return resources != nullptr ? resources->GetStringTable(kCommonTable).get() : nullptr;
}

std::string CommonString(const std::string& name)
{
    // The table's keys carry the table's id ("STR_COMMON/NAME").
    const std::string key = std::string(kCommonTable) + "/" + name;
    // CommonString("BUTTON_MENU") looks up "STR_COMMON/BUTTON_MENU" and returns that same key
    // without a table.
    const StringTable* table = FindCommonStrings();
    return table != nullptr ? table->GetString(key) : key;
}
