#pragma once
#include <span>
#include <string>
#include <vector>

#include "foundation/row_owner.h"

// Every row table's list of the rows still missing, in one place: each
// table once, by the name of its global, with the list that gives its
// {row, owner} pairs. A new row table adds its line here (a test checks the
// list against the headers that declare one).
//
//   for (const std::string& line : Missing_Row_Lines("radar")) {
//       std::puts(line.c_str());  // "ScreenRows\tRadar_Click\tradar"
//   }
struct MissingRowList {
    // The table's global, e.g. "ScreenRows"; a list whose rows sit in no
    // global stands for its table by its own name.
    const char* Table;
    // The function that lists its missing rows, e.g. "Screen_Missing_Rows".
    const char* Function;
    std::vector<RowOwner> (*Rows)();
};

std::span<const MissingRowList> Missing_Row_Lists();

// Every missing row as "TABLE\tROW\tOWNER", sorted in byte order; with an
// owner, only the rows of exactly that owner. A row without an owner has an
// empty one.
std::vector<std::string> Missing_Row_Lines(const char* owner = nullptr);
