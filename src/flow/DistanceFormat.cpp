#include "flow/DistanceFormat.h"

#include <cmath>
#include <cstdio>

std::string formatMetres(float metres) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04.1f", std::fabs(metres));
    // A value that rounds to zero shows no sign: "-00.0" reads as a fault.
    bool negative = metres < 0.f && std::string(buffer) != "00.0";
    return (negative ? "-" : "") + std::string(buffer);
}
