#pragma once

namespace Welkin {

class RandomNumberGenerator;

// Draws the sizes of a cumulus layer's clouds, largest first. The layer sets
// the area and coverage, resets the generator and then asks for sizes until
// there are none left.
class CloudGenerator {
public:
    virtual ~CloudGenerator() = default;
    virtual void Reset() = 0;
    // The next cloud's width (x), depth (z) and height (up) in metres; false
    // when the layer has all its clouds.
    virtual bool Next(RandomNumberGenerator& random, double& width, double& depth, double& height) = 0;

    void SetArea(double squareMetres) { area = squareMetres; }
    void SetCoverage(double c) { coverage = c; }
    double GetArea() const { return area; }
    double GetCoverage() const { return coverage; }

protected:
    double coverage = 0.5;
    double area = 0.0;
};

}  // namespace Welkin
