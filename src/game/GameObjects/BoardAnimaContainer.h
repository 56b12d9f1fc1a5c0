#pragma once

#include "game/GameObjects/Object_Container.h"
#include "game/ME/BoardAnima.h"
#include "game/Profile/GameObjectRecord.h"

#include <optional>

// The visual of an object shown by a board anima of its level: hit on the opaque pixels of the
// current cel, and a colour, position and scale snapshot when the anima's description asks for it
// ("NeedSaveParams").
class BoardAnimaContainer : public Object_Container {
public:
    // Parented when the anima's description names a parent.
    explicit BoardAnimaContainer(BoardAnimaPtr anima);

    // The left column and top row of the rectangle never hit; a hit needs alpha above 0.
    bool HitTest(float x, float y) override;
    Tesk::SGxNodePtr GetNode() override { return mAnima->GetNode(); }
    void SetParticlesPlaying(bool, bool) override { }
    void GetPos(float& x, float& y, float& z) const override { mAnima->GetPos(x, y, z); }
    void SetPos(float x, float y, float z) override { mAnima->SetPos(x, y, z); }
    void GetRect(int& left, int& top, int& width, int& height) const override
    {
        mAnima->GetRect(left, top, width, height);
    }
    Tesk::AnimaControlPtr BindAnimations(const std::shared_ptr<Tesk::AnimaContainer>& animas) override;
    void RestoreSnapshot(const GameObjectRecord& record) override;
    bool SaveSnapshot(GameObjectRecord& record) override;
    // The picture's cels; 0 without a picture or when its grid leaves a cel no pixel wide or high.
    int GetCelCount() const override;

private:
    BoardAnimaPtr mAnima;
    // The saved snapshot of an anima without its picture, written back by every save.
    std::optional<GameObjectRecord> mHeldSnapshot;
};
