#pragma once

#include <QColor>
#include <QList>

namespace vellumo {

// The color dialog's sixteen custom colors as the viewer keeps them: unset when it starts,
// kept for the rest of the run once a showing is confirmed, and not handed on to the next run.
// Qt keeps one set for the whole process and stores it for every Qt program of the user, so
// the user's set is put aside while this object lives and put back when it goes.
class CustomColors {
public:
    CustomColors();
    ~CustomColors();
    CustomColors(const CustomColors&) = delete;
    CustomColors& operator=(const CustomColors&) = delete;

    // The colors the dialog offers now, in its order.
    static QList<QColor> offered();
    // Makes the dialog offer `colors` (in its order; missing ones are left as they are).
    static void offer(const QList<QColor>& colors);

private:
    QList<QColor> usersSet_;
};

} // namespace vellumo
