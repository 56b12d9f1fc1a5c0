#pragma once

#include "game/InLevel/TaskList.h"
#include "velk/_tesk/anima/AnimaControl.h"
#include "velk/_tesk/scene/SGxNode.h"
#include "velk/_tesk/scene/SGxPrimitive.h"

// The widget that draws the task page: a scene group drawn through the widget's scene time. It takes
// no clicks.
class Ruvo_TaskList_DrawResident : public Tesk::SGxWidget<Fw::Widget> {
public:
    Ruvo_TaskList_DrawResident();
    void Draw(Graphics& g) override;

    Tesk::SGxVecGroupPtr mGroup;
};

// The task list as a page that the player opens from the HUD and closes with a click: the tasks
// given so far, newest first, written into the text node of the page's scene file
// "locations/!Ruvo_TaskList/page.obj.xml". Tasks appear and complete at once, without fades,
// bursts or sounds. Main thread only.
class Ruvo_TaskList : public TaskList {
public:
    // Covers the whole screen, and so does its page widget.
    Ruvo_TaskList();
    ~Ruvo_TaskList() override;

    void OnAttachedToManager(Fw::WidgetManager* manager) override;
    // The page widget draws the page.
    void Draw(Graphics&) override { }
    // Any click closes the open page.
    void OnMouseUpAt(int x, int y) override;
    // While the page is open it takes every click; while closed none.
    bool IsOpaqueAt(int x, int y) override;
    void AddTask(const std::string& id) override;

    // Opens (with the current tasks) or closes the page.
    void Show(bool show);
    // The text node: the shown tasks, newest first, each followed by the line-break mark-up.
    void RebuildText();

    Ruvo_TaskList_DrawResident& GetPage() { return mPage; }
    bool IsShown() const { return mShown; }
    const boost::intrusive_ptr<Tesk::SGxText>& GetTextNode() const { return mTextNode; }
    const Tesk::AnimaControlPtr& GetOpenControl() const { return mOpenControl; }

private:
    void BuildPage();

    Ruvo_TaskList_DrawResident mPage;
    Tesk::AnimaControlPtr mOpenControl;
    boost::intrusive_ptr<Tesk::SGxText> mTextNode;
    bool mShown = false;
};
