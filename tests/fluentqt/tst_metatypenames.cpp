#include "fluentqt/extra/flyout.h"
#include "fluentqt/extra/flyoutview.h"
#include "fluentqt/extra/teachingtip.h"
#include "fluentqt/extra/teachingtipview.h"
#include "fluentqt/widgets/buttonstatus.h"
#include "fluentqt/widgets/filledpushbutton.h"
#include "fluentqt/widgets/infobadge.h"
#include "fluentqt/widgets/infobartypes.h"
#include "fluentqt/widgets/infolevel.h"

#include <QApplication>
#include <QMetaType>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

#include <cstring>
#include <functional>

// The library's enumerations that signals and properties carry are known by name as soon as the
// widget using them has been built. Each row builds its widget in a process of its own (this
// program started again), since a name registered by an earlier row would hide a missing one.
namespace {

const char *useFlag = "--use";

struct Use
{
    QByteArray name;
    QMetaType type;
    // Builds the widget whose construction must register the name.
    std::function<void()> build;
};

const QList<Use> &uses()
{
    using namespace FluentQt;
    static const QList<Use> list = {
        {"FluentQt::InfoLevel", QMetaType::fromType<InfoLevel>(),
         [] { InfoBadge badge(QStringLiteral("3"), InfoLevel::Warning); }},
        {"FluentQt::ButtonStatus", QMetaType::fromType<ButtonStatus>(), [] { FilledPushButton button; }},
        {"FluentQt::InfoBarSeverity", QMetaType::fromType<InfoBarSeverity>(), [] { FilledPushButton button; }},
        {"FluentQt::FlyoutAnimationType", QMetaType::fromType<FlyoutAnimationType>(),
         [] { Flyout flyout(new FlyoutView(QStringLiteral("标题"), QStringLiteral("内容")), nullptr, false); }},
        {"FluentQt::TeachingTipTailPosition", QMetaType::fromType<TeachingTipTailPosition>(),
         [] {
             QPushButton target;
             TeachingTip tip(new TeachingTipView(QStringLiteral("标题"), QStringLiteral("内容")), &target, -1,
                             TeachingTipTailPosition::Top, nullptr, false);
         }},
    };
    return list;
}

// The child: 0 when building the widget registered the name for its type, 1 when it did not, 2
// when the name was known before (the row would prove nothing), 3 for an unknown row.
int runUse(int argc, char **argv, const QByteArray &name)
{
    QApplication app(argc, argv);
    for (const Use &use : uses()) {
        if (use.name != name)
            continue;
        if (QMetaType::fromName(name).isValid())
            return 2;
        use.build();
        const QMetaType found = QMetaType::fromName(name);
        return found.isValid() && found == use.type ? 0 : 1;
    }
    return 3;
}

} // namespace

class TestMetaTypeNames : public QObject
{
    Q_OBJECT

private slots:
    void registeredByUse_data()
    {
        QTest::addColumn<QByteArray>("name");
        for (const Use &use : uses())
            QTest::newRow(use.name.constData()) << use.name;
    }

    void registeredByUse()
    {
        QFETCH(QByteArray, name);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(useFlag), QString::fromLatin1(name)});
        QVERIFY(child.waitForFinished(4 * VELMORIX_HANG_GUARD_MS));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        const int code = child.exitCode();
        QVERIFY2(code != 2, "the name is known before the widget was built");
        QCOMPARE(code, 0);
    }
};

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], useFlag) == 0)
        return runUse(1, argv, QByteArray(argv[2]));
    QApplication app(argc, argv);
    TestMetaTypeNames test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_metatypenames.moc"
