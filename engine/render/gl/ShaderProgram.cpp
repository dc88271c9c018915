/*
 * Joins the source parts of each stage behind a version prelude, compiles both stages and links
 * them into one program, turning a failure into an exception with the driver's log. The
 * constructor frees the GL objects it has already made before it throws, because C++ runs no
 * destructor for an object whose constructor failed. A finished program has one owner, and moving
 * hands it on. Building and destroying both call GL, so a context must be current for each.
 */
#include "engine/render/gl/ShaderProgram.h"

#include <fmt/format.h>

#include <stdexcept>
#include <utility>

namespace engine::gl {
namespace {

// GLSL wants #version ahead of any other statement, so this text goes first and no part may bring
// a version line of its own. The parts follow as plain text, which lets an early one hold #define
// lines that later ones test.
std::string_view Prelude(GraphicsApi api) {
    if (api == GraphicsApi::OpenGLES30)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision mediump sampler2D;\n";
    return "#version 330 core\n";
}

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in the length, so a log of 10 characters reports 11; the loop
    // below trims that null and trailing newlines. A length of zero gives an empty string.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) {
        if (isProgram)
            glGetProgramInfoLog(object, length, nullptr, log.data());
        else
            glGetShaderInfoLog(object, length, nullptr, log.data());
    }
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n')) log.pop_back();
    return log;
}

GLuint Compile(GLenum stage, GraphicsApi api, std::string_view name,
               std::initializer_list<std::string_view> parts) {
    std::string source(Prelude(api));
    for (std::string_view part : parts) source += part;
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    // GL copies the text during this call, so `source` need only live until it returns.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = InfoLog(shader, false);
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("the {} shader of '{}' does not compile: {}",
                                             stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                                             name, log));
    }
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(GraphicsApi api, std::string_view name,
                             std::initializer_list<std::string_view> vertexParts,
                             std::initializer_list<std::string_view> fragmentParts) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, api, name, vertexParts);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, api, name, fragmentParts);
    } catch (...) {
        // The vertex shader is held as a bare handle, so it would leak if the fragment stage threw
        // past this point.
        glDeleteShader(vertex);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // A shader attached to a program is only marked for deletion here and goes when the program
    // does, so this is right whether or not the link succeeded.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        // The log belongs to the program object and has to be read before the delete.
        const std::string log = InfoLog(program_, true);
        glDeleteProgram(program_);
        program_ = 0;
        throw std::runtime_error(fmt::format("the program '{}' does not link: {}", name, log));
    }
}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) glDeleteProgram(program_);
}

// The source is left with 0, which its destructor skips, so the program is deleted once.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)) {}

}  // namespace engine::gl
