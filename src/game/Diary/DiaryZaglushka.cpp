/*
 * Hands a mouse release on to the owner's CloseImage after the base widget has handled it.
 */
#include "game/Diary/DiaryZaglushka.h"

#include "game/Diary/DiaryInterface.h"

DiaryZaglushka::DiaryZaglushka(DiaryInterface* owner)
    : mOwner(owner)
{
}

void DiaryZaglushka::MouseUp(int x, int y, int button, int clicks)
{
    Fw::Widget::MouseUp(x, y, button, clicks);
    if (mOwner != nullptr)
        mOwner->CloseImage();
}
