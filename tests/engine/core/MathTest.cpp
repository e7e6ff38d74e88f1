/*
 * Checks that a rotation survives the trip to Euler angles and back, and that an inverted
 * transform undoes its own mapping, within float tolerances.
 */
#include <gtest/gtest.h>

#include "engine/core/Math.h"

using namespace tarn;

TEST(MathTest, EulerRoundTripsThroughQuaternion) {
    const Vector3 cases[] = {{0, 0, 90}, {0, 0, 270}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}};
    for (Vector3 euler : cases) {
        Vector3 back = Quaternion::Euler(euler).EulerAngles();
        // Compares rotations rather than angles, since several Euler triples name one rotation:
        // 270 and -90 degrees about z are equal.
        Quaternion a = Quaternion::Euler(euler), b = Quaternion::Euler(back);
        EXPECT_LT(Quaternion::Angle(a, b), 0.01f) << euler.x << "," << euler.y << "," << euler.z;
    }
}

TEST(MathTest, TrsInverseMapsPointsBack) {
    Matrix4x4 m = Matrix4x4::TRS({3, -2, 1}, Quaternion::Euler(0, 0, 40), {2, 0.5f, 1});
    Vector3 p{1.5f, 7, 0};
    Vector3 back = m.Inverse().MultiplyPoint(m.MultiplyPoint(p));
    EXPECT_NEAR(back.x, p.x, 1e-4f);
    EXPECT_NEAR(back.y, p.y, 1e-4f);
}
