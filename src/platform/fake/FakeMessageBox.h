#pragma once

#include "platform/MessageBox.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace Plat {

// A message box that records every box shown and answers as the test says: the queued answers
// first, in order, then the default answer. Installs itself for its lifetime.
class FakeMessageBox final : public MessageBoxHandler {
public:
    struct Box {
        std::string text;
        std::string caption;
        MsgButtons buttons;
    };

    explicit FakeMessageBox(int defaultAnswer = kMsgOk)
        : mDefault(defaultAnswer)
    {
        SetMessageBoxHandler(this);
    }
    ~FakeMessageBox() override { SetMessageBoxHandler(nullptr); }
    FakeMessageBox(const FakeMessageBox&) = delete;
    FakeMessageBox& operator=(const FakeMessageBox&) = delete;

    int Show(const std::string& text, const std::string& caption, MsgButtons buttons) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mBoxes.push_back({ text, caption, buttons });
        if (mQueued.empty())
            return mDefault;
        const int answer = mQueued.front();
        mQueued.pop_front();
        return answer;
    }

    void AnswerNext(int answer)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQueued.push_back(answer);
    }

    std::vector<Box> Boxes() const
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mBoxes;
    }

private:
    mutable std::mutex mMutex;
    int mDefault;
    std::deque<int> mQueued;
    std::vector<Box> mBoxes;
};

} // namespace Plat
