#pragma once

#include "tests/workspace/dddevicepagetestdd.h"
#include "workspace/dddevicepage.h"

#include <QTemporaryDir>
#include <QtTest>

// What the DD device page tests share: the test DD written once per program in a folder of its
// own, and a page shown at the size a window gives it.
class DdDevicePageTestFixture
{
protected:
    // For initTestCase().
    bool writeTestSet()
    {
        return m_work.isValid() && DdDevicePageTestDd::writer().writeTo(m_work.filePath(QStringLiteral("set/0301.fm8")));
    }

    QString setPath() const { return m_work.filePath(QStringLiteral("set")); }

    static void showPage(DdDevicePage &page)
    {
        page.resize(1200, 800);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
    }

    QTemporaryDir m_work;
};
