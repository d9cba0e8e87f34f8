// The platform's numeric routines that the program's arithmetic relies on.
#pragma once

namespace platform {

// The sine of a double-precision angle in radians, from the platform's own library. A library
// of its own (zeph_numeric), so that a test can link a sine that faults in its place.
double Sin(double radians);

}  // namespace platform
