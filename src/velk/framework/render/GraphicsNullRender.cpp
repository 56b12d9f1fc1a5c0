/*
 * Provides the shared do-nothing renderer, constructed on the first request.
 */
#include "velk/framework/render/GraphicsNullRender.h"

GraphicsNullRender& GraphicsNullRender::Instance()
{
    static GraphicsNullRender instance;
    return instance;
}
