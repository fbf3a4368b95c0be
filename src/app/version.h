#pragma once

// The program's version and the range of versions it plays with.
class VersionClass {
};

extern VersionClass ProgramVersion;
