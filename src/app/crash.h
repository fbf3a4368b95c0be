#pragma once

// Makes the crash handler the process's handler of faults.
void Install_Crash_Handler();
