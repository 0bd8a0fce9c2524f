#include "ShadowModeChoice.h"

// Modes 1 and 2 both show as entry 1, so mode 2 reads back as mode 1; entry 2 selects mode 3 and
// entry 3 selects mode 4.
int ShadowChoiceFromMode(int mode) {
    static const int kEntries[] = {0, 1, 1, 2, 3};
    return mode >= 0 && mode < 5 ? kEntries[mode] : -1;
}

int ShadowModeFromChoice(int entry) {
    static const int kModes[] = {0, 1, 3, 4};
    return entry >= 0 && entry < 4 ? kModes[entry] : -1;
}
