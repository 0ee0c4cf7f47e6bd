#pragma once

#include <vector>

class QLabel;

// The windows were laid out for a smaller font than a desktop's usual one.
// Each label becomes as wide as its caption, and no wider, so that it covers
// only its text; where the widest caption would reach past `right` (an x in
// the labels' parent), all of the labels get one smaller font until none
// does, so no caption is cut short.
void fitCaptions(const std::vector<QLabel*>& labels, int right);
