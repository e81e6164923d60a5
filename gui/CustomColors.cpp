#include "gui/CustomColors.h"

#include <QColorDialog>
#include <algorithm>

namespace vellumo {

namespace {

// What Qt shows for a custom color nobody has set.
const QColor kUnset(Qt::white);

} // namespace

CustomColors::CustomColors() : usersSet_(offered()) {
    offer(QList<QColor>(QColorDialog::customCount(), kUnset));
}

CustomColors::~CustomColors() {
    offer(usersSet_);
}

QList<QColor> CustomColors::offered() {
    QList<QColor> colors;
    for (int i = 0; i < QColorDialog::customCount(); ++i) {
        colors << QColorDialog::customColor(i);
    }
    return colors;
}

void CustomColors::offer(const QList<QColor>& colors) {
    const int count = std::min<int>(QColorDialog::customCount(), colors.size());
    for (int i = 0; i < count; ++i) {
        // Setting marks the set as changed, and Qt then stores it: leave equal ones alone.
        if (QColorDialog::customColor(i) != colors.at(i)) {
            QColorDialog::setCustomColor(i, colors.at(i));
        }
    }
}

} // namespace vellumo
