#pragma once

// The flight of a piece of debris that bounces off the ground.
class BounceClass {
};
