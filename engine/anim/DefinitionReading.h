#pragma once
// Reading the animation assets a scene defines. A definition is read top to bottom and stops at
// its first problem, which says where in the definition it is ("tracks[1].keys[2]") and what to
// write instead; the scene loader adds the file, the line and the asset's name.

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace engine {

class DefinitionError : public std::runtime_error {
  public:
    DefinitionError(const std::string& where, const std::string& message)
        : std::runtime_error(where.empty() ? message : where + ": " + message) {}
};

// "tracks[1]" and "keys" make "tracks[1].keys".
std::string Member(const std::string& where, const std::string& key);
std::string Element(const std::string& where, std::size_t index);

// Rejects keys other than `allowed`; `what` names the thing ("a track") in the message.
void AllowOnlyKeys(const nlohmann::json& object, const std::string& where, const char* what,
                   std::initializer_list<const char*> allowed);
void RequireObject(const nlohmann::json& j, const std::string& where, const char* what);
void RequireList(const nlohmann::json& j, const std::string& where, const char* what);
double ReadNumber(const nlohmann::json& j, const std::string& where);
bool ReadBool(const nlohmann::json& j, const std::string& where);
std::string ReadText(const nlohmann::json& j, const std::string& where);
// [x, y, z], or with `allowScalar` one number for all three.
glm::vec3 ReadVector3(const nlohmann::json& j, const std::string& where, bool allowScalar);

}  // namespace engine
