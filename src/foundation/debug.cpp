#include "foundation/debug.h"

void Mono_Printf(const char*, ...) {}

void Empty_Function(const char*, ...) {}
