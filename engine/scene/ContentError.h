#pragma once

#include <string>

namespace engine {

// One problem in a content file, with everything a person needs to find and fix it.
struct ContentError {
    std::string file;
    int line = 0;
    std::string objectPath;  // "/House/Kitchen/Door", or empty
    std::string field;       // "Doors.lockSound", or empty
    std::string message;

    std::string ToString() const;
};

}  // namespace engine
