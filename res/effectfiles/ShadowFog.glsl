// The scene fog as the fixed pipeline applies it: 1 is clear, 0 all fog.
// An exponential density wins; otherwise a linear range; otherwise no fog.
float FogFactor(vec4 fogParams, float distance)
{
    if (fogParams.x > 0.0) {
        float amount = fogParams.x * distance;
        return clamp(exp(-amount * amount), 0.0, 1.0);
    }
    if (fogParams.z > fogParams.y)
        return clamp((fogParams.z - distance) * fogParams.w, 0.0, 1.0);
    return 1.0;
}
