// Cloud decks (stratus, cirrus, cirrocumulus): a flat grid at the deck's
// altitude, one texture repeat per cell, thresholded by the coverage (stratus)
// or scaled by the opacity (cirrus), faded toward the deck's edges and into
// the haze and fog with distance. Everything that varies slowly over the deck
// is worked out per vertex: software GL pays for every instruction per pixel.

uniform mat4 modelViewProj;  // grid metres to clip space
uniform vec4 deck;           // half size x, half size z, edge falloff, cirrus extinction
uniform vec4 shape;          // deck centre relative to the grid (x, z), shading (0 stratus, 1 cirrus,
                             // 2 plain), density
uniform vec4 look;           // brightness, contrast, fade, fog density
uniform vec4 lightColor;     // direct light on the deck's top; flash in w
uniform vec4 ambient;        // sky ambient; w: the deck's share of the sunlight
uniform vec4 fogColor;
uniform vec4 haze;           // density, depth of the haze layer
uniform vec4 hazeColor;
uniform vec4 eye;            // camera relative to the grid
uniform sampler2D image;
varying vec2 uv;
varying vec4 air;            // haze amount, fog factor, edge and fade factor, slant extinction

#ifdef VERTEX
attribute vec4 position;
attribute vec2 texCoord;
void main() {
    uv = texCoord;
    gl_Position = modelViewProj * vec4(position.xyz, 1.0);
    vec2 local = (position.xz - shape.xy) / deck.xy;
    float r = max(abs(local.x), abs(local.y));
    float edge = clamp(1.0 - pow(r, deck.z), 0.0, 1.0);
    vec3 toPlace = position.xyz - eye.xyz;
    float distance = length(toPlace);
    float hazeAmount = 0.0;
    if (haze.x > 0.0) hazeAmount = 1.0 - exp(-haze.x * distance * min(1.0, haze.y / max(toPlace.y, 1.0)));
    // The ice's optical depth grows with the slant of the way through the deck.
    float slant = abs(toPlace.y) / max(distance, 0.001);
    air = vec4(hazeAmount, exp(-look.w * distance), edge * look.z, deck.w / max(slant, 0.05));
}
#endif

#ifdef FRAGMENT
void main() {
    float n = clamp((texture2D(image, uv).r - 0.5) * look.y + 0.5, 0.0, 1.0);
    float cover;
    vec3 colour;
    if (shape.z < 0.5) {
        // Stratus: cloud where the texture rises above the clear share; the
        // underside gets the light that comes through, less where it is thick.
        float clear = 1.0 - shape.w;
        cover = smoothstep(clear - 0.12, clear + 0.12, n);
        colour = ambient.rgb * 0.8 + lightColor.rgb * ambient.w * mix(2.5, 1.15, n * cover);
    } else if (shape.z < 1.5) {
        // Cirrus: thin ice streaks, lit almost evenly by what they scatter,
        // as opaque as their extinction along the line of sight makes them.
        cover = n * n * shape.w;
        if (air.w > 0.0) cover = 1.0 - exp(-cover * air.w);
        colour = ambient.rgb * 0.6 + lightColor.rgb * ambient.w;
    } else {
        // Plain deck: the texture's grey as the cover, lit evenly.
        cover = n * shape.w;
        colour = ambient.rgb * 0.8 + lightColor.rgb * ambient.w * 1.5;
    }
    colour = (colour + vec3(0.85, 0.85, 1.0) * lightColor.w) * look.x;
    // Cloud scatters every colour alike: keep only a little of the light's tint.
    float grey = dot(colour, vec3(0.2126, 0.7152, 0.0722));
    colour = mix(vec3(grey), colour, 0.35);
    float level = max(colour.r, max(colour.g, colour.b));
    colour = mix(mix(colour, hazeColor.rgb * level, air.x), fogColor.rgb, 1.0 - air.y);
    float a = cover * air.z;
    gl_FragColor = vec4(colour * a, a);  // weighted by coverage
}
#endif
