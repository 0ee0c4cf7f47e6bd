/*
 * Matches X and Y only; Z and identity are ignored.
 */
#include "Point.h"

bool Point::equals(const std::shared_ptr<Point>& ptemp) const
{
    if (!ptemp)
        return false;
    return ptemp->X() == x_ && ptemp->Y() == y_;
}
