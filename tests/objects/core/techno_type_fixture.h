#pragma once
#include <gtest/gtest.h>

#include <string>

#include "objects/core/com_identity.h"
#include "objects/core/techno_type.h"
#include "rules/rules.h"
#include "rules/type_art_fixture.h"
#include "rules/type_fixture.h"

// A combat type of the tests: the shared part alone, answering the kind it
// is given (a vehicle type unless told otherwise).
class TestTechnoType : public TechnoTypeClass {
public:
    explicit TestTechnoType(const char* name = "TANK", RTTIType kind = RTTI_UNITTYPE)
        : TechnoTypeClass(name, SPEED_TRACK)
        , Kind(kind)
    {
    }

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(CLSID{}, id); }
    RTTIType Get_RTTI() const override { return Kind; }
    int32_t Size_Of() const override { return sizeof(*this); }

    RTTIType Kind;
};

// Rules in Rules, the registries emptied after each test; reads a type from
// a rules text while an art text is in ArtINI.
class TechnoTypeTest : public RulesTypeTest {
protected:
    static bool Read_With_Art(TechnoTypeClass& type, const std::string& rules, const std::string& art)
    {
        const ArtText loaded(art);
        return Read(type, rules);
    }
};
