#pragma once

#include <QLabel>

namespace vellumo {

// A label that reads as a link: blue, not underlined, with a hand cursor. It reports a click
// when the left button goes down and comes up again over it, as a push button would.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed_ = false;
};

} // namespace vellumo
