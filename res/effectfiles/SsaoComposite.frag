#version 120
// The openness averaged over 4 x 4 pixels (the period of the sample
// rotations); the pass multiplies the scene's colour by it.
uniform sampler2D occlusion;
uniform vec4 texelSize;
varying vec2 uv;

void main()
{
    float open = 0.0;
    for (int y = -2; y < 2; ++y)
        for (int x = -2; x < 2; ++x)
            open += texture2D(occlusion, uv + vec2(float(x) + 0.5, float(y) + 0.5) * texelSize.xy).r;
    open /= 16.0;
    gl_FragColor = vec4(open, open, open, 1.0);
}
