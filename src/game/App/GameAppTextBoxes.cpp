// The application's text-box maker: made on the start-up loading thread, handed out to any thread.
#include "game/App/GameApp.h"
#include "game/Dialogues/TextInImageManager.h"
#include "platform/MessageBox.h"
#include "velk/_tesk/resources/ResourceManager.h"
#include "velk/core/BoxCaption.h"
#include "velk/core/Debug.h"

bool GameApp::CreateTextInImageManager()
{
    try {
        auto manager = std::make_shared<TextInImageManager>(*mResources->GetManager());
        const std::lock_guard<std::mutex> lock(mTextInImageMutex);
        mTextInImageManager = std::move(manager);
        return true;
    } catch (const Fw::ResourceManagerException& error) {
        // Every dialog and the front end draw their texts in these frames, and every speech in the
        // dialog font: without them the game cannot be played, so the start-up fails as for any
        // other missing resource of the group.
        {
            Debug::TraceScope trace(__FILE__, __LINE__);
            Debug::GetTraceStream() << "Resource error: text boxes: " << error.mText << '\n';
        }
        Plat::ShowMessageBox(error.mText, GetBoxCaption(), Plat::MsgButtons::Ok);
        return false;
    }
}

std::shared_ptr<TextInImageManager> GameApp::GetTextInImageManager() const
{
    const std::lock_guard<std::mutex> lock(mTextInImageMutex);
    return mTextInImageManager;
}
