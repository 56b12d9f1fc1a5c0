#include "game/FrontEnd/WeblinkWidget.h"

namespace gui {

void WeblinkWidget::SetColors(const Tesk::Color& textColor, const Tesk::Color& shadowColor)
{
    mTextColor = textColor;
    mShadowColor = shadowColor;
}

} // namespace gui
