#include "game/FrontEnd/CreateGameButton.h"

#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/InLevelResources.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/framework/app/AppBase.h"

namespace {

Fw::ImagePtr FindButtonImage(const std::string& id)
{
    Fw::AppBase* app = Fw::AppBase::Instance();
    Fw::ResourceManager* resources = app != nullptr ? app->GetResourceManager() : nullptr;
    return resources != nullptr && !id.empty() ? resources->GetImage(id) : nullptr;
}

} // namespace

PSButtonWidget* CreateGameButton(int id, const std::string& image, const std::string& overImage, float x,
    float y, Fw::ButtonListener* listener, const std::string& particles, bool plain, HookInterface* hook,
    const std::string& name)
{
    Fw::ImagePtr normal = FindButtonImage(image);
    Fw::ImagePtr over = FindButtonImage(overImage);
    PSButtonWidget* button = nullptr;
    if (plain) {
        button = new PSButtonWidget(id, listener, hook);
        button->mOverImage = over;
    } else {
        button = new CFillingButton(
            id, name, listener, id == 3 ? CFillingButton::GrowUp : CFillingButton::GrowRight, over, hook);
    }
    const int w = normal ? normal->GetWidth() : 0;
    const int h = normal ? normal->GetHeight() : 0;
    button->mNormalImage = std::move(normal);
    button->SetBounds(int(x) - w / 2, int(y) - h / 2, w, h);
    button->mFadeInSpeed = 0.5f;
    button->mFadeOutSpeed = 0.1f;
    Tesk::ResourceManager* resources = GetInLevelResources();
    if (resources != nullptr && !particles.empty())
        button->mParticleDefinition = resources->GetParticleSystem(particles);
    return button;
}
