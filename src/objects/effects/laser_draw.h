#pragma once

// A laser line drawn for a few frames.
class LaserDrawClass {
};
