#pragma once
// Which virtual slots a class declares itself and which still wait for an
// owner. When an owner arrives its entries flip; the lists then lose them.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace slot_check {

template <class M>
struct MemberClass;
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...)> {
    using Type = C;
};
template <class C, class R, class... A>
struct MemberClass<R (C::*)(A...) const> {
    using Type = C;
};

struct Slot {
    const char* Name;
    bool Declared;
    // Null: built.
    const char* Owner;
};

template <std::size_t N>
void Expect_Slots(const Slot (&slots)[N])
{
    for (const Slot& slot : slots) {
        EXPECT_EQ(slot.Declared, slot.Owner == nullptr)
            << slot.Name << (slot.Owner != nullptr ? std::string(" is now built: drop its owner ") + slot.Owner
                                                   : std::string(" is missing"));
    }
}

}  // namespace slot_check

// Whether the class itself declares (or overrides) the member function.
#define DECLARES(Class, name)                                                                     \
    []<class T>() {                                                                               \
        if constexpr (requires { &T::name; }) {                                                   \
            return std::is_same_v<typename slot_check::MemberClass<decltype(&T::name)>::Type, T>; \
        } else {                                                                                  \
            return false;                                                                         \
        }                                                                                         \
    }.template operator()<Class>()

#define BUILT(Class, name) slot_check::Slot{#Class "::" #name, DECLARES(Class, name), nullptr}
#define PENDING(Class, name, owner) slot_check::Slot{#Class "::" #name, DECLARES(Class, name), owner}
