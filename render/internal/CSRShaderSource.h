#ifndef CSRSHADERSOURCE_H
#define CSRSHADERSOURCE_H

#include "internal/CSRFormatTable.h"

// GLSL 1.10 texts of the renderer's programs, built from small snippets
// (colour conversion, fisheye sampling) shared by all of them.
class CSRShaderSource
{
public:
    // The vertex stage shared by every program: attribute "position" passes
    // through as clip-space position, "texCoords" into the varying "pp".
    static const char* Vertex();
    // The fragment program for a family and display effect, with the number
    // of uniforms (see CGLSLShader) it uses; null for effect 9, an unknown
    // effect, or effect 0 with no program family.
    static const char* Fragment(ESRProgramKind eKind, int nEffect, unsigned* pUniformCount);
};

#endif
