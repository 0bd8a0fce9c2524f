// The air's glow along the earth's limb seen from above the atmosphere: the
// vertex colour carries the glow, the tint the colour at the top of the air.

uniform mat4 modelViewProj;
uniform vec4 tint;
varying vec3 glow;

#ifdef VERTEX
attribute vec4 position;
attribute vec4 color;
void main() {
    glow = color.rgb * tint.rgb;
    vec4 clip = modelViewProj * vec4(position.xyz, 1.0);
    gl_Position = vec4(clip.xy, clip.w, clip.w);  // at the far plane: the host's earth hides it
}
#endif

#ifdef FRAGMENT
void main() { gl_FragColor = vec4(glow, 1.0); }
#endif
