// Shared by the shadow caster and receiver programs: where a point lies in a
// light's shadow map. Point and spot lights store the distance to the light
// over the light's range; directional lights the distance along the light
// over twice the range, around the world origin. Both sides compute it the
// same way, so the stored and the looked-up depth always agree.
float LightDepth(vec3 worldPosition, vec4 lightPosition, vec4 lightAttenuation)
{
    float range = max(lightAttenuation.x, 1e-6);
    if (lightPosition.w == 0.0)
        return 0.5 + dot(worldPosition, -lightPosition.xyz) / (2.0 * range);
    return length(worldPosition - lightPosition.xyz) / range;
}
