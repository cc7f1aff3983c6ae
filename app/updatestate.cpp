#include "app/updatestate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The names the installer script uses.
const char confirmVariable[] = "VELMORIX_UPDATE_CONFIRM";
const QString logName = QStringLiteral("update-error.log");

constexpr qint64 maxLogBytes = 16 * 1024;
constexpr int maxReasonLength = 400;

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString shortened(const QString &text)
{
    const QString simple = text.simplified();
    return simple.size() > maxReasonLength ? simple.left(maxReasonLength) + QStringLiteral("…") : simple;
}

// The installer's reason keys. A path is shown whole; other details (a command's complaint, from
// the system in English) are kept short.
enum class Detail { None, Short, Path };

struct ReasonKey
{
    const char *key;
    Detail detail;
    const char16_t *sentence;
    // Told when the installer could add no detail (a command that failed without a word).
    const char16_t *bare;
};

const ReasonKey reasonKeys[] = {
    {"new-exited", Detail::Short, u"新版本在确认启动之前已退出（退出状态 %1）。", u"新版本在确认启动之前已退出。"},
    {"no-confirmation", Detail::Short, u"新版本未在 %1 秒内确认启动。", u"新版本未在限定时间内确认启动。"},
    {"no-executable", Detail::None, u"下载的更新包中没有所需的程序文件。", nullptr},
    {"cannot-start", Detail::Path, u"无法启动程序文件 %1。", u"无法启动程序文件。"},
    {"not-executable", Detail::Path, u"更新包中的程序文件 %1 不可执行。", u"更新包中的程序文件不可执行。"},
    {"unpack", Detail::Short, u"无法解压更新包：%1", u"无法解压更新包。"},
    {"work-folder", Detail::Short, u"无法在程序目录中准备更新的工作目录：%1", u"无法在程序目录中准备更新的工作目录。"},
    {"work-name", Detail::Short, u"更新包中有与工作目录同名的条目：%1", u"更新包中有与工作目录同名的条目。"},
    {"swap", Detail::Short, u"无法替换程序文件：%1", u"无法替换程序文件。"},
    {"program-running", Detail::None, u"程序未在限定时间内退出。", nullptr},
    {"unsafe-folder", Detail::Path, u"程序目录 %1 不适合自动替换。", u"程序目录不适合自动替换。"},
    {"bad-arguments", Detail::Short, u"更新安装程序收到的参数无效：%1", u"更新安装程序收到的参数无效。"},
    {"no-random", Detail::None, u"无法为更新的工作目录生成名称。", nullptr},
    // Without a detail flock is missing; with one, locking itself failed.
    {"no-lock", Detail::Short, u"无法锁定程序目录：%1", u"系统中没有 flock，无法锁定程序目录。"},
    {"interrupted", Detail::Short, u"更新安装被中断（信号 SIG%1），已保留原版本。", u"更新安装被中断，已保留原版本。"},
    {"unfinished", Detail::None, u"更新安装在新版本确认启动之前被终止，已保留原版本。", nullptr},
    {"restored", Detail::None, u"更新安装在替换文件时被终止，已恢复原版本。", nullptr},
    {"kept", Detail::Path, u"原版本未能完整恢复，其文件保留在 %1 中。", u"原版本未能完整恢复，其文件保留在更新的工作目录中。"},
    {"left-alone", Detail::Path, u"更新的工作目录 %1 中有链接或类型不符的条目，已原样保留。",
     u"更新的工作目录中有链接或类型不符的条目，已原样保留。"},
    {"recover-swap", Detail::Short, u"上次更新在替换文件时被中断，本次启动未能完成替换：%1",
     u"上次更新在替换文件时被中断，本次启动未能完成替换。"},
    {"recover-undone", Detail::Short, u"上次更新在替换文件时被中断，本次启动未能完成替换，已恢复原版本：%1",
     u"上次更新在替换文件时被中断，本次启动未能完成替换，已恢复原版本。"},
    {"recovery-failed", Detail::Short, u"无法处理上次中断的更新（%1），其工作目录保留在程序目录中，下次启动时将再次处理。",
     u"无法处理上次中断的更新，其工作目录保留在程序目录中，下次启动时将再次处理。"},
};

