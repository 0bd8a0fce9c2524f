// 4x4 matrices with the row-vector convention of the fixed-function device
// transforms the sky back-end expects: a point is a row vector multiplied
// from the left (p' = p * M), so in A * B the transform A acts first and the
// translation sits in the last row.
#pragma once

#include <array>

using DeviceMatrix = std::array<double, 16>;  // row-major: element (row r, column c) at 4 * r + c

DeviceMatrix IdentityMatrix();
DeviceMatrix TranslationMatrix(double x, double y, double z);
// Rotations by `angle` radians, left-handed as the device defines them.
DeviceMatrix RotationXMatrix(double angle);
DeviceMatrix RotationYMatrix(double angle);
DeviceMatrix Multiply(const DeviceMatrix& a, const DeviceMatrix& b);
// Right-handed perspective projection with a vertical field of view (radians),
// aspect = width / height and the near and far plane distances.
DeviceMatrix PerspectiveFovRH(double fieldOfViewY, double aspect, double nearPlane, double farPlane);
