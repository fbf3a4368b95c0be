#pragma once
#include <string>

// Maps a Windows file name onto this file system. '\' separates folders like
// '/'. Each part of the path is taken as it is when that exists, otherwise as
// the one entry of its folder that matches it with ASCII case folded (folders
// are scanned once and their listings cached). Parts that match nothing are
// kept as written, so a name for a file still to be created resolves to the
// path it will get. An empty or null name gives an empty result.
std::string Resolve_File_Name(const char* name);