// The update was finished by a later start: told, but no failure.
const char completedKey[] = "finished";

QString describeRecord(const QString &record, bool *completed)
{
    const QString text = record.trimmed();
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString key = space < 0 ? text : text.left(space);
    *completed = key == QLatin1String(completedKey) && space < 0;
    if (*completed)
        return QStringLiteral("上次更新在替换文件时被中断，已在本次启动时完成，新版本已安装。");
    for (const ReasonKey &known : reasonKeys) {
        if (key != QLatin1String(known.key) || (known.detail == Detail::None && space >= 0))
            continue;
        if (space < 0)
            return QString::fromUtf16(known.bare ? known.bare : known.sentence);
        const QString sentence = QString::fromUtf16(known.sentence);
        // A path as the installer wrote it, however long or oddly spaced.
        QString detail = record.mid(record.indexOf(key) + key.size() + 1);
        while (detail.endsWith(QLatin1Char('\n')))
            detail.chop(1);
        return sentence.arg(known.detail == Detail::Path ? detail : shortened(detail));
    }
    return shortened(text);
}

} // namespace

QString defaultUpdateStateFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("update"));
}

bool prepareUpdateStateFolder(const QString &folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        return false;
    QFileInfo info(folder);
    if (info.isSymLink())
        return false;
    if (!info.exists()) {
        const QString parent = info.absolutePath();
        if (!QDir().mkpath(parent) || !QDir().mkdir(folder, ownerOnly))
            return false;
    }
    info.refresh();
    if (info.isSymLink() || !info.isDir())
        return false;
    return QFile::setPermissions(folder, ownerOnly);
}

UpdateLogReport takeUpdateLog(const QString &folder)
{
    UpdateLogReport report;
    if (folder.isEmpty())
        return report;
    const QString path = QDir(folder).filePath(logName);
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return report;
    // Only a plain file is the installer's: a link or a pipe under the log's name is dropped unread.
    if (info.isSymLink() || !info.isFile()) {
        if (info.isSymLink() || !info.isDir())
            QFile::remove(path);
        return report;
    }
    QString text;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(file.read(maxLogBytes));
    file.close();
    QFile::remove(path);

    // One record per "[2024-05-01 10:00:00Z] " line; a record may go on over further lines.
    static const QRegularExpression stamp(QStringLiteral("^\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\dZ\\] "),
                                          QRegularExpression::MultilineOption);
    QStringList records;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = stamp.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        records << text.mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
    }
    records << text.mid(from);

    for (QString record : std::as_const(records)) {
        // Whatever stands before the first time stamp: an older log, or one written by hand.
        if (record.startsWith(QLatin1Char('['))) {
            const qsizetype end = record.indexOf(QLatin1String("] "));
            if (end > 0)
                record = record.mid(end + 2);
        }
        if (record.trimmed().isEmpty())
            continue;
        bool recordCompleted = false;
        const QString told = describeRecord(record, &recordCompleted);
        if (recordCompleted) {
            report.completion = told;
            continue;
        }
        // One record per line: a record as written need not end in a full stop.
        if (!report.failure.isEmpty())
            report.failure += QLatin1Char('\n');
        report.failure += told;
    }
    if (report.completion.isEmpty() && report.failure.isEmpty())
        report.failure = QStringLiteral("未记录原因。");
    return report;
}

QString takeUpdateFailure(const QString &folder, bool *completed)
{
    const UpdateLogReport report = takeUpdateLog(folder);
    if (completed)
        *completed = !report.completion.isEmpty() && report.failure.isEmpty();
    if (report.completion.isEmpty() || report.failure.isEmpty())
        return report.completion + report.failure;
    return report.completion + QLatin1Char('\n') + report.failure;
}

void confirmUpdatedStart()
{
    const QString path = qEnvironmentVariable(confirmVariable);
    if (path.isEmpty())
        return;
    // Programs started from here later are no updated start.
    qunsetenv(confirmVariable);
    if (!QDir::isAbsolutePath(path))
        return;
    // Written under another name and renamed: the installer never sees a half-written file.
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n');
    file.commit();
}
