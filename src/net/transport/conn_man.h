#pragma once

// How the game talks to the other players, whatever the medium.
class ConnManClass {
};
