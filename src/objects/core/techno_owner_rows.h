#pragma once
#include <cstdint>
#include <vector>

#include "foundation/row_owner.h"
#include "objects/core/forward.h"

// The houses' books of a change of owner (ai/house_books.cpp).
void House_Book_Transfer(TechnoClass& techno, HouseClass& from, HouseClass& to, int32_t value);

// Steps of a change of owner that other parts of the game carry out. While
// an entry is null its step is skipped: no plan holds the techno and the
// houses keep no kill or destroyed-value records of the transfer.
struct TechnoOwnerStepRows {
    // The techno leaves the planning model's plans.
    void (*Planning_Forget)(TechnoClass& techno) = nullptr;
    // The new owner books the transfer as a kill: `value` (the type's cost
    // for the old owner) on its destroyed-value score, one on its unit or
    // building kill count against the old owner, and the old owner's last
    // attacker becomes the new owner's country.
    void (*Book_Transfer)(TechnoClass& techno, HouseClass& from, HouseClass& to, int32_t value) = ::House_Book_Transfer;
};
extern TechnoOwnerStepRows TechnoOwnerRows;

// The entries still null, each with the title of the work that fills it.
std::vector<RowOwner> Techno_Owner_Missing_Rows();
