/*
 * Builds the pictures that carried objects show and sends the hand-related events about them.
 * ReadAttributes must run before Load, which turns the stored name and position into a file path,
 * loads the image and wraps it in a fully transparent sprite. The sprite stays invisible until
 * SetSpriteAlpha raises its alpha.
 */
#include "game/GameObjects/CarriedPicture.h"

#include "game/App/GameApp.h"
#include "game/GAME/GameEvents.h"
#include "game/GameObjects/GameObjectPro.h"
#include "game/Misc/GameHelpers.h"
#include "velk/_tesk/scene/SGxSpriteParams.h"
#include "velk/core/Debug.h"
#include "velk/core/Events.h"
#include "velk/framework/resources/XmlParser.h"

void CarriedPicture::ReadAttributes(const Fw::XMLElement& element)
{
    // Just the exact text "false" clears the flag; "False" or "0" leave it set.
    deselect = element.GetAttribute("deselect") != "false";
    picture = element.GetAttribute("_m");
    ParseFloatList(element.GetAttribute("pos_m"), pos, 2);
}

void CarriedPicture::Load(const GameObjectPro& object)
{
    node = MakeHiddenSprite(
        LoadObjectPicture(object, ObjectPicturePath(object, picture, "_m")), pos[0], pos[1]);
}

// No separator is inserted, so the directory must end with one. With directory "a/" and object
// "room.key", an empty name and suffix "_m" give "a/key_m", while the name "k.png" gives "a/k.png"
// and the suffix is ignored.
std::string ObjectPicturePath(const GameObjectPro& object, const std::string& name, const char* suffix)
{
    if (!name.empty()) {
        return object.GetInfo().directory + name;
    }
    return object.GetInfo().directory + std::string(StripScopePrefix(object.GameObject::GetName())) + suffix;
}

Fw::ImagePtr LoadObjectPicture(const GameObjectPro& object, const std::string& path)
{
    GameApp* app = GameApp::Instance();
    Fw::ImagePtr image = app != nullptr ? app->LoadImageRef(path) : nullptr;
    if (!image) {
        Debug::TraceScope trace(__FILE__, __LINE__);
        Debug::GetTraceStream() << object.GameObject::GetName() << " : no picture '" << path << "'\n";
    }
    return image;
}

// The sprite is made even for a null image, so callers get a node whether or not the picture was
// found.
Tesk::SGxSpritePtr MakeHiddenSprite(Fw::ImagePtr image, float x, float y)
{
    Tesk::SGxSpritePtr sprite(new Tesk::SGxSprite(std::move(image)));
    sprite->position = { x, y, 0 };
    sprite->AddParam(new Tesk::SGxSpriteColor(Tesk::Color(255, 255, 255, 0)));
    return sprite;
}

// Changes the alpha of the colour parameter that MakeHiddenSprite added and leaves red, green and
// blue alone. A sprite without such a parameter is left unchanged, and alpha is stored without
// clamping.
void SetSpriteAlpha(const Tesk::SGxSpritePtr& sprite, int alpha)
{
    if (!sprite) {
        return;
    }
    for (const Tesk::SGxSpriteParamPtr& param : sprite->GetParams()) {
        if (auto* colour = dynamic_cast<Tesk::SGxSpriteColor*>(param.get())) {
            colour->color.a = alpha;
        }
    }
}

void SendSetDeselect(const std::string& name)
{
    GameEvent_SetDeselect event;
    event.obj_name = name;
    Tesk::Generator<GameEvent_SetDeselect>::Instance().Emit(event);
}

void SendIsSelected(const std::string& name, bool selected)
{
    GameEvent_isSelected event { name, selected };
    Tesk::Generator<GameEvent_isSelected>::Instance().Emit(event);
}
