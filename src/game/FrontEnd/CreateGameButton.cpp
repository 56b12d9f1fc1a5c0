/*
 * Builds image buttons for the front end and the HUD, looking up their pictures by name and taking
 * size and position from the normal picture. CreateGameButton only passes on to
 * CreateLabelledGameButton, which picks the button class, while CreateImageButton makes the
 * simpler framework button. Both paths place the button through CentreButtonOnImage and use the
 * same fade speeds.
 */
#include "game/FrontEnd/CreateGameButton.h"

#include "game/FrontEnd/FrontEndParts.h"
#include "game/InLevel/CFillingButton.h"
#include "game/InLevel/InLevelResources.h"
#include "velk/_tesk/resources/ResourceManager.h"

namespace {

// Centres button on (x, y) with the size of image; without an image the button keeps its place.
void CentreButtonOnImage(Fw::ButtonWidget& button, const Fw::ImagePtr& image, float x, float y)
{
    if (!image)
        return;
    // Coordinates lose their fraction before half the size is taken off: x = 512.9 with a picture
    // 101 wide gives a left edge of 512 - 50 = 462.
    const int w = image->GetWidth();
    const int h = image->GetHeight();
    button.mNormalImage = image;
    button.SetBounds(int(x) - w / 2, int(y) - h / 2, w, h);
}

} // namespace

PSButtonWidget* CreateLabelledGameButton(int id, const std::string& label, const std::string& image,
    const std::string& overImage, float x, float y, Fw::ButtonListener* listener,
    const std::string& particles, bool plain, HookInterface* hook)
{
    // An empty name skips the lookup, because FrontImage would log it as a missing picture.
    Fw::ImagePtr over = overImage.empty() ? nullptr : FrontImage(overImage);
    PSButtonWidget* button = nullptr;
    if (plain) {
        button = new PSButtonWidget(id, listener, hook);
        // The plain button gets its over image here; the filling button receives it through its
        // constructor.
        button->mOverImage = over;
    } else {
        button = new CFillingButton(
            id, label, listener, id == 3 ? CFillingButton::GrowUp : CFillingButton::GrowRight, over, hook);
    }
    // With no name given the bounds are not set here, and x and y go unused.
    if (!image.empty())
        CentreButtonOnImage(*button, FrontImage(image), x, y);
    button->mFadeOutSpeed = 0.1f;
    button->mFadeInSpeed = 0.5f;
    Tesk::ResourceManager* resources = GetInLevelResources();
    if (resources != nullptr && !particles.empty())
        button->mParticleDefinition = resources->GetParticleSystem(particles);
    return button;
}

PSButtonWidget* CreateGameButton(int id, const std::string& image, const std::string& overImage, float x,
    float y, Fw::ButtonListener* listener, const std::string& particles, bool plain, HookInterface* hook)
{
    return CreateLabelledGameButton(id, "", image, overImage, x, y, listener, particles, plain, hook);
}

Fw::ButtonWidget* CreateImageButton(int id, const std::string& image, const std::string& overImage, float x,
    float y, Fw::ButtonListener* listener)
{
    auto* button = new Fw::ButtonWidget(id, listener);
    button->mOverImage = FrontImage(overImage);
    CentreButtonOnImage(*button, FrontImage(image), x, y);
    button->mFadeOutSpeed = 0.1f;
    button->mFadeInSpeed = 0.5f;
    return button;
}
