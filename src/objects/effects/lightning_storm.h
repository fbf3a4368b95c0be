#pragma once
#include <cstdint>

#include "foundation/coordinate.h"
#include "foundation/vector.h"
#include "objects/core/forward.h"
#include "platform/com/com.h"

// The weather super weapon's storm: its clouds and bolts, the relit scene and
// the screen flash. One storm at a time, all of it static and run on the
// logic thread.
//
// Idle, it is started over a cell for a duration (-1: until asked to stop),
// at once or after a deferment with warnings every 225 frames. Active, it
// relights the scene, blacks out the radar of the houses not allied to its
// owner, makes a cloud over its centre every LightningHitDelay frames and
// one over a scattered cell every LightningScatterDelay frames; each cloud
// strikes once when its animation passes its middle. Stopping waits for the
// last cloud. The flash (the nuclear payload's) relights the scene for 30
// frames, then 15 more in its after-flash state.
//
// The three lists hold animations they do not own: an animation that goes
// leaves them (Forget).
//
// Saved with the loose values: the flags and numbers, the owner's save key
// and the three lists as counts and save keys.
class LightningStorm {
public:
    // Whether a storm rages: ion-storm-sensitive locomotors are powered
    // off while it does.
    static inline bool IsActive = false;
    static inline int32_t StartFrame = -1;
    static inline int32_t Duration = -1;
    // Frames left before a deferred start; 0 when none is pending.
    static inline int32_t Deferment = 0;
    static inline bool StopRequested = false;
    // The centre; (0, 0) for none.
    static inline Cell StormCell{0, 0};
    static inline HouseClass* Owner = nullptr;
    // 0 no flash, 1 flash, 2 after-flash.
    static inline int32_t FlashState = 0;
    static inline int32_t FlashStartFrame = -1;
    static inline int32_t FlashDuration = -1;
    // The clouds still playing, those whose bolt has not struck yet, and the
    // bolts until their middle frame.
    static inline DynamicVectorClass<AnimClass*> Clouds;
    static inline DynamicVectorClass<AnimClass*> PendingStrikes;
    static inline DynamicVectorClass<AnimClass*> Bolts;

    // Frames of the flash and of the after-flash.
    static constexpr int32_t FLASH_FRAMES = 30;
    static constexpr int32_t AFTER_FLASH_FRAMES = 15;
    // Frames between warnings of a deferred storm.
    static constexpr int32_t WARNING_PERIOD = 225;
    // Draws of a random centre before a start is refused.
    static constexpr int32_t CELL_DRAWS = 1000;

    // Starts or defers a storm; the null cell asks for a random one. An
    // active storm only moves and changes its owner.
    static void Start(int32_t duration, int32_t deferment, Cell cell, HouseClass* owner);
    // Asks an active storm to end once its clouds have faded; whether one
    // was active.
    static bool Request_Stop();
    // Ends the storm at once.
    static void Stop();
    static void AI();
    static bool Is_Active() { return IsActive; }
    // Active, or a deferment pending.
    static bool In_Progress() { return IsActive || Deferment > 0; }
    static void Print_Active();
    // The flash (state 1) and the after-flash (state 2).
    static bool Check_State() { return FlashState == 1; }
    static bool Check_After_Flash() { return FlashState == 2; }
    static void Flash();
    static void End_Flash();
    // The lighting of the current state once more (a scenario start, a load).
    static void Update_Lighting();
    // The tint (thousandths; a red of -1 returns every converter to its
    // own) into every light converter, scheme converter and extra palette's
    // scheme converter, then every cell relit. Set_Scheme_Tint does the
    // extra palettes alone and relights nothing.
    static void Set_Tint(int32_t red, int32_t green, int32_t blue, bool storm);
    static void Set_Scheme_Tint(int32_t red, int32_t green, int32_t blue, bool storm);
    // Everything back to idle with the normal lighting; a requested stop
    // stays requested.
    static void Clear();
    static HRESULT Save(IStream* stream);
    static HRESULT Load(IStream* stream);
    static void Set_Active(bool active) { IsActive = active; }
    // The storm's answers to a new light converter and the cell lighting:
    // its states and the scenario's ion and flash tints.
    static void Install_Lighting_Answers();
    // A storm question about a house that answers false.
    static bool False(HouseClass*) { return false; }
    static void Create_Cloud(const Cell& cell);
    static void Strike(const Coordinate& coord);
    // The animation leaves the three lists.
    static void Forget(AnimClass* anim);

    // The logic pass's ambient step: during either flash state, true and
    // the scenario's NukeAmbientChangeRate.
    static bool Ambient_Duration(int32_t& frames);
    // The ambient an infantry's light takes: the storm's while active, the
    // flash's in state 1, else -1.
    static int32_t Storm_Ambient();

private:
    static void Storm_Lighting();
    static void Normal_Lighting();
    static void Flash_Lighting();
    static void Announce(const char* label, uint32_t style);
    // An entry of the list by a synchronised draw; null for an empty list.
    template <class List>
    static AnimTypeClass* Pick(const List& list);
};
