// A moment in universal time as the atmosphere's clock takes it.
#pragma once

#include "atmosphere/LocalTime.h"

inline Welkin::LocalTime Utc(int y, int mo, int d, int h, int mi, double s = 0.0) {
    Welkin::LocalTime t;
    t.year = y;
    t.month = mo;
    t.day = d;
    t.hour = h;
    t.minutes = mi;
    t.seconds = s;
    t.timeZone = 0.0;
    t.dst = false;
    return t;
}
