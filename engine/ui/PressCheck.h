#pragma once
// Why a person could not press a control, as far as the control and the objects above it tell:
// for the play-script path, whose failures must say what a person would see.

#include <string>

namespace engine {

class Selectable;

// "" when the control itself, its objects, its canvas and the opacity groups above it allow a
// press; else the reason, naming the object at fault. Whether it is on screen and not covered
// is for the caller to find out from the layout.
std::string WhyNotPressable(const Selectable& control);

}  // namespace engine
