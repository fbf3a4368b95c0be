#pragma once
#include <cstdint>

#include "foundation/wide_char.h"

// Shows a text with up to three buttons and waits for one: 0 for the first,
// 1 for the second, 2 for the third. A null or empty button text counts as
// absent; with none the box answers 0 at once. The last argument is not
// used.
//
// Until the game's own box lands this is the system box (MessageBoxA): one
// button is OK, two are Yes/No, three Yes/No/Cancel, so a headless run
// answers the first button and tests answer through
// Set_Message_Box_Handler.
int32_t Message_Box(const WideChar* text, const WideChar* button1, const WideChar* button2 = nullptr,
                    const WideChar* button3 = nullptr, int32_t unused = 0);
