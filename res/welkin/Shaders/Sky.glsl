// The daylight and night sky: Perez distributions of luminance and chromaticity
// around the sun and around the moon, summed, seen through the eye's adaptation,
// turned into display RGB, then hazed toward the horizon. Compiled with SIMPLE
// defined (for devices that cannot run the whole), the brighter body alone.
// One file for both stages: the back-end defines VERTEX or FRAGMENT.

uniform mat4 modelViewProj;
uniform vec4 up;
varying vec3 skyColor;

#ifdef VERTEX
uniform vec4 luminanceScales;      // rod scale, cone scale
uniform vec4 kAndLdmaxAndToneMap;  // k, display maximum, display gamma, tone mapping on
uniform vec4 fog;                  // density, haze depth, full strength
uniform vec4 fogColor;
uniform vec4 horizonColor;         // the horizon's average colour all round
uniform mat4 XYZtoRGB;

vec3 toneMap(vec3 c) {
    if (kAndLdmaxAndToneMap.w < 0.5) return c / kAndLdmaxAndToneMap.y;
    float V = max(0.0, 1.039 * c.y - 0.702 * c.x + 0.433 * c.z);
    float rod = V * kAndLdmaxAndToneMap.x * luminanceScales.x;
    float cone = (1.0 - kAndLdmaxAndToneMap.x) * luminanceScales.y;
    return vec3(0.3 * rod + cone * c.x, 0.3 * rod + cone * c.y, 0.4 * rod + cone * c.z) / kAndLdmaxAndToneMap.y;
}

vec3 displayRange(vec3 c) {
    float lowest = min(c.r, min(c.g, c.b));
    if (lowest < 0.0) c -= vec3(lowest);
    float highest = max(c.r, max(c.g, c.b));
    if (highest > 1.0) c /= highest;
    return pow(max(c, vec3(0.0)), vec3(1.0 / kAndLdmaxAndToneMap.z));
}

attribute vec4 position;
uniform vec4 sunPos, moonPos;
uniform vec4 sunPerez, moonPerez;           // F(0, theta_body) for x, y, Y
uniform vec4 zenithPerez, zenithMoonPerez;  // zenith x, y, Y (kcd/m2)
uniform vec4 xPerezABC, xPerezDE, yPerezABC, yPerezDE, YPerezABC, YPerezDE;
uniform vec4 overcast;  // on, amount, factor, |sin sun elevation|

float perez(vec3 abc, vec2 de, float cosTheta, float gamma, float cosGamma) {
    float ct = max(cosTheta, 0.001);
    return (1.0 + abc.x * exp(abc.y / ct)) * (1.0 + abc.z * exp(de.x * gamma) + de.y * cosGamma * cosGamma);
}

// x, y, Y of one body's share of the sky toward v.
vec3 body(vec3 v, vec3 bodyDir, vec3 zenith, vec3 denominator, float cosTheta) {
    float cosGamma = clamp(dot(v, bodyDir), -1.0, 1.0);
    float gamma = acos(cosGamma);
    vec3 xyY = vec3(zenith.x * perez(xPerezABC.xyz, xPerezDE.xy, cosTheta, gamma, cosGamma) / denominator.x,
                    zenith.y * perez(yPerezABC.xyz, yPerezDE.xy, cosTheta, gamma, cosGamma) / denominator.y,
                    zenith.z * perez(YPerezABC.xyz, YPerezDE.xy, cosTheta, gamma, cosGamma) / denominator.z);
    if (overcast.x > 0.5) {
        float a = overcast.y;
        xyY.z = (1.0 + 2.0 * cosTheta) / 3.0 * zenith.z * a + (1.0 - a) * xyY.z;
        xyY.x = (1.0 - a) * xyY.x + a * 0.31;
        xyY.y = (1.0 - a) * xyY.y + a * 0.316;
    }
    xyY.z = max(xyY.z, 0.0);
    return xyY;
}

vec3 toXYZ(vec3 xyY) {
    if (xyY.y <= 0.0) return vec3(0.0);
    float Y = xyY.z * 1000.0;  // cd/m2
    return vec3(xyY.x / xyY.y * Y, Y, (1.0 - xyY.x - xyY.y) / xyY.y * Y);
}

// The sky is smooth over the few degrees between the box's vertices (32 per
// face edge), so it is evaluated per vertex and interpolated: software GL
// spends its time on pixels, and the whole screen is sky.
void main() {
    vec3 v = normalize(position.xyz);
    float below = dot(v, up.xyz);
    // Below the horizon the horizon's own distribution continues.
    if (below < 0.0) v = normalize(v - up.xyz * below + up.xyz * 1e-4);
    float cosTheta = dot(v, up.xyz);
#ifdef SIMPLE
    vec3 xyz = toXYZ(body(v, sunPos.xyz, zenithPerez.xyz, sunPerez.xyz, cosTheta));
#else
    // A body whose share of the sky is far below the other's is skipped (w = 0).
    vec3 xyz = vec3(0.0);
    if (sunPos.w > 0.5) xyz += toXYZ(body(v, sunPos.xyz, zenithPerez.xyz, sunPerez.xyz, cosTheta));
    if (moonPos.w > 0.5) xyz += toXYZ(body(v, moonPos.xyz, zenithMoonPerez.xyz, moonPerez.xyz, cosTheta));
#endif
    vec3 rgb = displayRange((XYZtoRGB * vec4(toneMap(xyz), 0.0)).rgb);

    // Haze: the path through a layer of the given depth grows toward the horizon.
    float amount = 0.0;
    if (fog.z > 0.5) {
        amount = 1.0;
    } else if (fog.x > 0.0) {
        float path = min(fog.y / max(cosTheta, 1e-3), 1e5);
        amount = 1.0 - exp(-fog.x * path);
    }
    float level = max(rgb.r, max(rgb.g, rgb.b));
    rgb = mix(rgb, fogColor.rgb * level, amount);
    // Under the horizon (the box's lower half, normally hidden by the ground)
    // the colour turns within a few degrees into the horizon's average all
    // round, so that no bright column hangs under the sun.
    if (below < 0.0) rgb = mix(rgb, horizonColor.rgb, smoothstep(0.0, 0.08, -below));
    skyColor = rgb;
    gl_Position = modelViewProj * vec4(position.xyz, 1.0);
}
#endif

#ifdef FRAGMENT
void main() { gl_FragColor = vec4(skyColor, 1.0); }
#endif
