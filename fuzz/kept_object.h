#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#include <sanitizer/lsan_interface.h>
#define KEPT_OBJECT_LSAN 1
#endif
#endif

// A T made once and kept to the end of the run: its teardown would need
// globals that exit destroys first, so what it holds is no leak.
//
//   static Battle& battle = Make_Kept<Battle>();
template <class T>
T& Make_Kept()
{
#ifdef KEPT_OBJECT_LSAN
    __lsan_disable();
#endif
    T* const object = new T;
#ifdef KEPT_OBJECT_LSAN
    __lsan_enable();
#endif
    return *object;
}
