#pragma once

#include <memory>
#include <string>

class TextInImageManager;

// The application's texts, as the screens use them: the front end's common string table and the
// maker of text boxes. The screens include this and not the application, which implements it.
class GameTexts {
public:
    // The running application's texts; null before it is made and after it has ended.
    static GameTexts* Get();

    // The text of the front end's string table "STR_COMMON" under name; the key itself without it.
    virtual std::string CommonText(const std::string& name) const = 0;
    // The maker of text boxes, made by the start-up loading thread once the group "Game" has
    // loaded; null before then and after a failed start-up. Any thread.
    virtual std::shared_ptr<TextInImageManager> GetTextInImageManager() const = 0;

protected:
    ~GameTexts() = default;
};
