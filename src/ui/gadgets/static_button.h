#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/rect.h"
#include "foundation/wide_char.h"
#include "ui/gadget.h"

// A static wide text that puts back what lay under it before each print.
class StaticButtonClass : public GadgetClass {
public:
    StaticButtonClass();
    // Width and height -1: the text's size in the current font. The ID is
    // not kept.
    StaticButtonClass(uint32_t id, const WideChar* text, uint32_t style, int32_t x, int32_t y, int32_t width = -1,
                      int32_t height = -1);

    bool Draw_Me(bool forced) override;
    // Copies the text; with resize the old area is restored and the gadget
    // takes the new text's size.
    virtual void Set_Text(const WideChar* text, bool resize);
    virtual void Draw_Background();
    virtual void Draw_Text(const WideChar* text);

    // The pixels under the gadget, the area and pixel width they came from:
    // taken again whenever the area or the surface's depth changes.
    std::vector<uint32_t> Background;
    TRect<int32_t> BackgroundRect;
    int32_t BackgroundDepth = 0;
    std::unique_ptr<WideChar[]> Text;
    uint32_t Style = 2;

private:
    void Restore_Background();
};
