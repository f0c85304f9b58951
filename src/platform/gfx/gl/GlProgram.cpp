/*
 * Turns vertex and fragment source into a linked GL program and remembers its uniform locations.
 * build() puts the new program in place only after it links, so a failed build leaves the earlier
 * program and its cached locations usable. Building, lookup of new names and destruction need a
 * current GL context.
 */
#include "platform/gfx/gl/GlProgram.h"

#include <epoxy/gl.h>

#include <vector>

namespace qel {

namespace {
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &len);
        // The reported length counts the closing null. At least one zeroed char is kept, so a
        // length of 0 still reads as an empty string.
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetShaderInfoLog(shader, len, nullptr, log.data());
        error = log.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

bool GlProgram::build(const std::string& vertex, const std::string& fragment, std::string& error) {
    GLuint vs = compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute bindings take effect at link time, so these fixed slots must be set before
    // glLinkProgram.
    glBindAttribLocation(program, 0, "a_position");
    glBindAttribLocation(program, 1, "a_uv");
    glBindAttribLocation(program, 2, "a_color");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 0 ? len : 1));
        glGetProgramInfoLog(program, len, nullptr, log.data());
        error = log.data();
        glDeleteProgram(program);
        return false;
    }
    if (_id) glDeleteProgram(_id);
    _id = program;
    // Locations belong to one linked program, so those of the old one can't be kept.
    _uniforms.clear();
    return true;
}

int GlProgram::uniform(const std::string& name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    // A miss is stored as -1 too, so an absent name is looked up once per build.
    const int loc = _id ? glGetUniformLocation(_id, name.c_str()) : -1;
    _uniforms.emplace(name, loc);
    return loc;
}

}  // namespace qel
