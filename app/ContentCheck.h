#pragma once

#include <string>
#include <vector>

#include "app/Runtime.h"

namespace app {

// Loads every scene, every prefab on its own, and every other content table, and returns every
// problem found, each naming its file and line.
std::vector<std::string> CheckContent(Runtime& runtime);

}  // namespace app
