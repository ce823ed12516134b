// The rotation orders of Euler angles, shared by Basis and Quaternion.
#pragma once

// An order named A, B, C is the product A(a) · B(b) · C(c) of the elementary rotations: the
// rotation about the last-named axis applies to a vector first.
enum EulerOrder : int {
	EULER_ORDER_XYZ,
	EULER_ORDER_XZY,
	EULER_ORDER_YXZ,
	EULER_ORDER_YZX,
	EULER_ORDER_ZXY,
	EULER_ORDER_ZYX,
};
