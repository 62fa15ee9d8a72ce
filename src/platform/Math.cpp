/*
 * Builds, combines, applies and inverts the 4x4 transforms that place things in space. Vectors are
 * columns, so in a product A * B the right-hand matrix acts first, and the translation sits in
 * column 3. The builders start from the identity that a default Mat4 holds and overwrite just the
 * cells they need. Euler rotation exists both as a matrix and as a direct vector form, and the two
 * must keep the same axis order to agree.
 */
#include "platform/Math.h"

namespace glacier {

Mat4 Mat4::Translate(Vec3 t) {
    Mat4 r;
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
}

Mat4 Mat4::ScaleM(Vec3 s) {
    Mat4 r;
    r.at(0, 0) = s.x; r.at(1, 1) = s.y; r.at(2, 2) = s.z;
    return r;
}

static Mat4 RotX(float a) {
    Mat4 r; float c = std::cos(a), s = std::sin(a);
    r.at(1, 1) = c; r.at(1, 2) = -s; r.at(2, 1) = s; r.at(2, 2) = c;
    return r;
}
static Mat4 RotY(float a) {
    Mat4 r; float c = std::cos(a), s = std::sin(a);
    r.at(0, 0) = c; r.at(0, 2) = s; r.at(2, 0) = -s; r.at(2, 2) = c;
    return r;
}
static Mat4 RotZ(float a) {
    Mat4 r; float c = std::cos(a), s = std::sin(a);
    r.at(0, 0) = c; r.at(0, 1) = -s; r.at(1, 0) = s; r.at(1, 1) = c;
    return r;
}

// The rightmost factor acts first: z, then x, then y. Zero angles skip the trigonometry and give
// an exact identity.
Mat4 Mat4::RotateEuler(Vec3 d) {
    if (d.x == 0 && d.y == 0 && d.z == 0) return {};
    return RotY(d.y * kDeg2Rad) * RotX(d.x * kDeg2Rad) * RotZ(d.z * kDeg2Rad);
}

Mat4 Mat4::TRS(Vec3 t, Vec3 e, Vec3 s) {
    // Rotation with its columns scaled, then the translation: the same as T * R * S.
    Mat4 r = RotateEuler(e);
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) *= s.x;
        r.at(row, 1) *= s.y;
        r.at(row, 2) *= s.z;
    }
    r.at(0, 3) = t.x; r.at(1, 3) = t.y; r.at(2, 3) = t.z;
    return r;
}

// Each step turns the result of the one before, so reordering them changes the answer. A turn of
// 90 degrees about z takes (1, 0, 0) to about (0, 1, 0).
Vec3 Mat4::RotateVector(Vec3 d, Vec3 v) {
    if (d.z != 0) {
        float a = d.z * kDeg2Rad, c = std::cos(a), s = std::sin(a);
        v = {c * v.x - s * v.y, s * v.x + c * v.y, v.z};
    }
    if (d.x != 0) {
        float a = d.x * kDeg2Rad, c = std::cos(a), s = std::sin(a);
        v = {v.x, c * v.y - s * v.z, s * v.y + c * v.z};
    }
    if (d.y != 0) {
        float a = d.y * kDeg2Rad, c = std::cos(a), s = std::sin(a);
        v = {c * v.x + s * v.z, v.y, -s * v.x + c * v.z};
    }
    return v;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    const bool affine = at(3, 0) == 0 && at(3, 1) == 0 && at(3, 2) == 0 && at(3, 3) == 1 &&
                        o.at(3, 0) == 0 && o.at(3, 1) == 0 && o.at(3, 2) == 0 && o.at(3, 3) == 1;
    if (affine) {
        // Both keep 0 0 0 1 as their last row: only the top three rows need work.
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 3; ++row)
                r.at(row, c) = at(row, 0) * o.at(0, c) + at(row, 1) * o.at(1, c) + at(row, 2) * o.at(2, c) +
                               (c == 3 ? at(row, 3) : 0.0f);
        // The last row was not written: it is still the identity's.
        return r;
    }
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += at(row, k) * o.at(k, c);
            r.at(row, c) = v;
        }
    return r;
}

// Ignores the last row and does no perspective divide, so it suits affine matrices.
Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {at(0, 0) * v.x + at(0, 1) * v.y + at(0, 2) * v.z,
            at(1, 0) * v.x + at(1, 1) * v.y + at(1, 2) * v.z,
            at(2, 0) * v.x + at(2, 1) * v.y + at(2, 2) * v.z};
}

Mat4 Mat4::InverseAffine() const {
    // Invert the 3x3 part by cofactors, then the translation.
    float a = at(0, 0), b = at(0, 1), c = at(0, 2);
    float d = at(1, 0), e = at(1, 1), f = at(1, 2);
    float g = at(2, 0), h = at(2, 1), i = at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    Mat4 r;
    // A nearly flat matrix has no usable inverse and gives the identity: a uniform scale of 1e-7
    // has determinant 1e-21 and ends here.
    if (std::fabs(det) < 1e-20f) return r;
    float inv = 1.0f / det;
    r.at(0, 0) = A * inv;
    r.at(0, 1) = -(b * i - c * h) * inv;
    r.at(0, 2) = (b * f - c * e) * inv;
    r.at(1, 0) = B * inv;
    r.at(1, 1) = (a * i - c * g) * inv;
    r.at(1, 2) = -(a * f - c * d) * inv;
    r.at(2, 0) = C * inv;
    r.at(2, 1) = -(a * h - b * g) * inv;
    r.at(2, 2) = (a * e - b * d) * inv;
    Vec3 t{at(0, 3), at(1, 3), at(2, 3)};
    // The translation has to pass through the inverted 3x3 part: scale 2 with translation 6 maps x
    // to 2x + 6, so the inverse is 0.5x - 3.
    Vec3 it = r.MultiplyVector(t);
    r.at(0, 3) = -it.x; r.at(1, 3) = -it.y; r.at(2, 3) = -it.z;
    return r;
}

}  // namespace glacier
