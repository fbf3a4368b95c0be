#pragma once

// One building of a computer player's base plan.
class BaseNodeClass {
};

// A computer player's base plan: the buildings it means to have, in building
// order.
class BaseClass {
};
