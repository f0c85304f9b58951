#pragma once
// A linked GLSL program with its uniform locations looked up once by name.

#include <map>
#include <string>

namespace qel {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the compiler's log in `error`.
    bool build(const std::string& vertex, const std::string& fragment, std::string& error);
    bool valid() const { return _id != 0; }
    unsigned id() const { return _id; }
    // -1 when the program has no such active uniform.
    int uniform(const std::string& name);

private:
    unsigned _id = 0;
    std::map<std::string, int, std::less<>> _uniforms;
};

}  // namespace qel
