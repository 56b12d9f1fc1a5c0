#include "game/GAME/LevelWidgetParts.h"

#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/properties/AppProps.h"
#include "velk/_tesk/scene/AlignedAnchor.h"
#include "velk/core/Debug.h"
#include "velk/framework/app/AppBase.h"
#include "velk/framework/resources/ResourceManager.h"

// The image resource of that id, or null; a missing one is logged by its id.
Fw::ImagePtr FindImage(const std::string& id)
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    if (resources == nullptr) {
        return nullptr;
    }
    Fw::ImagePtr image = resources->GetImage(id);
    if (!image) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << "Level_Board: no image resource " << id << "\n";
    }
    return image;
}

// An application property of two integers; (0, 0) when absent or not two numbers.
Fw::TPoint<int> PropertyPoint(const std::string& key)
{
    const Velk::AppProps* props = GetAppProps();
    int values[2] = { 0, 0 };
    if (props != nullptr && ParseIntList(props->Get<std::string>(key, ""), values, 2) != 2) {
        values[0] = values[1] = 0;
    }
    return { values[0], values[1] };
}

// The anchor of an alignment code such as "LT", "CB" or "RC" (empty: "LT").
int AnchorOfCode(const std::string& code)
{
    int align = 0;
    if (code.size() >= 1) {
        align |= code[0] == 'C' ? AnchorCenterX : code[0] == 'R' ? AnchorRight : 0;
    }
    if (code.size() >= 2) {
        align |= code[1] == 'C' ? AnchorCenterY : code[1] == 'B' ? AnchorBottom : 0;
    }
    return align;
}

// Sizes the button to its image and centres it on (x, y), taken toward zero.
void PlaceButton(Fw::ButtonWidget& button, Fw::ImagePtr normal, Fw::ImagePtr over, float x, float y)
{
    const int w = normal ? normal->GetWidth() : 0;
    const int h = normal ? normal->GetHeight() : 0;
    button.mNormalImage = std::move(normal);
    button.mOverImage = std::move(over);
    button.SetBounds(static_cast<int>(x) - w / 2, static_cast<int>(y) - h / 2, w, h);
}
