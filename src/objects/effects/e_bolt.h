#pragma once

// An electric bolt drawn between two points.
class EBolt {
};
