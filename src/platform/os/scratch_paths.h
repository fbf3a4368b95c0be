#pragma once
#include <string>

// Files and folders a process makes for itself alone (a tool's temporary
// output, a scratch folder) and removes once done with them. Whatever is
// still listed when the process ends through exit(), SIGINT, SIGTERM,
// SIGHUP or SIGQUIT, or a crash signal no one else handles, is removed
// then, a folder with all it holds; the signal then takes its usual course.
// A signal this process ignored or handles itself stays as it was, and a
// forked child never removes what its parent listed.
//
//   const int ticket = Scratch_Path_Add(folder);
//   ... use folder, remove it ...
//   Scratch_Path_Drop(ticket);

// Lists path (absolute, or relative to a working folder that stays). The
// ticket for Scratch_Path_Drop; -1 when the list is full or the path too
// long, and then nothing is removed for it at the end.
int Scratch_Path_Add(const std::string& path);

// Takes the ticket's path off the list, as once its owner removed or kept
// it. -1 is ignored.
void Scratch_Path_Drop(int ticket);

// Removes every path this process listed, and empties the list: what the
// end of the process does.
void Scratch_Paths_Remove();
