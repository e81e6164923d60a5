#pragma once

#include <QWidget>

namespace vellumo {

// A bevel of which only the top edge shows, as a lowered (etched) line: a dark line with a
// light one under it. It takes no mouse input; what lies over it does.
class EtchedBevel : public QWidget {
    Q_OBJECT

public:
    explicit EtchedBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vellumo
