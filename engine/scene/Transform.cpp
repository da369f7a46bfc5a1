#include "engine/scene/Transform.h"

#include <cmath>
#include <cstring>

#include "engine/scene/GameObject.h"

namespace orb {

namespace {

// A 4x4 matrix as four columns of four lanes. Every lane is worked out with the same float
// operations in the same order as GLM's scalar code (translate, scale and the matrix product), so
// the matrices are bit for bit GLM's, only four lanes at a time.
using Lanes = float __attribute__((vector_size(16)));
struct Columns {
  Lanes c[4];
};

Columns load(const Matrix4& m) {
  Columns out;
  std::memcpy(&out, &m, sizeof out);
  return out;
}

// Column j of GLM's operator*: a0 * b[j][0] + a1 * b[j][1] + a2 * b[j][2] + a3 * b[j][3].
Lanes column(const Columns& a, const Lanes& b) {
  return a.c[0] * b[0] + a.c[1] * b[1] + a.c[2] * b[2] + a.c[3] * b[3];
}

Columns multiply(const Columns& a, const Columns& b) {
  Columns out;
  for (int j = 0; j < 4; ++j)
    out.c[j] = column(a, b.c[j]);
  return out;
}

constexpr Lanes kE0{1, 0, 0, 0}, kE1{0, 1, 0, 0}, kE2{0, 0, 1, 0}, kE3{0, 0, 0, 1};

// The local matrix is translate(identity, p) * mat4_cast(q) * scale(identity, s), as GLM builds
// it. This is the first product; column j of the whole is column(moveAndTurn, scale column j).
Columns moveAndTurn(const Vector3& p, const Quaternion& q) {
  const Columns translation{{kE0, kE1, kE2, kE0 * p.x + kE1 * p.y + kE2 * p.z + kE3}};
  return multiply(translation, load(glm::mat4_cast(q)));
}

// GLM's inverse of a 4x4 matrix (the cofactors over the determinant), lane for lane the same
// products, differences and sums in the same order.
Columns inverse(const Columns& m) {
  // Row r of m, and the pairs of its entries that GLM's cofactor lanes take.
  auto row = [&m](int r) { return Lanes{m.c[0][r], m.c[1][r], m.c[2][r], m.c[3][r]}; };
  auto u = [](const Lanes& r) { return Lanes{r[2], r[2], r[1], r[1]}; };
  auto w = [](const Lanes& r) { return Lanes{r[3], r[3], r[3], r[2]}; };
  auto vec = [](const Lanes& r) { return Lanes{r[1], r[0], r[0], r[0]}; };
  const Lanes r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto fac = [&](const Lanes& a, const Lanes& b) { return u(a) * w(b) - w(a) * u(b); };
  const Lanes fac0 = fac(r2, r3), fac1 = fac(r1, r3), fac2 = fac(r1, r2);
  const Lanes fac3 = fac(r0, r3), fac4 = fac(r0, r2), fac5 = fac(r0, r1);
  const Lanes vec0 = vec(r0), vec1 = vec(r1), vec2 = vec(r2), vec3 = vec(r3);
  constexpr Lanes kSignA{+1, -1, +1, -1}, kSignB{-1, +1, -1, +1};
  Columns inv{{(vec1 * fac0 - vec2 * fac1 + vec3 * fac2) * kSignA,
               (vec0 * fac0 - vec2 * fac3 + vec3 * fac4) * kSignB,
               (vec0 * fac1 - vec1 * fac3 + vec3 * fac5) * kSignA,
               (vec0 * fac2 - vec1 * fac4 + vec2 * fac5) * kSignB}};
  const Lanes dot0 = m.c[0] * Lanes{inv.c[0][0], inv.c[1][0], inv.c[2][0], inv.c[3][0]};
  const float dot1 = (dot0[0] + dot0[1]) + (dot0[2] + dot0[3]);
  const float oneOverDeterminant = 1.0f / dot1;
  for (Lanes& col : inv.c)
    col = col * oneOverDeterminant;
  return inv;
}

// The local matrix's last column, (p + 0, 1): for a finite p and a q whose mat4_cast is finite,
// the product's terms beside p are signed zeros that the sums drop, and each p + 0 turns a -0 into
// +0 as the sums do. Nothing else gives those bits, so anything else goes the long way.
bool fastLastColumn(const Vector3& p, const Quaternion& q, Lanes& out) {
  constexpr float kFinite = 3.4e38f, kQuiet = 1e18f;  // q's squares and sums stay finite
  if (!(std::fabs(p.x) <= kFinite && std::fabs(p.y) <= kFinite && std::fabs(p.z) <= kFinite &&
        std::fabs(q.w) <= kQuiet && std::fabs(q.x) <= kQuiet && std::fabs(q.y) <= kQuiet &&
        std::fabs(q.z) <= kQuiet))
    return false;
  out = Lanes{p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, 1.0f};
  return true;
}

}  // namespace

void Transform::changed() {
  moved(kAllParts);
}

void Transform::firstMove() {
  ++version_;
  for (GameObject* c : owner_->children_) {
    Transform& t = c->transform_;
    const std::uint8_t was = t.stale_;
    if (was == (kAllParts | kDirty)) continue;  // the usual case: marked already, nothing read
    t.stale_ = was | kAllParts | kDirty;
    if (!(was & kDirty)) t.firstMove();
  }
}

void Transform::shapeChanged() {
  ++shapeVersion_;
  for (GameObject* c : owner_->children_)
    c->transform_.shapeChanged();
}

void Transform::rebuild(std::uint8_t parts) const {
  // Parts all fresh: only the dirty mark goes (no ancestor is dirty then).
  if (!parts) {
    stale_ &= static_cast<std::uint8_t>(~kDirty);
    return;
  }
  const Transform* pt = owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
  if (parts & kRotation) worldRotation_ = pt ? pt->rotation() * localRotation_ : localRotation_;
  if (parts & kScale) worldScale_ = pt ? pt->lossyScale() * localScale_ : localScale_;
  if (parts & kMatrix) {
    Lanes last;
    const bool fast = !(parts & kAxes) && fastLastColumn(localPosition_, localRotation_, last);
    const Columns a = fast ? Columns{} : moveAndTurn(localPosition_, localRotation_);
    const Columns parent = pt ? load(pt->localToWorldMatrix()) : Columns{};
    auto place = [&](int j, Lanes v) {
      if (pt) v = column(parent, v);
      std::memcpy(static_cast<void*>(&world_[j]), &v, sizeof v);
    };
    if (parts & kAxes) {
      place(0, column(a, kE0 * localScale_.x));
      place(1, column(a, kE1 * localScale_.y));
      place(2, column(a, kE2 * localScale_.z));
    }
    if (parts & kPosition) {
      place(3, fast ? last : column(a, kE3));
      plainPosition_ = fast;
    }
  }
  stale_ &= static_cast<std::uint8_t>(~(parts | kDirty));
}

// The world rotation and scale do not hang on the local position, nor the scale on the local
// rotation; a turn leaves the position where its last column is the plain (p + 0, 1) before and
// after.
void Transform::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  moved(kMatrix);
}

