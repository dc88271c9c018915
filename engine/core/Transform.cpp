/*
 * Each setter writes a local value and marks this transform and all below it dirty; the world
 * matrix is rebuilt only when it is next read, pulling the parents' matrices as it goes. World
 * setters first convert their value into the parent's space and then use the local setters, so
 * versions and watchers are served the same way. World rotation and scale are folded up the parent
 * chain from the local values rather than taken out of the matrix, where the two are mixed.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// -90 stays -90 after fmod and becomes 270. A tiny negative angle plus 360 can round to exactly
// 360, which the last check turns into 0, so the result stays below 360.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // Values a hair under 360 come from rounding and read better as 0.
    if (d >= 359.9999f) d = 0.0f;
    return d;
}
}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: Z, then X, then Y. EulerFromQuat takes the angles apart in
    // this same order, so the two must change together.
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(const glm::quat& q) {
    // R = Ry * Rx * Rz; read the angles back from the rotation matrix (glm is column-major,
    // m[c][r]).
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Equals -sin(pitch). Near ±1 the cosine of pitch vanishes, and with it all four elements that
    // yaw and roll are read from.
    float m12 = m[2][1];
    float x, y, z;
    if (std::abs(m12) < 0.999999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: yaw and roll turn about the same axis, so give it all to
        // yaw.
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // At pitch 90 these elements hold only yaw minus roll: yaw 30 with roll 10 reads back as
        // yaw 20, roll 0, which is the same orientation.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

const Transform* Transform::parentTransform() const {
    GameObject* parent = owner_->parent();
    return parent ? &parent->transform() : nullptr;
}

// Goes down to the children even if this transform is already dirty, because their versions must
// move on with every change, not just the first one since the matrix was read.
void Transform::MarkDirty() {
    ++version_;
    dirty_ = true;
    owner_->TellWatchers();
    for (const auto& child : owner_->children()) child->transform().MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    // The kept angles no longer describe this rotation, so the next read derives them from the
    // quaternion.
    eulerHintValid_ = false;
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    MarkDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return eulerHintValid_ ? eulerHint_ : EulerFromQuat(localRotation_);
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = QuatFromEuler(degrees);
    eulerHint_ = {Wrap360(degrees.x), Wrap360(degrees.y), Wrap360(degrees.z)};
    eulerHintValid_ = true;
    MarkDirty();
}

const glm::mat4& Transform::localToWorld() const {
    if (dirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
        const Transform* parent = parentTransform();
        world_ = parent ? parent->localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorld()[3]);
}

glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* p = parentTransform(); p; p = p->parentTransform())
        q = p->localRotation_ * q;
    return q;
}

glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* p = parentTransform(); p; p = p->parentTransform()) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(const glm::vec3& p) {
    const Transform* parent = parentTransform();
    SetLocalPosition(parent ? glm::vec3(parent->worldToLocal() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    const Transform* parent = parentTransform();
    // With the parent at yaw 90 and a wanted world yaw of 120, the local yaw becomes 30.
    SetLocalRotation(parent ? glm::inverse(parent->rotation()) * q : q);
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocal() * glm::vec4(p, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction to normalize, so the rotation stays
    // as it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // Within about 0.8 degrees of the up vector the cross product below nearly vanishes. Looking
    // straight up with the default up vector therefore takes +Z as up instead.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Build the basis directly: +Z forward, +Y up, +X = up x forward in this left-handed frame.
    glm::vec3 right = glm::normalize(glm::cross(up, dir));
    glm::vec3 newUp = glm::cross(dir, right);
    glm::mat3 basis(right, newUp, dir);
    SetRotation(glm::quat_cast(basis));
}

}  // namespace engine
