#pragma once
#include <cstdint>

#include "audio/audio_handle.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"
#include "objects/effects/bomb_answers.h"

// A bomb planted on an object (its carrier), ticking until it goes off: by
// time, by its owner's order or with its carrier. Listed in Bombs from
// construction to destruction; the bomb list runs it and deletes it once
// spent.
//
// Saved after the common part: the save keys of Planter, House and Target,
// then Kind, StartFrame, DetonationFrame and IsDone. The ticking is not
// saved: a loaded bomb starts it again on the list's next pass.
class BombClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0679E983-AD9D-11D3-BE16-00104B62A16C");
    enum KindType : int32_t { TIMED = 0, DEATH = 1 };
    // The icon of a death bomb; a timed bomb counts 0 .. 11.
    static constexpr int32_t DEATH_FRAME = 12;

    BombClass();
    explicit BombClass(const NoInitClass& marker)
        : AbstractClass(marker)
    {
    }
    // Leaves Bombs; the ticking stops.
    ~BombClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_BOMB; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;

    // Sets the bomb off now: area damage and its animation, or nothing
    // beyond being spent when the carrier is in limbo.
    void Detonate();
    // A timed bomb past its frame, not yet spent.
    bool Is_Ready() const;
    // Makes the bomb harmless.
    void Disarm();
    int32_t Get_Kind() const { return Kind; }
    // The frame of the icon over the carrier.
    int32_t Get_Icon_Frame() const;
    // The list's pass: the ticking follows the carrier, and falls silent
    // while the carrier is in limbo.
    void Update_Ticking();

    TechnoClass* Planter = nullptr;
    HouseClass* House = nullptr;
    ObjectClass* Target = nullptr;
    int32_t Kind = TIMED;
    int32_t StartFrame = 0;
    int32_t DetonationFrame = 0;
    bool IsDone = false;
    // The rules' ticking sound, taken at construction (-1 for none), and
    // whether it has been started on the handle.
    int32_t TickingSound = -1;
    bool IsTicking = false;
    AudioHandle TickingHandle;

private:
    void Stop_Ticking();
    // The carrier lets go of the bomb and stops showing it.
    void Release_Target();
};

// Every bomb object.
extern DynamicVectorClass<BombClass*> Bombs;
