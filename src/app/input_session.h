#pragma once

// The input session the command line asked for (InputSessionMode): the
// recorder set up with 1000 windows and a ring of 0x19000 bytes, recording
// or playing back "session.ipb". False when none was asked for or it could
// not start; the program then runs without one.
bool Start_Input_Session();
// Ends it at the program's end; nothing when none runs.
void End_Input_Session();
