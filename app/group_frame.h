// A group box drawn as on the form's original platform: an etched frame whose top line runs
// through the middle of the caption. (Qt's own group boxes put the frame below the caption,
// where it would cut through the first row of fields.)
#pragma once

#include <QWidget>

namespace kinevar {

class GroupFrame : public QWidget {
    Q_OBJECT
public:
    GroupFrame(const QString& title, QWidget* parent);

    const QString& title() const { return title_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString title_;
};

}  // namespace kinevar
