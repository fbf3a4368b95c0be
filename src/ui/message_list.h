#pragma once

// The lines of text over the game view, and the line the player types.
class MessageListClass {
};
