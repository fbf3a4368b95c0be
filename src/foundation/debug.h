#pragma once

// printf-style debug prints. Mono_Printf goes to the sink when one is set
// (the debug text screen installs it) and nowhere otherwise; the compiler
// checks the arguments either way. Empty_Function never prints.
void Mono_Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Empty_Function(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives each formatted Mono_Printf text (at most 255 characters), from
// whichever thread printed it. Null: no sink.
using MonoSink = void (*)(const char* text);
void Set_Mono_Sink(MonoSink sink);
