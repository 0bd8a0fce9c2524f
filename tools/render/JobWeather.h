// The weather of a render job, made to repeat: the sky's generator is seeded
// with the job's seed, the weather runs on a clock of its own and reaches
// each image's moment in fixed steps from its start. The weather at a moment
// thus depends on the seed, the package and the moment alone, so that an
// image comes out the same rendered alone, in any slice or in the whole run.
#pragma once

#include "atmosphere/MillisecondTimer.h"

#include <cstdint>

class EmbeddedView;

class JobWeather {
public:
    // Steps of the weather's time: the precipitation's own step, fine
    // enough for a tour at 50 frames a second.
    static constexpr unsigned kStepMs = 20;

    // `view` without a working sky leaves nothing to do.
    JobWeather(EmbeddedView* view, std::uint32_t seed);
    ~JobWeather();  // the sky gets the system clock back and draws as the viewer does
    JobWeather(const JobWeather&) = delete;
    JobWeather& operator=(const JobWeather&) = delete;

    // The weather at `momentMs` of the job: made anew from the seed for the
    // first image and whenever the moment lies before the last one, else
    // carried on in steps. Then the cloud shadows are made for it.
    void ShowMoment(unsigned momentMs);

    // An image's weather moment: its playing time in whole steps.
    static unsigned MomentOf(double seconds);

private:
    struct Clock : Welkin::MillisecondTimer {
        unsigned ms = 0;
        unsigned GetMilliseconds() const override { return ms; }
    };
    void Restart();

    EmbeddedView* view_;
    std::uint32_t seed_;
    Clock clock_;
    bool started_ = false;
};
