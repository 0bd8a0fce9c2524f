// Cumulus particles: camera-facing quads round each particle's centre, lit by
// the light that reached the particle (vertex colour) through the phase
// function, plus the sky's ambient light, with a fixed per-particle variation
// of brightness, faded into the fog with distance.

uniform mat4 modelViewProj;   // cloud-local metres to clip space
uniform vec4 cameraRight, cameraUp;  // the screen's axes in the host frame
uniform vec4 eye;             // camera position relative to the cloud
uniform vec4 lightDirection;  // unit vector toward the sun or moon
uniform vec4 ambient;         // sky ambient times the ambient scattering
uniform vec4 phase;           // kind, g1, g2, f
uniform vec4 params;          // colour randomness, fade, fog density, flash
uniform vec4 fogColor;
uniform vec4 haze;            // density, depth of the haze layer
uniform vec4 hazeColor;
uniform vec4 screen;          // pixels per unit of size over clip w; least particle size in pixels
uniform sampler2D image;
varying vec2 uv;
varying vec4 shade;

#ifdef VERTEX
attribute vec4 position;  // particle centre (xyz) and half the quad's side (w)
// The corner, 0 or 1 along each axis. x also carries twice the particle's
// brightness seed, |fmod(x + y + z, 100)| of its offset from its cloud's base
// in sixteenths, so that clouds drawn together from one origin keep it; y also
// carries twice the particle's share of the flash in 256ths.
attribute vec2 texCoord;
attribute vec4 color;     // scattered light without the phase function; opacity

float HenyeyGreenstein(float g, float c) {
    return (1.0 - g * g) / pow(1.0 + g * g - 2.0 * g * c, 1.5);
}

float Phase(float c) {
    c = clamp(c, -1.0, 1.0);
    if (phase.x < 0.5) return 1.0;
    if (phase.x < 1.5) return 1.0 + 0.2 * c;
    if (phase.x < 2.5) {
        float a = acos(c);
        return (sin(a) + (3.14159265 - a) * c) * 8.3775804;
    }
    if (phase.x < 3.5) return 0.75 * (1.0 + c * c);
    return phase.w * HenyeyGreenstein(phase.y, c) + (1.0 - phase.w) * HenyeyGreenstein(phase.z, c);
}

void main() {
    float seed = floor(texCoord.x * 0.5);
    float flashShare = floor(texCoord.y * 0.5) / 256.0;
    uv = vec2(texCoord.x - 2.0 * seed, texCoord.y - 2.0 * floor(texCoord.y * 0.5));
    vec3 centre = position.xyz;
    vec2 corner = uv * 2.0 - 1.0;
    // A particle smaller on the screen than the least size is drawn at that
    // size, its opacity cut by the ratio of the areas.
    float w = max((modelViewProj * vec4(centre, 1.0)).w, 0.001);
    float pixels = 2.0 * position.w * screen.x / w;
    float grow = pixels > 0.0 && pixels < screen.y ? screen.y / pixels : 1.0;
    vec3 p = centre + (cameraRight.xyz * corner.x + cameraUp.xyz * corner.y) * position.w * grow;
    gl_Position = modelViewProj * vec4(p, 1.0);

    vec3 toParticle = centre - eye.xyz;
    float distance = length(toParticle);
    float c = dot(lightDirection.xyz, toParticle / max(distance, 0.001));
    float variation = (seed + 0.5) / 16.0 * 0.01 * params.x + (1.0 - params.x);
    vec3 lit = color.rgb * Phase(c) + ambient.rgb;
    vec3 rgb = lit * variation;
    // The haze the sky shows lies over the cloud too: the way through the
    // haze layer is the part of the line of sight below its top.
    if (haze.x > 0.0) {
        float rise = max(toParticle.y, 1.0);
        float path = distance * min(1.0, haze.y / rise);
        float level = max(rgb.r, max(rgb.g, rgb.b));
        rgb = mix(rgb, hazeColor.rgb * level, 1.0 - exp(-haze.x * path));
    }
    float fog = exp(-params.z * distance);
    // Lightning inside the cloud, strongest near the bolt: its light also
    // scatters in the rain between the cloud and the eye, so a flash shows
    // even where the fog hides the cloud's own shading.
    vec3 flash = vec3(0.85, 0.85, 1.0) * params.w * flashShare * variation * (0.5 + 0.5 * fog);
    shade = vec4(mix(fogColor.rgb, rgb, fog) + flash, color.a * variation * params.y / (grow * grow));
}
#endif

#ifdef FRAGMENT
void main() {
    vec4 t = texture2D(image, uv);
    float a = shade.a * t.a;
    gl_FragColor = vec4(shade.rgb * a, a);  // weighted by coverage
}
#endif
