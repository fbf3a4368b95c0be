#pragma once

// The ripple of an ion cannon blast across the ground.
class IonBlastClass {
};
