#pragma once

#include "capture/CapturePoller.h"

#include <QDialog>

namespace rovan {

// The reminder that the clipboard column has just become full.
class RemindForm : public QDialog
{
    Q_OBJECT
public:
    explicit RemindForm(QWidget *parent = nullptr);
    ReminderChoice choice() const { return m_choice; }

private:
    ReminderChoice m_choice = ReminderChoice::Ok;
};

} // namespace rovan
