#pragma once

// printf-style debug prints.  This build has no debug output: both do
// nothing, but the compiler still checks their arguments.
void Mono_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Empty_Function(const char* format, ...) __attribute__((format(printf, 1, 2)));
