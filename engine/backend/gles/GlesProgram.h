#pragma once

#include <GLES2/gl2.h>

#include <string>

namespace engine::gles {

// The one shader program of the renderer: a textured quad times its vertex colour, both
// premultiplied. Sources are shared by OpenGL ES 2 and desktop GL; the version header is chosen
// from the current context's GL_VERSION.
struct Program {
    GLuint id = 0;
    GLint position = -1;
    GLint uv = -1;
    GLint color = -1;
    GLint scale = -1;
    GLint offset = -1;
    GLint texture = -1;

    // Built in the current context; false (logged with the compiler's message) when it fails.
    bool build();
    void destroy();
};

// "#version 100" and a float precision on OpenGL ES, "#version 120" on desktop GL.
std::string versionHeader(const char* glVersion);

}  // namespace engine::gles
