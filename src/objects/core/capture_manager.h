#pragma once
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// The mind control a techno holds over the object it has taken. Every
// manager is listed in CaptureManagers from construction to destruction.
//
// Saved after the common part: the save keys of Controlled, FormerOwner and
// Owner.
class CaptureManagerClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("0679E982-AD9D-11D3-BE16-00104B62A16C");

    // The manager of `owner`, controlling nothing.
    explicit CaptureManagerClass(TechnoClass* owner);
    // For the class factory: no owner until the record is read.
    CaptureManagerClass();
    explicit CaptureManagerClass(const NoInitClass& marker)
        : AbstractClass(marker)
    {
    }
    // Leaves CaptureManagers; the controlled object stays where it is.
    ~CaptureManagerClass() override;

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    HRESULT Load(IStream* stream) override;
    HRESULT Save(IStream* stream, int32_t clear_dirty) override;
    void Detach(AbstractClass* target, bool all) override;
    RTTIType Get_RTTI() const override { return RTTI_CAPTUREMANAGER; }
    int32_t Size_Of() const override { return sizeof(*this); }
    void Compute_CRC(CRCAccumulator& crc) const override;

    // Whether the manager may take the target: none, one of the
    // controller's own house, one whose type is ImmuneToPsionics, one
    // already controlled or one under the iron curtain cannot be taken.
    bool Can_Capture(const TechnoClass* target) const;

    // Takes the target over for the controller's house. Whatever was held
    // before is given back first, even when the target is refused.
    bool Capture(TechnoClass* target);
    // Gives the controlled object back to its former house.
    void Free_Controlled();
    // The control line from the controller's first weapon to the
    // controlled object, in the controller's house colour.
    void Draw_Link() const;
    // The line ends this far above the controlled object.
    static constexpr int32_t LINK_RAISE = 70;

    // Forgets the object when it is the controlled one, changing no owner:
    // it is leaving the game. True in every case.
    bool Detach(AbstractClass* object);

    TechnoClass* Controlled = nullptr;
    // The house Controlled belonged to before it was taken.
    HouseClass* FormerOwner = nullptr;
    TechnoClass* Owner = nullptr;
};

// Calls into the capture manager that other work makes at its own time,
// with that work's title, while it does not yet: a controller erased by a
// temporal weapon gives its object back, and the tactical view draws the
// control lines.
std::vector<RowOwner> Capture_Missing_Callers();
