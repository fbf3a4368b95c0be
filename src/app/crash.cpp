/*
 * Supplies the installer that WinMain calls just before Main_Game.
 */
#include "app/crash.h"

void Install_Crash_Handler()
{
}
