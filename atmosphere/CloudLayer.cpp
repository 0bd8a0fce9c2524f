/*
 * Gives every cloud layer its shared behaviour: seeding with the atmosphere's wind, horizontal
 * moves and wrap-around, timed fades, staged preparation and budgeted relighting, export, and a
 * binary save of its placement. Per-cloud state lives in relightDue, shown and appear, which run
 * parallel to clouds. A cloud is drawn only once UpdateClouds has grown it, lit it and marked it
 * shown. Light changes are judged against litDirection and litColor, and the remaining relighting
 * is spread over frames through relightCursor.
 */
#include "atmosphere/CloudLayer.h"

#include "atmosphere/Atmosphere.h"
#include "atmosphere/CloudDrawer.h"
#include "atmosphere/CloudSeedContext.h"
#include "atmosphere/Configuration.h"
#include "atmosphere/CumulusCloud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace Welkin {

CloudLayer::~CloudLayer() = default;

bool CloudLayer::SeedClouds(Atmosphere& atmosphere) {
    CloudSeedContext context;
    context.random = &atmosphere.GetRandom();
    context.drawer = atmosphere.GetCloudDrawer();
    context.atmosphere = &atmosphere;
    context.resourcePath = Atmosphere::GetResourcePath();
    double speed = 0.0, direction = 0.0;
    atmosphere.GetConditions().GetWind(baseAltitude, speed, direction);
    // Degrees become radians, and sin goes to East while cos goes to North, so a direction of 0
    // gives a wind due north and 90 a wind due east.
    const double a = direction * 0.0174532925;
    const Basis& basis = atmosphere.GetBasis();
    context.windVelocity = basis.East() * (std::sin(a) * speed) + basis.North() * (std::cos(a) * speed);
    if (!context.random) return false;
    return SeedClouds(context);
}

// Only x and z are used, so Move never changes the height of the layer, its drift or its clouds.
void CloudLayer::Move(const Vector3& displacement) {
    positionX += displacement.x;
    positionZ += displacement.z;
    const Vector3 flat(displacement.x, 0.0, displacement.z);
    drift += flat;
    for (auto& cloud : clouds) cloud->Move(flat);
}

void CloudLayer::WrapAround(const Vector3& camera) {
    if (!infinite) return;
    positionX = camera.x;
    positionZ = camera.z;
    for (auto& cloud : clouds) {
        Vector3 p = cloud->GetBasePosition();
        const double dx = p.x - positionX, dz = p.z - positionZ;
        // Whole layer widths, so a camera that jumped far still gets its clouds round it.
        if (extentX > 0.0 && std::fabs(dx) > extentX / 2.0) p.x -= extentX * std::round(dx / extentX);
        if (extentZ > 0.0 && std::fabs(dz) > extentZ / 2.0) p.z -= extentZ * std::round(dz / extentZ);
        if (p != cloud->GetBasePosition()) cloud->SetPosition(p);
    }
}

void CloudLayer::FadeIn(unsigned int durationMs, unsigned int nowMs) {
    fadeMode = kFadeIn;
    fadeDurationMs = durationMs;
    fadeStartMs = nowMs;
    fadeFactor = 0.0;
    // Enabling here lets the layer draw while its factor climbs from 0; only UpdateFade turns it
    // off again, at the end of a fade-out.
    enabled = true;
}

void CloudLayer::FadeOut(unsigned int durationMs, unsigned int nowMs) {
    fadeMode = kFadeOut;
    fadeDurationMs = durationMs;
    fadeStartMs = nowMs;
    fadeFactor = 1.0;
}

void CloudLayer::UpdateFade(unsigned int nowMs) {
    if (fadeMode == kNoFade) return;
    // t is the elapsed share of the fade: with 2000 ms and 500 ms gone, t is 0.25, giving 0.25
    // when fading in and 0.75 when fading out; a zero duration ends the fade at once.
    const double t = fadeDurationMs == 0
                         ? 1.0
                         : std::clamp(static_cast<double>(nowMs - fadeStartMs) / fadeDurationMs, 0.0, 1.0);
    if (fadeMode == kFadeIn) {
        fadeFactor = t;
    } else {
        fadeFactor = 1.0 - t;
        if (t >= 1.0) enabled = false;
    }
    if (t >= 1.0) fadeMode = kNoFade;
}

Vector3 CloudLayer::LightPosition(const Vector3& lightDirection) const {
    const Vector3 top(positionX, baseAltitude + thickness, positionZ);
    // For a 2000 by 2000 layer the light sits about 2828 m from the top centre.
    return top + lightDirection.Normalized() * std::sqrt(extentX * extentX + extentZ * extentZ);
}

bool CloudLayer::GrowCloud(std::size_t index, RandomNumberGenerator& random, Clock::time_point deadline) {
    Cloud& cloud = *clouds[index];
    const bool limited = deadline != Clock::time_point::max();
    while (!cloud.IsGrown()) {
        if (limited && Clock::now() >= deadline) return false;
        // CloudGrown runs whenever a growth step reports completion, so the kind can build what
        // depends on the finished shape.
        if (cloud.GrowTowardReady(random)) CloudGrown(index, random);
    }
    return true;
}

