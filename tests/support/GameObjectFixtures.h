#pragma once

#include "game/GameObjects/GameObject.h"
#include "support/GameEventLog.h"

#include <string>
#include <vector>

namespace TestSupport {

// A state that announces itself when entered: its actions send the hint state "<name> entered".
inline GameObjectStatePtr AnnouncingState(const std::string& name)
{
    GameObjectStatePtr state(new GameObjectState);
    state->name = name;
    state->mHintStates.push_back(name + " entered");
    return state;
}

// A loaded object of that qualified name with announcing states; its Done state announces "done".
template <class Object = GameObject>
boost::intrusive_ptr<Object> MakeObject(const std::string& name, const std::vector<std::string>& states)
{
    boost::intrusive_ptr<Object> object(new Object);
    GameObjectInfo& info = object->GetInfo();
    info.name = name;
    for (const std::string& state : states) {
        info.states.push_back(AnnouncingState(state));
    }
    info.done.mHintStates.push_back("done");
    object->Load(nullptr);
    return object;
}

// A game object that is never visible: a done one asks to be destroyed.
class InvisibleObject : public GameObject {
public:
    bool IsVisible() const override { return false; }
};

// Hears what an object announces on its own generator.
class RightListener : public Tesk::Subscriber<GameEvent_setRight> {
public:
    explicit RightListener(GameObject& object)
    {
        static_cast<Tesk::Generator<GameEvent_setRight>&>(object).Subscribe(this, 0);
    }
    void OnEvent(GameEvent_setRight& event) override
    {
        heard.push_back(event.obj_name + (event.right ? " right" : " wrong"));
    }

    std::vector<std::string> heard;
};

} // namespace TestSupport
