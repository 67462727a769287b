#pragma once

// Finding a window's controls by name and showing it active, for widget tests.

#include <QApplication>
#include <QTest>
#include <QWidget>

namespace fixture {

template <typename Control = QWidget>
Control *control(QWidget &form, const QString &name)
{
    auto *widget = form.findChild<Control *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

inline void showActive(QWidget &form)
{
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

} // namespace fixture
