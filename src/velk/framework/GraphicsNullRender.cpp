/*
 * Hands out a single shared instance, constructed on the first call.
 */
#include "velk/framework/GraphicsNullRender.h"

GraphicsNullRender& GraphicsNullRender::Instance()
{
    static GraphicsNullRender instance;
    return instance;
}
