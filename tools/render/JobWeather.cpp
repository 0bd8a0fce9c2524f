/*
 * Drives a sky's weather from a private millisecond clock for the length of a render job. The
 * constructor gives the sky that clock and puts it in still-image mode. ShowMoment either replays
 * the weather from the seed or steps forward to the moment asked for. The destructor gives the sky
 * back its own timer. Because clock_ holds the last moment shown, asking for moments in rising
 * order avoids replays.
 */
#include "JobWeather.h"

#include "EmbeddedView.h"
#include "atmosphere/Atmosphere.h"

#include <algorithm>
#include <cmath>

namespace {
Welkin::Atmosphere* WorkingSky(EmbeddedView* view) {
    Welkin::Atmosphere* atmosphere = view ? view->GetAtmosphere() : nullptr;
    return atmosphere && atmosphere->IsInitialized() ? atmosphere : nullptr;
}
}  // namespace

JobWeather::JobWeather(EmbeddedView* view, std::uint32_t seed) : view_(view), seed_(seed) {
    if (Welkin::Atmosphere* sky = WorkingSky(view_)) {
        sky->GetConditions().SetMillisecondTimer(&clock_);
        sky->SetStillImages(true);
    }
}

JobWeather::~JobWeather() {
    if (Welkin::Atmosphere* sky = WorkingSky(view_)) {
        sky->GetConditions().SetMillisecondTimer(nullptr);
        sky->SetStillImages(false);
        sky->RestartWeatherClock();
    }
}

// For example, 1.234 s is 1234 ms, or 61.7 steps, which rounds to 62 and gives 1240 ms; zero,
// negative and NaN seconds all give 0.
unsigned JobWeather::MomentOf(double seconds) {
    // Beyond about 49 days the milliseconds would wrap; no tour is that long.
    if (!(seconds > 0.0)) return 0;
    const double steps = std::round(std::min(seconds, 4.0e6) * 1000.0 / kStepMs);
    return static_cast<unsigned>(steps) * kStepMs;
}

void JobWeather::Restart() {
    Welkin::Atmosphere* sky = WorkingSky(view_);
    // The seed is set before the background is applied and before the clock is zeroed, so the new
    // weather starts from the seed's first number at moment 0.
    view_->SetWeatherSeed(seed_);
    // The package's weather seeded anew, from the seed's first number on.
    view_->ApplyBackground(true);
    clock_.ms = 0;
    sky->RestartWeatherClock();
    sky->FinishCloudPreparation();
    // Storms start their lightning at the weather's moment 0 too.
    sky->AdvanceWeather();
    started_ = true;
}

void JobWeather::ShowMoment(unsigned momentMs) {
    Welkin::Atmosphere* sky = WorkingSky(view_);
    if (!sky) return;
    // Rounds down to a whole step, so 1250 becomes 1240 and the loop below stops exactly on the
    // moment.
    momentMs -= momentMs % kStepMs;
    if (!started_ || momentMs < clock_.ms) Restart();
    while (clock_.ms < momentMs) {
        clock_.ms += kStepMs;
        sky->AdvanceWeather();
    }
    sky->PrepareStillImage();
}
