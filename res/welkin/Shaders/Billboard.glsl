// Sun, moon and glow billboards: a texture tinted by the vertex colour, drawn
// at the far plane so that the host's geometry in front hides it.

uniform mat4 modelViewProj;
uniform sampler2D image;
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
    vec4 t = texture2D(image, uv);
    gl_FragColor = vec4(t.rgb * tint.rgb, t.a * tint.a);
}
#endif
