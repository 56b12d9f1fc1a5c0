#pragma once

#include "game/Dialogues/InfoWindow.h"
#include "velk/core/Color.h"

namespace GameDialog {

// The text box of a dialog's speech. It is drawn in its own colour, whose alpha is the box's
// opacity: the monolog that shows it sets the colour every update, and until then the box is
// invisible (white with alpha 0).
class CTextNode : public InfoWindow {
public:
    explicit CTextNode(Fw::ImagePtr boxImage);

    // Draws as a sprite with the node's colour as the renderer's drawing colour; the renderer's
    // drawing state (colour, mode, filtering) is put back afterwards.
    void Render(Velk::RenderInterface& renderer, const Tesk::SGxContext& context) override;

    void SetColor(int r, int g, int b, int a) { mColor = Tesk::Color(r, g, b, a); }
    const Tesk::Color& GetColor() const { return mColor; }
    // Whether the speech asked for the highlight particles.
    void SetParticles(bool particles) { mParticles = particles; }
    bool GetParticles() const { return mParticles; }

private:
    Tesk::Color mColor { 255, 255, 255, 0 };
    bool mParticles = false;
};

} // namespace GameDialog
