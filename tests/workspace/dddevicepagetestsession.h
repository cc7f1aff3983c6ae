#pragma once

#include "pages/homepage.h"
#include "tests/pages/pagestestsupport.h"
#include "tests/support/hartfielddevice.h"
#include "tests/workspace/dddevicepagetestaccess.h"
#include "tests/workspace/dddevicepagetestfixture.h"
#include "tests/workspace/workspacewidgettest.h"
#include "workspace/ddmenuformwidget.h"

#include <QSignalSpy>

#include <memory>

// The DD device page tests on a real HART session: a HomePage whose serial link runs on a
// pseudo-terminal served by the simulated field device.
class DdDevicePageSessionFixture : protected DdDevicePageTestFixture
{
protected:
    using Access = DdDevicePageTestAccess;

    // A tag, a descriptor and a date the device stores for command 13 once written with command 18.
    static inline const QByteArray kIdentityPayload = QByteArray::fromHex("5054A3150820" "820820820820820820820820" "0C087D");

    static QList<int> requestCommands(const HartFieldDevice &device)
    {
        QList<int> numbers;
        for (const QByteArray &frame : device.requests())
            numbers.append(PagesTest::requestCommand(frame));
        return numbers;
    }

    // A host on the simulated device and a DD page over it; the page goes first.
    struct Session
    {
        explicit Session(const QString &path)
            : page(std::make_unique<DdDevicePage>(path, &home))
        {
            showPage(*page);
        }
        ~Session() { page.reset(); }
        bool connect()
        {
            if (!PagesTest::openOnDevice(&home, &device))
                return false;
            return QTest::qWaitFor([this] { return home.onlineDeviceIdentity().valid; }, VELMORIX_HANG_GUARD_MS);
        }

        HartFieldDevice device;
        HomePage home;
        std::unique_ptr<DdDevicePage> page;
    };

    // Seeds the device, opens identity_menu as a form and reads it once with "一键读取"; the
    // form, or null when any of it fails.
    static DdMenuFormWidget *readIdentityForm(Session &s)
    {
        DdDevicePage &page = *s.page;
        if (!seedIdentity(s)
            || !Access::clickItem(page, Access::objectItem(page, QStringLiteral("menu"), QStringLiteral("identity_menu"))))
            return nullptr;
        auto *form = page.findChild<DdMenuFormWidget *>();
        const auto readButtons = [form] { return WorkspaceWidgetTest::buttonsWithText(form, QStringLiteral("一键读取")); };
        if (!form || !QTest::qWaitFor([&] { return !readButtons().isEmpty(); }, VELMORIX_HANG_GUARD_MS))
            return nullptr;
        QTest::mouseClick(readButtons().first(), Qt::LeftButton);
        if (!QTest::qWaitFor([&] { return Access::log(page).contains(QStringLiteral("一键读取完成：完成 1/1 条命令。")); },
                             PagesTest::transactionsHangGuardMs(&s.home))) {
            qWarning().noquote() << Access::log(page);
            return nullptr;
        }
        return form;
    }

    // The device gets a tag, descriptor and date to report through command 13.
    static bool seedIdentity(Session &s)
    {
        quint64 id = 0;
        QString error;
        QSignalSpy completed(&s.home, &HomePage::hartTransactionCompleted);
        if (!s.home.transmitRequest(18, kIdentityPayload, QStringLiteral("seed"), nullptr, &error, &id, -1, 0))
            return false;
        // The session must be idle again before a batch can take its lease.
        const bool answered = QTest::qWaitFor(
            [&] {
                for (const QList<QVariant> &arguments : std::as_const(completed)) {
                    if (arguments.value(0).toULongLong() == id)
                        return true;
                }
                return false;
            },
            PagesTest::transactionsHangGuardMs(&s.home));
        return answered && s.device.storedValue(13) == kIdentityPayload;
    }
};
