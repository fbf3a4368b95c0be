#pragma once
#include <cstdint>

#include "foundation/wide_char.h"
#include "objects/core/abstract.h"

class GameINIClass;

// The root of every type the rules and scenario files define by name. Every
// type is listed in AbstractTypes in the order of construction.
class AbstractTypeClass : public AbstractClass {
public:
    static constexpr int32_t INI_NAME_LENGTH = 24;
    static constexpr int32_t UI_NAME_LENGTH = 31;
    static constexpr int32_t NAME_LENGTH = 48;

    // A null identifier names the type with eight hexadecimal digits of a
    // run-wide counter, so nameless types stay distinct.
    explicit AbstractTypeClass(const char* ini_name = nullptr);
    // Load form: the fields are about to be read (the type is not listed);
    // UIText is the empty text until Load_Type rebuilds it from UIName.
    explicit AbstractTypeClass(const NoInitClass& marker);
    ~AbstractTypeClass() override;

    void Compute_CRC(CRCAccumulator& crc) const override;

    virtual void Init_For_Theater(int32_t theater);
    virtual bool Read_INI(GameINIClass& ini);
    virtual bool Write_INI(GameINIClass& ini);

    bool Is_Named(const char* name) const;

    char IniName[INI_NAME_LENGTH + 1];
    char UIName[UI_NAME_LENGTH + 1];
    const WideChar* UIText;
    char Name[NAME_LENGTH + 1];

protected:
    // The type bodies: the common body, then the fields above (UIText is
    // rebuilt from UIName, never written).
    HRESULT Save_Type(SaveStream& stream, bool clear_dirty);
    HRESULT Load_Type(LoadStream& stream);
};
