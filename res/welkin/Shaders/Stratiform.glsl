// Cloud decks (stratus, cirrus, cirrocumulus): a flat grid at the deck's
// altitude, one texture repeat per cell, thresholded by the coverage (stratus)
// or scaled by the opacity (cirrus), faded toward the deck's edges and into
// the fog with distance.

uniform mat4 modelViewProj;  // grid metres to clip space
uniform vec4 deck;           // half size x, half size z, edge falloff
uniform vec4 shape;          // deck centre relative to the grid (x, z), shading (0 stratus, 1 cirrus), density
uniform vec4 look;           // brightness, contrast, fade, fog density
uniform vec4 lightColor;     // direct light on the deck's top; flash in w
uniform vec4 ambient;
uniform vec4 fogColor;
uniform vec4 haze;           // density, depth of the haze layer
uniform vec4 hazeColor;
uniform vec4 eye;            // camera relative to the grid
uniform sampler2D image;
varying vec2 uv;
varying vec3 place;

#ifdef VERTEX
attribute vec4 position;
attribute vec2 texCoord;
void main() {
    uv = texCoord;
    place = position.xyz;
    gl_Position = modelViewProj * vec4(position.xyz, 1.0);
}
#endif

#ifdef FRAGMENT
void main() {
    float n = texture2D(image, uv).r;
    n = clamp((n - 0.5) * look.y + 0.5, 0.0, 1.0);
    float cover;
    vec3 colour;
    if (shape.z < 0.5) {
        // Stratus: cloud where the texture rises above the clear share; thick
        // parts let less light through to the underside.
        float clear = 1.0 - shape.w;
        cover = smoothstep(clear - 0.12, clear + 0.12, n);
        float through = mix(0.75, 0.35, n * cover);
        colour = (ambient.rgb * 0.8 + lightColor.rgb * through + vec3(0.85, 0.85, 1.0) * lightColor.w) * look.x;
    } else {
        // Cirrus: thin ice streaks, lit almost evenly.
        cover = n * n * shape.w;
        colour = (ambient.rgb * 0.6 + lightColor.rgb * 0.9) * look.x;
    }
    vec2 local = (place.xz - shape.xy) / deck.xy;
    float r = max(abs(local.x), abs(local.y));
    float edge = clamp(1.0 - pow(r, deck.z), 0.0, 1.0);
    // Cloud scatters every colour alike: keep only a little of the light's tint.
    float grey = dot(colour, vec3(0.2126, 0.7152, 0.0722));
    colour = mix(vec3(grey), colour, 0.35);
    vec3 toPlace = place - eye.xyz;
    float distance = length(toPlace);
    if (haze.x > 0.0) {
        float path = distance * min(1.0, haze.y / max(toPlace.y, 1.0));
        float level = max(colour.r, max(colour.g, colour.b));
        colour = mix(colour, hazeColor.rgb * level, 1.0 - exp(-haze.x * path));
    }
    float fog = exp(-look.w * distance);
    float a = cover * edge * look.z;
    gl_FragColor = vec4(mix(fogColor.rgb, colour, fog) * a, a);  // weighted by coverage
}
#endif
