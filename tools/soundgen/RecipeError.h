#pragma once
// A recipe that cannot be rendered. The message names the file, the path of the field inside
// the recipe (such as layers[2].filters[0].cutoff) and what to do about it.

#include <stdexcept>
#include <string>
#include <utility>

namespace tools::soundgen {

class RecipeError : public std::runtime_error {
  public:
    RecipeError(std::string file, std::string path, const std::string& problem,
                const std::string& fix)
        : std::runtime_error(Compose(file, path, problem, fix)),
          file_(std::move(file)),
          path_(std::move(path)) {}

    const std::string& file() const { return file_; }
    // Empty when the problem is with the recipe as a whole.
    const std::string& path() const { return path_; }

  private:
    static std::string Compose(const std::string& file, const std::string& path,
                               const std::string& problem, const std::string& fix) {
        std::string text = file + ": ";
        if (!path.empty()) text += path + ": ";
        return text + problem + "; " + fix;
    }

    std::string file_;
    std::string path_;
};

}  // namespace tools::soundgen
