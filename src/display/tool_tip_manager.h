#pragma once

// The tips shown when the mouse rests over a control.
class ToolTipManager {
};
