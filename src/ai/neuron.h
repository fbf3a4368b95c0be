/*
 * Declares an object that adds no data to AbstractClass and only reports its own class identifier,
 * RTTI value and size.
 */
#pragma once
#include "objects/core/abstract.h"
#include "objects/core/com_identity.h"

// One memory of the computer player's brain.
class NeuronClass : public AbstractClass {
public:
    static constexpr CLSID ClassID = Make_GUID("241AB316-4CF5-11D2-BC26-00104B8FB04D");

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(ClassID, id); }
    RTTIType Get_RTTI() const override { return RTTI_NEURON; }
    int32_t Size_Of() const override { return sizeof(*this); }
};