void CloudLayer::FinishPreparation(RandomNumberGenerator& random) {
    // Clouds grown here stay unshown; the next UpdateClouds finds them grown and then lights and
    // shows them whole, without a fade-in.
    for (std::size_t i = 0; i < clouds.size(); ++i) GrowCloud(i, random, Clock::time_point::max());
}

std::size_t CloudLayer::PendingCount() const {
    std::size_t pending = 0;
    for (std::size_t i = 0; i < clouds.size(); ++i) pending += IsShown(i) ? 0 : 1;
    return pending;
}

bool CloudLayer::IsReady() const {
    if (PendingCount() > 0) return false;
    for (std::size_t i = 0; i < clouds.size(); ++i)
        if (appear[i] < 1.0) return false;
    return true;
}

void CloudLayer::UpdateClouds(const Vector3& lightDirection, const Vector3& lightColor, unsigned int nowMs, double dt,
                              RandomNumberGenerator* random, Clock::time_point deadline) {
    lastRelit = 0;
    if (!enabled) return;
    relightDue.resize(clouds.size(), 1);
    shown.resize(clouds.size(), 0);
    appear.resize(clouds.size(), 1.0);
    const double fade = fadeFactor * opacityFactor;
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        // A cloud fading in gains dt / kAppearSeconds each frame: at dt 0.25 it is whole after
        // four frames.
        if (shown[i] && appear[i] < 1.0) appear[i] = std::min(1.0, appear[i] + std::max(0.0, dt) / kAppearSeconds);
        clouds[i]->SetFade(fade * appear[i]);
        clouds[i]->DecayFlash(dt);
    }
    Configuration::Get("cloud-relight-budget", relightBudget);
    Configuration::Get("disable-cloud-growth", growthDisabled);
    if (!growthDisabled && random)
        for (std::size_t i = 0; i < clouds.size(); ++i)
            if (shown[i]) clouds[i]->Grow(nowMs, *random);

    // A light that turned by more than about half a degree or changed its colour
    // by a few per cent calls for fresh lighting everywhere.
    const Vector3 l = lightDirection.Normalized();
    // acos(0.99996) is about 0.009 rad; the colour threshold is 2% of the colour's length, and the
    // floor of 0.05 means a dark light still needs a change above 0.001.
    const bool lightMoved = !drawnOnce || l.Dot(litDirection) < 0.99996 ||
                            (lightColor - litColor).Length() > 0.02 * std::max(0.05, lightColor.Length());
    if (lightMoved) {
        std::fill(relightDue.begin(), relightDue.end(), 1);
        litDirection = l;
        litColor = lightColor;
    }
    const Vector3 lightPosition = LightPosition(l);

    // The preparation of clouds seeded with their growth to come, in order,
    // until the deadline; each is lit as soon as it is grown. Its first
    // lighting is part of its preparation, outside the relighting budget (as
    // the layer's first drawn frame lights every cloud).
    const bool limited = deadline != Clock::time_point::max();
    int firstLit = 0;
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        if (shown[i]) continue;
        // A cloud that came grown (a deck, a cloud made whole) is lit and
        // shown at once, as on the layer's first frame.
        const bool cameGrown = clouds[i]->IsGrown();
        if (!cameGrown) {
            if (!random) continue;
            // A cloud that missed the deadline is taken up again next frame, and later clouds wait
            // behind it, so preparation keeps its order.
            if (!GrowCloud(i, *random, deadline)) break;
            if (limited && Clock::now() >= deadline) break;
        }
        clouds[i]->Relight(lightPosition, litDirection, litColor);
        relightDue[i] = 0;
        shown[i] = 1;
        // Only a cloud grown against a deadline starts from 0 and fades in; any other cloud
        // appears whole.
        appear[i] = limited && !cameGrown ? 0.0 : 1.0;
        clouds[i]->SetFade(fade * appear[i]);
        ++firstLit;
    }

    for (std::size_t i = 0; i < clouds.size(); ++i)
        if (shown[i] && clouds[i]->ShapeChanged()) relightDue[i] = 1;
    // On the first drawn frame every cloud may be relit; after that the configured budget applies,
    // and a negative budget counts as 0.
    const std::size_t budget = drawnOnce ? static_cast<std::size_t>(std::max(0, relightBudget)) : clouds.size();
    std::size_t done = 0;
    // A bolt's light inside a cloud first: it lasts only as long as the bolt.
    for (std::size_t i = 0; i < clouds.size() && done < budget; ++i) {
        if (!shown[i] || !clouds[i]->FlashRelightDue()) continue;
        clouds[i]->RelightFlash();
        ++done;
    }
    for (std::size_t n = 0; n < clouds.size() && done < budget; ++n) {
        // Relighting goes round from relightCursor: with 10 clouds all due, cursor 8, a budget of
        // 3 and no flashes, it relights 8, 9 and 0 and leaves the cursor at 1.
        const std::size_t i = (relightCursor + n) % clouds.size();
        if (!shown[i] || !relightDue[i]) continue;
        clouds[i]->Relight(lightPosition, litDirection, litColor);
        relightDue[i] = 0;
        ++done;
        // The cursor moves only when the budget runs out, so clouds passed over this frame come
        // first next frame.
        if (done == budget) relightCursor = (i + 1) % clouds.size();
    }
    lastRelit = firstLit + static_cast<int>(done);
    drawnOnce = true;
}

