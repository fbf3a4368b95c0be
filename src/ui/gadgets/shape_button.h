#pragma once
#include <cstdint>

#include "foundation/rect.h"
#include "ui/gadgets/toggle.h"

class ConvertClass;
class ShapeFile;

// The window shape buttons clip to; the video mode's change sets it.
inline TRect<int> GadgetScreenWindow{0, 0, 640, 400};
// The converter shape buttons draw through by default; null until the
// interface palette is made.
inline ConvertClass* GadgetDrawer = nullptr;

// A button drawn from a shape: frame 0 normal, 1 pressed, 2 disabled, and
// while flashing with FlashFrames 3 and 4 for the lit phase.
class ShapeButtonClass : public ToggleClass {
public:
    ShapeButtonClass();
    // Sized by the shape's frame; a non-zero width or height replaces it.
    ShapeButtonClass(uint32_t id, const ShapeFile* shape, int32_t x, int32_t y, int32_t width = 0, int32_t height = 0,
                     bool translucent = false);
    ~ShapeButtonClass() override;
    ShapeButtonClass(const ShapeButtonClass&) = delete;

    bool Draw_Me(bool forced) override;
    virtual void Set_Shape(const ShapeFile* shape, int32_t width = 0, int32_t height = 0);
    void Set_Shape_Owned(bool owned) { IsShapeOwned = owned ? 1 : 0; }
    void Free_Shape();

    bool Set_Flash(int32_t rate, int32_t delay, bool phase);
    bool Stop_Flash();
    bool Is_Flashing() const { return FlashRate != 0; }
    bool Get_Flash_State() const { return FlashOn != 0; }
    // Once a frame: true when the look changed.
    bool Flash_AI();
    // The frame the button shows now.
    int32_t Shape_Frame() const;

    uint8_t FlashOn = 0;
    int32_t FlashRate = 0;
    int32_t FlashCountdown = 0;
    uint8_t FlashFrames = 0;
    int32_t DrawX = 0;
    int32_t DrawY = 0;
    uint8_t DrawOnSidebar = 0;
    ConvertClass* Drawer = nullptr;
    uint8_t WasDrawn = 0;
    uint8_t IsTranslucent = 0;
    const ShapeFile* Shape = nullptr;
    uint8_t IsShapeOwned = 0;
};
