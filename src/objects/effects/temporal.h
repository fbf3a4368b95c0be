#pragma once
#include <cstdint>

#include "foundation/countdown.h"
#include "foundation/vector.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"
#include "objects/effects/temporal_answers.h"

// A temporal weapon's hold on its target, erasing it from time. A techno
// whose first warhead is temporal owns one. Effects on the same target form
// a chain: the head (the target's TemporalTargetingMe) keeps the count of
// what is left and runs down by every owner's rate; the others follow it
// through PrevTemporal and NextTemporal. Listed in Temporals from
// construction to destruction.
//
// Saved after the common part: the save keys of Owner, Target, the two
// spare pointers, PrevTemporal and NextTemporal, then WarpRemaining and
// WarpPerStep.
class TemporalClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("94112424-E403-11D3-8E6E-005004AAB2FB");
    // The longest chain walked; a longer one (only a damaged save makes
    // one) is cut there.
    static constexpr int32_t CHAIN_LIMIT = 64;

    explicit TemporalClass(TechnoClass* owner);
    // For the class factory: no owner until the record is read.
    TemporalClass();
    explicit TemporalClass(const NoInitClass& marker)
        : AbstractClass(marker)
    {
    }
    // Leaves Temporals.
    ~TemporalClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    RTTIType Get_RTTI() const override { return RTTI_TEMPORAL; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Detach(AbstractClass* target, bool all) override;
    // One erasing step of the whole chain, on its head.
    void AI() override;

    // Starts or joins the erasing of `target`; whatever the owner erased
    // before is let go first. An unwarpable or protected target, or an
    // owner that is itself being erased, takes nothing more.
    void Fire(TechnoClass* target);
    // Leaves the chain; the last to leave frees the target.
    void Let_Go();
    // The owner or the target leaves the game.
    void Detach_Object(AbstractClass* object);
    // Ends every effect of the chain at once.
    void Stop_Chain();

    TechnoClass* Owner = nullptr;
    TechnoClass* Target = nullptr;
    FrameCountdown SpareTimer;
    AbstractClass* Spare[2] = {};
    TemporalClass* PrevTemporal = nullptr;
    TemporalClass* NextTemporal = nullptr;
    // What is left of the target, in the head's count.
    int32_t WarpRemaining = 0;
    // The owner's rate: its first weapon's damage.
    int32_t WarpPerStep = 0;

private:
    // Target, both links and the spare pointers cleared.
    void Clear();
    // The owner's first weapon's damage, or the rate held.
    int32_t Owner_Rate() const;
    // The target erased, once its count has run out.
    void Erase();
};

// Every temporal effect.
extern DynamicVectorClass<TemporalClass*> Temporals;
