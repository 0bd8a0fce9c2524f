// The one way into playback from the program: the digit keys of the view and
// the presets panel both come here.
#pragma once

#include <memory>

class IPresetFrame;
class Preset;

// Plays `preset` in the frame's open document: its skipTransition follows the
// frame's transition preference, then Play runs with the frame's loop guard
// set. Refused (false) while another loop runs, while a document opens or
// when none is open. Errors of the engine or the program are logged and shown;
// the frame's state comes back on every way out.
bool PlayPresetInFrame(IPresetFrame& frame, const std::shared_ptr<Preset>& preset);
