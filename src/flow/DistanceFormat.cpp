#include "flow/DistanceFormat.h"

#include <cmath>
#include <cstdio>

std::string formatMetres(float metres) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%s%04.1f", metres < 0.f ? "-" : "", std::fabs(metres));
    return buffer;
}
