// The running application as each of the narrow services the screens reach it through.
#include "game/App/GameApp.h"

ImageLoader* ImageLoader::Get()
{
    return GameApp::Instance();
}

GameTexts* GameTexts::Get()
{
    return GameApp::Instance();
}

GameSounds* GameSounds::Get()
{
    return GameApp::Instance();
}

ScreenFlow* ScreenFlow::Get()
{
    return GameApp::Instance();
}
