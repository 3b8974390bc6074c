/*
 * Turns a pair of GLSL sources into a linked GL program and records its active uniforms. The
 * constructor compiles both stages, fixes the attribute slots, links, and then asks the driver for
 * each uniform's name, location and type, which later lookups read without calling GL. A failed
 * compile or link throws with the driver's log after deleting the GL objects made so far. A GL
 * context must be current for construction and destruction.
 */
#include "engine/backend/GlProgram.h"

#include <stdexcept>

namespace Engine {

namespace {

GLuint Compile(GLenum stage, std::string_view label, std::string_view source,
               const std::vector<std::string>& defines) {
    // The version line must stay first; defines go right after it.
    std::string text(source);
    // For "#version 330 core\nin vec3 ..." and the define FOG, "#define FOG\n" lands right after
    // the first newline. A source without a newline gets the defines at its end.
    const std::size_t eol = text.find('\n');
    std::string prefix;
    for (const auto& d : defines)
        prefix += "#define " + d + "\n";
    text.insert(eol == std::string::npos ? text.size() : eol + 1, prefix);
    const GLuint shader = glCreateShader(stage);
    const char* ptr = text.c_str();
    glShaderSource(shader, 1, &ptr, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length GL reports includes the closing zero, and log.c_str() below cuts the text
        // there.
        std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        throw std::runtime_error(std::string(label) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log.c_str());
    }
    return shader;
}

} // namespace

GlProgram::GlProgram(std::string_view label, std::string_view vertexSource, std::string_view fragmentSource,
                     const std::vector<std::string>& defines) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, label, vertexSource, defines);
    GLuint fs = 0;
    try {
        fs = Compile(GL_FRAGMENT_SHADER, label, fragmentSource, defines);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the vertex shader has to be
        // deleted here.
        glDeleteShader(vs);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    // Slots take effect only at link time, so they are set first. Vertex layouts are built against
    // these numbers and must change together with them.
    glBindAttribLocation(_id, 0, "aPosition");
    glBindAttribLocation(_id, 1, "aNormal");
    glBindAttribLocation(_id, 2, "aUv");
    glBindAttribLocation(_id, 3, "aColor");
    glLinkProgram(_id);
    // GL only flags an attached shader for deletion; it goes away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
        glGetProgramInfoLog(_id, length, nullptr, log.data());
        glDeleteProgram(_id);
        throw std::runtime_error(std::string(label) + " program does not link: " + log.c_str());
    }
    GLint count = 0, maxLength = 0;
    glGetProgramiv(_id, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(_id, GL_ACTIVE_UNIFORM_MAX_LENGTH, &maxLength);
    std::string name(static_cast<std::size_t>(maxLength > 1 ? maxLength : 1), '\0');
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(_id, static_cast<GLuint>(i), maxLength, &length, &size, &type, name.data());
        std::string uniform(name.data(), static_cast<std::size_t>(length));
        // Arrays are reported as "name[0]".
        if (const auto bracket = uniform.find('['); bracket != std::string::npos) uniform.resize(bracket);
        _uniforms.push_back({uniform, glGetUniformLocation(_id, uniform.c_str()), type});
    }
}

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

// A miss gives -1, which glUniform calls silently ignore, so callers may pass it straight on.
GLint GlProgram::Location(std::string_view name) const {
    for (const Uniform& u : _uniforms)
        if (u.name == name) return u.location;
    return -1;
}

} // namespace Engine
