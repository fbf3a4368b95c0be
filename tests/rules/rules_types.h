#pragma once
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "foundation/vector.h"
#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/core_objects.h"
#include "objects/core/detach.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/type_registry.h"

// A type class of the tests with a registry of its own; TraitsOf<Class>
// gives its registry traits.
template <template <class> class TraitsOf>
class ProbeType : public AbstractTypeClass {
public:
    using Registry = TypeRegistry<ProbeType, TraitsOf<ProbeType>>;

    explicit ProbeType(const char* name = nullptr)
        : AbstractTypeClass(name)
    {
        Registry::Enter(this);
    }
    ~ProbeType() override { Registry::Leave(this); }

    static ProbeType* Find_Or_Make(const char* name) { return Registry::Find_Or_Make(name); }

    HRESULT GetClassID(CLSID* id) override { return Report_Class_ID(CLSID{}, id); }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_NONE; }
    int32_t Size_Of() const override { return sizeof(*this); }

    int32_t HeapID = -1;
    static inline DynamicVectorClass<ProbeType*> Types;
};

// The traits most classes have: the index kept, "none" and "<none>" make
// nothing.
template <class T>
struct PlainTraits : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<T*>* Registry = &T::Types;
    static constexpr HeapIDRule HeapRule = HeapIDRule::INDEX_AFTER_APPEND;
    static constexpr int32_t T::*HeapField = &T::HeapID;
};
using Probe = ProbeType<PlainTraits>;

// The row of that key in the rules' key tables (the first, for a key read
// twice).
inline const RulesKey& Key_Row(const char* key)
{
    for (const std::span<const RulesKey> table :
         {General_Keys(), Combat_Damage_Keys(), Radiation_Keys(), Elevation_Model_Keys(), Wall_Model_Keys(),
          Audio_Visual_Keys(), AI_Keys(), IQ_Keys(), Multiplayer_Dialog_Settings_Keys(), Special_Weapons_Keys()}) {
        for (const RulesKey& row : table) {
            if (std::string(row.Key) == key) {
                return row;
            }
        }
    }
    throw std::invalid_argument(key);
}

// The field of a row as text: numbers in full, lists joined by ',', types
// by their IDs ("" for none), colours as "red,green,blue".
inline std::string Field_Text(const RulesClass& rules, const RulesKey& row)
{
    return std::visit(
        [&rules](auto field) -> std::string {
            using Field = decltype(field);
            if constexpr (std::is_same_v<Field, const RulesTypeField*>) {
                std::string text;
                for (int32_t i = 0; i < field->Count(rules); ++i) {
                    text += (i > 0 ? "," : "") + std::string(field->At(rules, i)->IniName);
                }
                return text;
            } else if constexpr (std::is_same_v<Field, TypeList<int32_t> RulesClass::*>) {
                std::string text;
                for (int32_t i = 0; i < (rules.*field).Count(); ++i) {
                    text += (i > 0 ? "," : "") + std::to_string((rules.*field)[i]);
                }
                return text;
            } else if constexpr (std::is_same_v<Field, RGBClass RulesClass::*>) {
                const RGBClass& color = rules.*field;
                return std::to_string(color.Red) + "," + std::to_string(color.Green) + "," +
                       std::to_string(color.Blue);
            } else {
                char text[64];
                std::snprintf(text, sizeof(text), "%.17g", static_cast<double>(rules.*field));
                return text;
            }
        },
        row.Field);
}

inline std::string Field_Text(const RulesClass& rules, const char* key)
{
    return Field_Text(rules, Key_Row(key));
}

// Every field of [General], for comparing whole states.
inline std::vector<std::string> General_Texts(const RulesClass& rules)
{
    std::vector<std::string> texts;
    for (const RulesKey& row : General_Keys()) {
        texts.push_back(std::string(row.Key) + "=" + Field_Text(rules, row));
    }
    return texts;
}

// INI text loaded as the rules readers get it.
inline void Load_Text(GameINIClass& ini, const std::string& text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

// A rules object in Rules for reading sections from text; the types its
// readers make are emptied afterwards.
class RulesSectionTest : public CoreTest {
protected:
    RulesSectionTest() { Rules = &Object; }
    ~RulesSectionTest() override
    {
        Empty_Type_Registries();
        Rules = nullptr;
    }

    // The text as the only content of Ini.
    GameINIClass& Text(const std::string& text)
    {
        Ini.Clear();
        Load_Text(Ini, text);
        return Ini;
    }

    RulesClass Object;
    GameINIClass Ini;
};
