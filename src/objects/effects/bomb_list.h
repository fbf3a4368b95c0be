#pragma once
#include <cstdint>

#include "foundation/vector.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

// The bombs in play and the technos that watch for them.
class BombListClass {
public:
    // Frames between two refreshes of who sees the bombs.
    static constexpr int32_t SIGHT_PERIOD = 45;

    // A timed bomb of the infantry planter's on a target that carries none.
    void BombList_Plant(TechnoClass* planter, ObjectClass* target);
    void BombList_Add_Sighter(TechnoClass* techno);
    void BombList_Add_Bomb(BombClass* bomb);
    // Once per logic frame: spent bombs deleted, visibility refreshed.
    void BombList_AI();
    // The object leaves the game: out of both lists, no longer a planter.
    void BombList_Detach(AbstractClass* object, bool all);
    void BombList_Clear();
    // Both lists as counts and save keys; a load takes at most what the
    // stream still holds.
    HRESULT BombList_Save(IStream* stream) const;
    HRESULT BombList_Load(IStream* stream);

    DynamicVectorClass<BombClass*> Planted;
    DynamicVectorClass<TechnoClass*> Sighters;
    // Frames until the next refresh of who sees the bombs.
    int32_t SightCountdown = 100;

private:
    // Whether the local player sees the bomb.
    static bool Is_Seen(const BombClass& bomb);
};

extern BombListClass BombList;
