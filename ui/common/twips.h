#pragma once

// Window layouts are measured in twips; 15 twips make one pixel at 96 dots per
// inch. Places that fall between two pixels go to the nearer one.
constexpr int twipsToPixels(int twips)
{
    return twips >= 0 ? (twips + 7) / 15 : -((-twips + 7) / 15);
}
