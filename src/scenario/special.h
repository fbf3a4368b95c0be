#pragma once

// The game options word of a scenario.
class SpecialClass {
};
