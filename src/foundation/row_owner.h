#pragma once

// A step of one part of the game that another part carries out, still empty
// (a null entry of a row table), and the title of the work that fills it.
struct RowOwner {
    const char* Row;
    const char* Owner;
};

// Appends {"name", owner} to `list` while `rows.name` is still null.
#define LIST_MISSING_ROW(list, rows, name, owner) \
    if ((rows).name == nullptr) {                 \
        (list).push_back({#name, owner});         \
    }
