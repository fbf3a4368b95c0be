#pragma once
#include "display/game_map_interface.h"

// The root of the screen layers. The screen is one static object that is
// never counted or deleted through its interface: AddRef and Release answer 1.
class GScreenClass : public IGameMap {
public:
    virtual ~GScreenClass() = default;

    // IUnknown: the screen answers for IUnknown and IGameMap.
    HRESULT QueryInterface(const IID& iid, void** object) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
};
