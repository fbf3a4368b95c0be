#pragma once

// The proximity fuse of a projectile.
class FuseClass {
};
