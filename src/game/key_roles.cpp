/*
 * Pairs the left and right modifier keys into click roles, tested through the keyboard queue.
 */
#include "game/key_roles.h"

#include "game/keyboard.h"
#include "platform/win32/input.h"

KeyRole KeyForceMove{VK_LMENU, VK_RMENU};
KeyRole KeyForceFire{VK_LCONTROL, VK_RCONTROL};
KeyRole KeySelection{VK_LSHIFT, VK_RSHIFT};

bool Key_Role_Held(const KeyRole& role)
{
    return Keyboard != nullptr && (Keyboard->Down(role.First) || Keyboard->Down(role.Second));
}
