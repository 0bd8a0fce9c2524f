// One timed frame of a camera animation.
#pragma once

#include <cstdint>
#include <vector>

#include "SceneRecords.h"

class DataStreamReader;
class DataStreamWriter;

struct AnimationFrame {
    double time = 0;  // seconds from the start; frames are ordered by time
    Vector3f position;
    Quaternionf orientation;
    float fieldOfView = 0;
    double sunTime = 0;  // 0 or less: the frame carries no sun data
    double latitude = 0;
    double longitude = 0;
    float sunAzimuth = 0;
    int objectSet = 0;
    std::vector<SceneLight> lights;  // stored from version 2003 on

    void ReadFrom(DataStreamReader& in, std::uint32_t version);
    void WriteTo(DataStreamWriter& out, std::uint32_t version) const;
    static std::size_t MinimumRecordBytes(std::uint32_t version);
};
