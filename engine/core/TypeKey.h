#pragma once
// One address per class: two keys are equal exactly when their classes are, and comparing them
// costs one instruction where comparing type identities may compare their names.

namespace engine {

template <class T>
inline constexpr char kTypeKey = 0;

}  // namespace engine