void Transform::setLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  // A normalized rotation is plain exactly when it is finite (x - x is 0 only for a finite x).
  const Quaternion& r = localRotation_;
  const bool finite = ((r.x - r.x) + (r.y - r.y)) + ((r.z - r.z) + (r.w - r.w)) == 0.0f;
  const bool samePosition = !(stale_ & kPosition) && plainPosition_ && finite;
  moved(samePosition ? kRotation | kAxes : kRotation | kMatrix);
}

void Transform::setLocalScale(const Vector3& s) {
  const bool same = std::memcmp(&localScale_, &s, sizeof s) == 0;
  localScale_ = s;
  changed();
  if (!same) shapeChanged();
}

Matrix4 Transform::worldToLocalMatrix() const {
  Matrix4 out;
  const Columns inv = inverse(load(localToWorldMatrix()));
  std::memcpy(static_cast<void*>(&out), &inv, sizeof inv);
  return out;
}

Vector3 Transform::transformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::inverseTransformPoint(const Vector3& world) const {
  // GLM's matrix times (world, 1): (m0 x + m1 y) + (m2 z + m3 w).
  const Columns inv = inverse(load(localToWorldMatrix()));
  const Lanes v =
      (inv.c[0] * world.x + inv.c[1] * world.y) + (inv.c[2] * world.z + inv.c[3] * 1.0f);
  return Vector3(v[0], v[1], v[2]);
}

void Transform::setPosition(const Vector3& p) {
  if (const GameObject* parent = owner_->parent_) {
    setLocalPosition(parent->transform_.inverseTransformPoint(p));
  } else {
    setLocalPosition(p);
  }
}

void Transform::setRotation(const Quaternion& q) {
  if (const GameObject* parent = owner_->parent_) {
    setLocalRotation(glm::inverse(parent->transform_.rotation()) * q);
  } else {
    setLocalRotation(q);
  }
}

void Transform::setPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setPosition(p);
  setRotation(q);
}

Vector3 Transform::forward() const {
  return rotation() * Vector3(0, 0, 1);
}
Vector3 Transform::right() const {
  return rotation() * Vector3(1, 0, 0);
}
Vector3 Transform::up() const {
  return rotation() * Vector3(0, 1, 0);
}

void Transform::translate(const Vector3& delta, Space space) {
  setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vector3& eulerDegrees, Space space) {
  rotate(eulerToQuaternion(eulerDegrees), space);
}

void Transform::rotate(const Vector3& axis, float degrees, Space space) {
  rotate(angleAxis(degrees, axis), space);
}

void Transform::rotate(const Quaternion& turn, Space space) {
  if (space == Space::Self) {
    setLocalRotation(localRotation_ * turn);
  } else {
    setRotation(turn * rotation());
  }
}

void Transform::rotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion turn = angleAxis(degrees, axis);
  setPosition(point + turn * (position() - point));
  setRotation(turn * rotation());
}

Transform* Transform::parent() const {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

size_t Transform::childCount() const {
  return owner_->children_.size();
}

Transform& Transform::getChild(size_t index) const {
  return owner_->child(index).transform_;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
  owner_->setParent(parent ? parent->owner_ : nullptr, keepWorld);
}

}  // namespace orb
