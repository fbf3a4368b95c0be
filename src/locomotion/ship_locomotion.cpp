#include "locomotion/ship_locomotion.h"

#include "objects/core/foot.h"
#include "objects/core/techno_type.h"

// A missing linked object or type counts as not underwater, so the answer is then true.
bool ShipLocomotionClass::Type_Makes_Wake() const
{
    const TechnoTypeClass* const type = LinkedTo != nullptr ? LinkedTo->Techno_Type_Class() : nullptr;
    return type == nullptr || !type->Underwater;
}
