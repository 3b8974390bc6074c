#pragma once

#include <epoxy/gl.h>

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A linked GL program and what it declares: the named uniforms (for material and global
// values matched by name) with their locations and types.
class GlProgram {
public:
    struct Uniform {
        std::string name;
        GLint location;
        GLenum type;
    };

    // Compiles and links; std::runtime_error with the driver's log when that fails.
    // `defines` are prepended as "#define NAME" lines after the version line.
    GlProgram(std::string_view label, std::string_view vertexSource, std::string_view fragmentSource,
              const std::vector<std::string>& defines);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Id() const { return _id; }
    // -1 when the program does not use it.
    GLint Location(std::string_view name) const;
    const std::vector<Uniform>& Uniforms() const { return _uniforms; }

private:
    GLuint _id = 0;
    std::vector<Uniform> _uniforms;
};

} // namespace Engine
