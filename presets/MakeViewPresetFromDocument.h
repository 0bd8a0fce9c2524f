// A view preset of the document's current state.
#pragma once

#include <memory>
#include <string>

#include "MakeViewPreset.h"

class QxData;

// The current camera (position, orientation, vertical field of view), speed
// level and eye height, the document time, observer place and sun azimuth,
// the current object set and a copy of its lights.
std::shared_ptr<ViewPreset> MakeViewPreset(QxData& document, const std::string& name, bool recordSun);
