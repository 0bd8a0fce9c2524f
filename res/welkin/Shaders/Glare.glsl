// Glare round a bright light: fine radial flare lines and a bloom that fall off
// with the distance from the disc, and the lenticular halo ring, as light
// scatters in the eye.

uniform mat4 modelViewProj;
uniform vec4 flare;  // number of lines, falloff exponent, strength, disc radius / glare radius
uniform vec4 shape;  // flare lines on, halo on, halo radius and half width (fractions of the glare radius)
uniform vec4 centre, right, upAxis;  // the quad: centre and half-axes, camera-relative
uniform vec4 tint;
varying vec2 uv;

#ifdef VERTEX
attribute vec4 position;  // corner, -1 or 1 along each axis
attribute vec2 texCoord;
void main() {
    uv = texCoord;
    vec3 p = centre.xyz + right.xyz * position.x + upAxis.xyz * position.y;
    vec4 clip = modelViewProj * vec4(p, 1.0);
    gl_Position = vec4(clip.xy, clip.w, clip.w);
}
#endif

#ifdef FRAGMENT
void main() {
    vec2 q = uv * 2.0 - 1.0;
    float r = length(q);
    if (r >= 1.0) discard;
    float angle = atan(q.y, q.x);
    // Without the lines the bloom keeps their mean brightness (0.55 + 0.45 * 5/16).
    float lines = shape.x > 0.5 ? 0.55 + 0.45 * pow(abs(sin(angle * flare.x * 0.5)), 6.0) : 0.69;
    float disc = max(flare.w, 1e-3);
    float bloom = pow(disc / max(r, disc), flare.y) * (1.0 - r);
    vec3 light = vec3(bloom * lines);
    if (shape.y > 0.5 && shape.w > 0.0) {
        // The lens splits the ring by wavelength: blue on the inside, red on the outside.
        float d = (r - shape.z) / shape.w;
        vec3 ring = exp(-4.0 * vec3((d - 0.5) * (d - 0.5), d * d, (d + 0.5) * (d + 0.5)));
        light += 0.08 * ring * (1.0 - r);
    }
    gl_FragColor = vec4(tint.rgb * flare.z * light, 1.0);
}
#endif
