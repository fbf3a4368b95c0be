// Two INI texts of any bytes, split at the first NUL: the rules initialised
// from the first, then the second processed over them as a map's own rules
// would be, once as the game does and once with every list section making
// fuzz types, which must number no more than the list entries the text has.
// What follows a second NUL is the art INI all along.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "io/stream/buffer_straw.h"
#include "io/text/game_ini.h"
#include "objects/core/abstract_type.h"
#include "objects/core/mission.h"
#include "rules/rules.h"
#include "rules/rules_key.h"
#include "rules/rules_steps.h"
#include "rules/type_registry.h"

namespace {

class FuzzType : public AbstractTypeClass {
public:
    using Registry = TypeRegistry<FuzzType>;

    explicit FuzzType(const char* name);
    ~FuzzType() override;

    static FuzzType* Find_Or_Make(const char* name) { return Registry::Find_Or_Make(name); }

    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT Load(IStream*) override { return E_NOTIMPL; }
    HRESULT Save(IStream*, int32_t) override { return E_NOTIMPL; }
    RTTIType Get_RTTI() const override { return RTTI_NONE; }
    int32_t Size_Of() const override { return sizeof(*this); }

    static inline DynamicVectorClass<FuzzType*> Types;
};

}  // namespace

template <>
struct RegistryTraits<FuzzType> : DefaultRegistryTraits {
    static constexpr DynamicVectorClass<FuzzType*>* Registry = &FuzzType::Types;
};

namespace {

FuzzType::FuzzType(const char* name)
    : AbstractTypeClass(name)
{
    Registry::Enter(this);
}

FuzzType::~FuzzType()
{
    Registry::Leave(this);
}

TypeMaker Fuzz_Makers(RTTIType)
{
    return &Make_Type<FuzzType>;
}

void Load(GameINIClass& ini, std::string_view text)
{
    BufferStraw straw(text.data(), static_cast<int32_t>(text.size()));
    ini.Load_Straw(straw, false, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    GameINIClass rules_ini;
    GameINIClass map_ini;
    Load(rules_ini, input.substr(0, split));
    if (split != std::string_view::npos) {
        const std::string_view rest = input.substr(split + 1);
        const std::size_t art = rest.find('\0');
        Load(map_ini, rest.substr(0, art));
        if (art != std::string_view::npos) {
            Load(ArtINI, rest.substr(art + 1));
        }
    }

    RulesClass rules;
    Rules = &rules;
    rules.Initialize(rules_ini);
    rules.Process(map_ini);

    Run_Rules_Steps(rules, map_ini, Fuzz_Makers);
    int32_t entries = 0;
    for (const RulesStep& step : Rules_Steps()) {
        if (step.ListOf != RTTI_NONE) {
            entries += map_ini.Entry_Count(step.Section);
        }
    }
    if (FuzzType::Types.Count() > entries) {
        std::abort();
    }
    // The mission controls' rates stay within what a handler's delay holds.
    for (MissionControlClass& control : MissionControl) {
        if (!(control.Rate >= 0.0 && control.Rate <= MissionControlClass::MAXIMUM_RATE) ||
            !(control.AARate >= 0.0 && control.AARate <= MissionControlClass::MAXIMUM_RATE)) {
            std::abort();
        }
        control = MissionControlClass();
    }
    FuzzType::Registry::Empty();
    Empty_Rules_Registries();
    // The sides too, which a rules reading keeps.
    Empty_Type_Registries();
    ArtINI.Clear();
    Rules = nullptr;
    return 0;
}
