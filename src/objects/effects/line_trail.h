#pragma once

// A fading line that follows a moving object.
class LineTrail {
};
