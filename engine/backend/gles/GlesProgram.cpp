/*
 * Builds the textured-quad shader program in the current context and finds where its inputs sit.
 * build() picks a header from GL_VERSION, compiles both stages with it, links them, then fills in
 * the locations. When a step fails, the driver's message is logged, the GL objects made so far are
 * deleted and false comes back.
 */
#include "engine/backend/gles/GlesProgram.h"

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace engine::gles {

namespace {

constexpr const char* kTag = "gles";

// The scale is applied before the offset: with a scale of 0.01 and an offset of -1, x = 50 lands
// at -0.5 in clip space.
constexpr const char* kVertex = R"(
attribute vec2 a_position;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_scale;
uniform vec2 u_offset;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position * u_scale + u_offset, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(
uniform sampler2D u_texture;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_texture, v_uv) * v_color;
}
)";

// Returns a shader the caller must delete, or 0 once the failure is logged and the shader deleted.
GLuint compile(GLenum kind, const std::string& header, const char* body) {
    GLuint shader = glCreateShader(kind);
    const std::string source = header + body;
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, so that an empty log still prints as a terminated string.
    std::vector<char> message(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(message.size()), nullptr, message.data());
    log(kTag, "the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
        message.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

std::string versionHeader(const char* glVersion) {
    // ES fragment shaders have no default float precision, so this header must declare one. A null
    // version string takes the desktop header.
    if (glVersion != nullptr && std::strncmp(glVersion, "OpenGL ES", 9) == 0) {
        // Texture coordinates of a large sheet need more than half floats where the GPU has them.
        return "#version 100\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\n"
               "precision mediump float;\n#endif\n";
    }
    return "#version 120\n";
}

bool Program::build() {
    const std::string header = versionHeader(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    GLuint vertex = compile(GL_VERTEX_SHADER, header, kVertex);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, header, kFragment);
    // Both stages are compiled before this check, so one run logs the errors of both; the one that
    // did compile still has to be deleted.
    if (vertex == 0 || fragment == 0) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vertex);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // Attached shaders are only marked here; GL frees them when the program goes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char message[512] = {};
        glGetProgramInfoLog(id, sizeof message, nullptr, message);
        log(kTag, "the shader program does not link: %s", message);
        destroy();
        return false;
    }
    // Locations exist only after a successful link.
    position = glGetAttribLocation(id, "a_position");
    uv = glGetAttribLocation(id, "a_uv");
    color = glGetAttribLocation(id, "a_color");
    scale = glGetUniformLocation(id, "u_scale");
    offset = glGetUniformLocation(id, "u_offset");
    texture = glGetUniformLocation(id, "u_texture");
    return true;
}

void Program::destroy() {
    // The context that made the program must be current here. The reset that follows makes a
    // second call harmless.
    if (id) glDeleteProgram(id);
    *this = Program{};
}

}  // namespace engine::gles
