/*
 * A storm cell placed relative to a cloud layer by an offset. Prepare builds its Thunderstorm and
 * registers the cell with the Atmosphere as a sorted drawable, and the destructor destroys the
 * storm before unregistering it. Lightning origins lie on a grid of column tops across the cell.
 * SetLightningLight records a flash, and Draw emits one horizontal glow quad whose brightness is
 * the flash intensity relative to peakLight.
 */
#include "atmosphere/StormCell.h"

#include "atmosphere/Atmosphere.h"
#include "atmosphere/CloudLayer.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/Thunderstorm.h"
#include "atmosphere/WeatherDrawer.h"

#include <algorithm>
#include <cmath>

namespace Welkin {

namespace {
float F(double v) { return static_cast<float>(v); }
}  // namespace

StormCell::StormCell(Atmosphere* a, const CloudLayer& l, const Vector3& o, const Vector3& s)
    : atmosphere(a), layer(l), offset(o), size(s) {
    Configuration::Get("storm-cell-column", column);
    Configuration::Get("lightning-light", peakLight);
    // The negated comparisons also replace NaN values.
    if (!(column > 1.0)) column = 500.0;
    if (!(peakLight > 0.0)) peakLight = 1e10;
}

StormCell::~StormCell() {
    storm.reset();
    if (atmosphere) atmosphere->RemoveSortedDrawable(this);
}

void StormCell::Prepare(RandomNumberGenerator& random) {
    // Any earlier storm is destroyed before the new one is built.
    storm.reset();
    storm = std::make_unique<Thunderstorm>(atmosphere, *this, random);
    if (atmosphere) atmosphere->AddSortedDrawable(this);
}

Vector3 StormCell::GetStormBaseCentre() const {
    return Vector3(layer.GetPositionX(), layer.GetBaseAltitude(), layer.GetPositionZ()) + offset;
}

void StormCell::GetLightningOrigins(std::vector<Vector3>& offsets) const {
    // A box shows the top of every column.
    const int nx = std::clamp(static_cast<int>(size.x / column), 1, 64);
    const int nz = std::clamp(static_cast<int>(size.z / column), 1, 64);
    for (int i = 0; i < nx; ++i)
        for (int k = 0; k < nz; ++k)
            offsets.emplace_back((i + 0.5) * size.x / nx - size.x * 0.5, size.y, (k + 0.5) * size.z / nz - size.z * 0.5);
}

void StormCell::SetLightningLight(const Vector3& o, const Vector3& color, double intensity) {
    // The height is dropped, so the flash sits on the cloud base.
    lightOffset = Vector3(o.x, 0.0, o.z);  // the flash shows on the cloud base
    lightColor = color;
    // A negative intensity becomes 0, which Draw treats as no flash.
    lightIntensity = std::max(0.0, intensity);
}

void StormCell::Draw() {
    if (lightIntensity <= 0.0 || !atmosphere) return;
    WeatherDrawer* drawer = atmosphere->GetWeatherDrawer();
    if (!drawer) return;
    const Vector3 camera = atmosphere->GetCameraPosition();
    const Vector3 centre = GetPosition();
    // A horizontal disc of light under the cloud, as wide as the cloud.
    const double radius = 0.5 * std::max(size.x, size.z);
    // An intensity of 5e9 against a peak of 1e10 gives 0.5. Brighter flashes cap at 1.
    const double level = std::min(1.0, lightIntensity / peakLight);
    const Vector3 ax(radius, 0, 0), az(0, 0, radius);
    const Vector3 corners[4] = {centre - ax - az, centre + ax - az, centre + ax + az, centre - ax + az};
    const float u[4] = {0, 1, 1, 0}, v[4] = {0, 0, 1, 1};
    std::vector<WelkinVertex> quad;
    for (int k = 0; k < 4; ++k)
        quad.push_back(WelkinVertex{F(corners[k].x), F(corners[k].y), F(corners[k].z), 1.0f, u[k], v[k],
                                    F(lightColor.x * level), F(lightColor.y * level), F(lightColor.z * level), F(level)});
    drawer->DrawSkyQuads(WeatherDrawer::kLightningGlow, quad, camera, true);
}

}  // namespace Welkin
