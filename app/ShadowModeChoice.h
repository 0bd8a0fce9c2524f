// The toolbar's shadow choice lists four entries for the five shadow modes:
// mode 2 (on when stopped, while the camera moves) is shown as mode 1.
#pragma once

// Entry of the choice ("Shadow On", "Shadow On When Stop", "Shadow Off",
// "Head Light") that shows a shadow mode; -1 for a mode outside 0 to 4.
int ShadowChoiceFromMode(int mode);

// Shadow mode that an entry of the choice selects; -1 for an unknown entry.
int ShadowModeFromChoice(int entry);
