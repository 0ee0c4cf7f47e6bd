#include "fitCaptions.h"

#include <QLabel>

#include <algorithm>

namespace {

// Below this a caption is no longer read comfortably; it is cut short rather
// than shrunk further.
constexpr double smallestPointSize = 6;

bool allReachNoFurther(const std::vector<QLabel*>& labels, int right)
{
    return std::all_of(labels.begin(), labels.end(),
                       [right](const QLabel* label) { return label->x() + label->sizeHint().width() <= right; });
}

} // namespace

void fitCaptions(const std::vector<QLabel*>& labels, int right)
{
    if (labels.empty())
        return;
    QFont font = labels.front()->font();
    while (true) {
        for (QLabel* label : labels)
            label->setFont(font);
        if (allReachNoFurther(labels, right) || font.pointSizeF() - 0.5 < smallestPointSize)
            break;
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    for (QLabel* label : labels)
        label->resize(label->sizeHint().width(), label->height());
}