void CloudLayer::RelightAll(const Vector3& lightDirection, const Vector3& lightColor) {
    const Vector3 l = lightDirection.Normalized();
    const Vector3 lightPosition = LightPosition(l);
    shown.resize(clouds.size(), 0);
    relightDue.resize(clouds.size(), 1);
    for (std::size_t i = 0; i < clouds.size(); ++i) {
        if (!shown[i]) continue;  // lit when its preparation ends
        clouds[i]->Relight(lightPosition, l, lightColor);
        relightDue[i] = 0;
    }
    // Recording the light means the next UpdateClouds sees no change of light and does not mark
    // every cloud due again.
    litDirection = l;
    litColor = lightColor;
}

void CloudLayer::CollectDrawables(std::vector<SortedDrawable*>& out) const {
    if (!enabled) return;
    for (std::size_t i = 0; i < clouds.size(); ++i)
        if (IsShown(i)) out.push_back(clouds[i].get());
}

void CloudLayer::AddCloud(std::unique_ptr<Cloud> cloud) {
    if (!cloud) return;
    clouds.push_back(std::move(cloud));
    relightDue.resize(clouds.size(), 1);
    shown.resize(clouds.size(), 0);
    appear.resize(clouds.size(), 1.0);
    relightDue.back() = 1;
}

void CloudLayer::RemoveAllClouds() {
    clouds.clear();
    relightDue.clear();
    shown.clear();
    appear.clear();
    // The cursor returns to 0 so that later modulo walks start at the first cloud.
    relightCursor = 0;
}

bool CloudLayer::ExportClouds(const std::string& folder) const {
    if (folder.empty()) return false;
    int index = 0;
    for (const auto& cloud : clouds) {
        const auto* cumulus = dynamic_cast<const CumulusCloud*>(cloud.get());
        char name[32];
        // The index counts every cloud, so file numbers match positions in clouds and skip clouds
        // that are not cumulus.
        std::snprintf(name, sizeof name, "/%03d.wrl", index++);
        if (cumulus) cumulus->WriteSphereFile(folder + name);  // a file that can't be made is skipped
    }
    return true;
}

namespace {
constexpr std::uint32_t kStateMagic = 0x4C434C57;  // "WLCL"
constexpr std::uint32_t kStateVersion = 1;

template <typename T>
void Put(std::ofstream& out, const T& value) {
    out.write(reinterpret_cast<const char*>(&value), sizeof value);
}
template <typename T>
bool Take(std::ifstream& in, T& value) {
    return static_cast<bool>(in.read(reinterpret_cast<char*>(&value), sizeof value));
}
}  // namespace

bool CloudLayer::SaveState(const std::string& path) const {
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    Put(out, kStateMagic);
    Put(out, kStateVersion);
    // The nine doubles go out in this order, which RestoreState reads back into v[0] to v[8].
    for (double v : {positionX, positionZ, extentX, extentZ, baseAltitude, thickness, density, fadeFactor, opacityFactor})
        Put(out, v);
    Put(out, static_cast<std::uint8_t>(enabled));
    Put(out, static_cast<std::uint8_t>(infinite));
    Put(out, static_cast<std::uint32_t>(clouds.size()));
    for (const auto& cloud : clouds) {
        const Vector3& p = cloud->GetBasePosition();
        for (double v : {p.x, p.y, p.z}) Put(out, v);
    }
    return static_cast<bool>(out);
}

bool CloudLayer::RestoreState(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::uint32_t magic = 0, version = 0, count = 0;
    // A short read, a wrong magic or a wrong version refuses the file before the layer is touched.
    if (!in || !Take(in, magic) || !Take(in, version) || magic != kStateMagic || version != kStateVersion) return false;
    double v[9];
    for (double& d : v)
        if (!Take(in, d)) return false;
    std::uint8_t on = 0, endless = 0;
    if (!Take(in, on) || !Take(in, endless) || !Take(in, count)) return false;
    // Positions belong to the clouds this layer holds: a file of another seeding is refused whole.
    if (count != clouds.size()) return false;
    std::vector<Vector3> positions(count);
    for (Vector3& p : positions)
        if (!Take(in, p.x) || !Take(in, p.y) || !Take(in, p.z)) return false;
    // Fields are assigned only after every value has been read, so a refused file leaves the layer
    // as it was; drift and fade mode are not part of the file.
    positionX = v[0], positionZ = v[1], extentX = v[2], extentZ = v[3], baseAltitude = v[4], thickness = v[5];
    density = v[6], fadeFactor = v[7], opacityFactor = v[8];
    enabled = on != 0, infinite = endless != 0;
    // Positions are applied by index, so the clouds must be in the order they were saved in.
    for (std::size_t i = 0; i < count; ++i) clouds[i]->SetPosition(positions[i]);
    return true;
}

}  // namespace Welkin
