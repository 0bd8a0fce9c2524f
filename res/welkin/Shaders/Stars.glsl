// The stars as point sprites: catalogue positions turned into the horizon frame
// and then into the host's, brightness from magnitude through the adaptation.

uniform mat4 modelViewProj;
uniform mat4 equatorialToHorizon;
uniform mat4 invBasis;
uniform vec4 starParams;  // display Y of magnitude 0, display gamma, point size, distance
uniform vec4 up;          // host up; w: magnitude adjustment
varying vec4 starColor;

#ifdef VERTEX
attribute vec4 position;
attribute vec2 texCoord;  // x: visual magnitude
attribute vec4 color;
void main() {
    vec3 horizon = (equatorialToHorizon * vec4(position.xyz, 0.0)).xyz;
    vec3 d = normalize((invBasis * vec4(horizon, 0.0)).xyz);
    float brightness = starParams.x * pow(10.0, -0.4 * (texCoord.x + up.w));
    // Light beyond display white spreads over a larger point, as the eye sees it.
    gl_PointSize = starParams.z * clamp(sqrt(brightness), 1.0, 4.0);
    float above = dot(d, up.xyz) > 0.0 ? 1.0 : 0.0;
    vec3 c = color.rgb * min(brightness, 1.0) * above;
    starColor = vec4(pow(c, vec3(1.0 / starParams.y)), 1.0);
    gl_Position = modelViewProj * vec4(d * starParams.w, 1.0);
}
#endif

#ifdef FRAGMENT
void main() { gl_FragColor = starColor; }
#endif
