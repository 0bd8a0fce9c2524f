#pragma once

#include "atmosphere/Vector3.h"

namespace Welkin {

// Standard atmospheric refraction (10 degC, 1010 hPa): the air lifts a body near
// the horizon by about half a degree, so the sun is still seen whole when its
// geometric centre is already 0.83 degree below the horizon. Saemundsson's form
// turns true altitudes into apparent ones, Bennett's the other way.
class Refraction {
public:
    // Lift in arcminutes of a body at a true (geometric) altitude, degrees.
    // Below -1 degree (where the formula is no longer meaningful and the body is
    // not seen) the lift fades linearly to 0 at -5 degrees.
    static double LiftArcminutes(double trueAltitudeDegrees);
    static double ApparentAltitude(double trueAltitudeDegrees);
    // Bennett: refraction in arcminutes at an apparent altitude, degrees.
    static double BennettArcminutes(double apparentAltitudeDegrees);
    // A unit direction lifted toward `up` by the refraction at its altitude,
    // keeping its azimuth.
    static Vector3 Apply(const Vector3& direction, const Vector3& up);
};

}  // namespace Welkin
