#include "app/updatelaunchresult.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

namespace {

QString canonicalOrClean(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(path).absolutePath()) : canonical;
}

// Folders that belong to the system or to many programs: the update would have to tell the
// program's entries from everything else kept there.
QStringList systemFolders()
{
    static const char *const fixed[] = {
        "/bin", "/boot", "/dev", "/etc", "/home", "/lib", "/lib32", "/lib64", "/libx32", "/media", "/mnt",
        "/opt", "/proc", "/root", "/run", "/sbin", "/srv", "/sys", "/tmp", "/usr", "/usr/bin", "/usr/games",
        "/usr/include", "/usr/lib", "/usr/lib32", "/usr/lib64", "/usr/libexec", "/usr/local", "/usr/local/bin",
        "/usr/local/lib", "/usr/local/sbin", "/usr/local/share", "/usr/sbin", "/usr/share", "/var", "/var/tmp",
        "/snap"};
    QStringList folders;
    for (const char *path : fixed)
        folders << QString::fromLatin1(path);
    folders << QDir::tempPath();
    return folders;
}

// The folders of the XDG user-dirs file ("XDG_DESKTOP_DIR=\"$HOME/桌面\""). The file is read as data,
// never run: a value is "$HOME/…" or an absolute path, anything else is skipped.
QStringList xdgUserFolders(const QString &home)
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config))
        config = QDir(home).filePath(QStringLiteral(".config"));
    const QString path = QDir(config).filePath(QStringLiteral("user-dirs.dirs"));
    // Only a plain file: opening a pipe of that name would wait for a writer.
    if (!QFileInfo(path).isFile())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    static const QRegularExpression entry(QStringLiteral(R"re(^\s*XDG_[A-Z]+_DIR\s*=\s*"((?:[^"\\]|\\.)*)"\s*$)re"));
    static const QRegularExpression escaped(QStringLiteral(R"(\\(.))"));
    QStringList folders;
    const QString text = QString::fromUtf8(file.read(64 * 1024));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = entry.match(line);
        if (!match.hasMatch())
            continue;
        QString value = match.captured(1);
        value.replace(escaped, QStringLiteral("\\1"));
        if (value == QLatin1String("$HOME") || value.startsWith(QLatin1String("$HOME/")))
            folders << QDir::cleanPath(home + value.mid(5));
        else if (value.startsWith(QLatin1Char('/')))
            folders << QDir::cleanPath(value);
    }
    return folders;
}

// Where the user keeps their own files: a package entry named like one of them would replace
// it. The standard locations, the XDG user folders (Chinese names on a Chinese desktop) and the
// English names, which stay in use beside renamed ones.
QStringList personalFolders()
{
    const QString home = QDir::homePath();
    QStringList folders;
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                                QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,
                                QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty())
            folders << QDir::cleanPath(folder);
    }
    folders << xdgUserFolders(home);
    for (const char *name : {"Desktop", "Documents", "Downloads", "Music", "Pictures", "Videos", "Public", "Templates"})
        folders << QDir(home).filePath(QLatin1String(name));
    folders.removeDuplicates();
    return folders;
}

bool isSameFolder(const QString &canonical, const QString &plain, const QString &other)
{
    return canonical == canonicalOrClean(other) || plain == QDir::cleanPath(other);
}

QString temporaryFolder()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    return location.isEmpty() ? QDir::tempPath() : location;
}

// Where the running executable is now. The version an update started confirms from the work
// folder and is moved into the program folder while it runs; the path Qt noted at start is gone.
QFileInfo runningExecutable()
{
    const QString now = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return QFileInfo(now.isEmpty() ? QCoreApplication::applicationFilePath() : now);
}

QString stateFolderRefusal()
{
    return QStringLiteral("无法创建更新状态目录。");
}

UpdateLaunchResult failed(const QString &message)
{
    return {false, false, message};
}

} // namespace

QString writeInstallerScript()
{
    const QString path = QDir(temporaryFolder()).filePath(
        QStringLiteral("VelmorixStudio-update-%1.sh").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    QFile source(QStringLiteral(":/app/update-installer.sh"));
    QSaveFile script(path);
    script.setDirectWriteFallback(false);
    if (!source.open(QIODevice::ReadOnly) || !script.open(QIODevice::WriteOnly))
        return QString();
    // The temporary folder may be shared: nobody else may change what sh is about to run.
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text = source.readAll();
    if (text.isEmpty() || script.write(text) != text.size() || !script.commit())
        return QString();
    return path;
}

QString programDirectoryProblem(const QString &directory)
{
    if (directory.trimmed().isEmpty() || !QFileInfo(directory).isDir())
        return QStringLiteral("程序目录不存在。");
    const QString canonical = canonicalOrClean(directory);
    if (QDir(directory).isRoot() || canonical.isEmpty() || QDir(canonical).isRoot())
        return QStringLiteral("程序位于根目录。");
    const QString plain = QDir::cleanPath(QDir(directory).absolutePath());
    if (isSameFolder(canonical, plain, QDir::homePath()))
        return QStringLiteral("程序位于用户主目录。");
    for (const QString &personal : personalFolders()) {
        if (isSameFolder(canonical, plain, personal))
            return QStringLiteral("程序位于用户的个人文件夹 %1。").arg(QDir::toNativeSeparators(personal));
    }
    const QString searchPath = qEnvironmentVariable("PATH");
    for (const QString &entry : searchPath.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        if (isSameFolder(canonical, plain, entry))
            return QStringLiteral("程序目录在可执行文件搜索路径（PATH）中。");
    }
    for (const QString &system : systemFolders()) {
        if (isSameFolder(canonical, plain, system))
            return QStringLiteral("程序位于系统或共享目录 %1。").arg(QDir::toNativeSeparators(system));
    }
    if (!QFileInfo(canonical).isWritable())
        return QStringLiteral("当前用户无法写入程序目录。");
    return QString();
}

bool isReplaceableProgramDirectory(const QString &directory)
{
    return programDirectoryProblem(directory).isEmpty();
}

QString programFolderRefusal()
{
    const QFileInfo executable = runningExecutable();
    const QString problem = executable.isFile() ? programDirectoryProblem(executable.absolutePath())
                                                : QStringLiteral("找不到正在运行的程序文件。");
    return problem.isEmpty() ? QString() : QStringLiteral("当前程序目录不适合自动替换。") + problem;
}

QString updateRefusal(const QString &stateFolder)
{
    const QString refusal = programFolderRefusal();
    if (!refusal.isEmpty())
        return refusal;
    // The installer logs to and waits in the state folder.
    return prepareUpdateStateFolder(stateFolder) ? QString() : stateFolderRefusal();
}

UpdateLaunchResult launchWindowsUpdateHelper(const UpdateAsset &asset, const QString &packagePath,
                                             const QString &stateFolder)
{
    const QFileInfo package(packagePath);
    if (packagePath.isEmpty() || !package.exists() || !package.isFile() || package.size() != asset.size)
        return failed(QStringLiteral("已下载的更新文件不存在或大小不正确。"));
    if (asset.packageType != QLatin1String("zip") || !asset.fileName.endsWith(QLatin1String(".zip")))
        return failed(QStringLiteral("Windows 更新包格式不是便携 ZIP。"));

    const QFileInfo executable = runningExecutable();
    const QString programFolder = QDir::cleanPath(executable.absolutePath());
    if (!programFolderRefusal().isEmpty())
        return failed(QStringLiteral("当前程序目录不适合自动替换。"));
    if (!prepareUpdateStateFolder(stateFolder))
        return failed(stateFolderRefusal());

    const QString tempFolder = temporaryFolder();
    const QString scriptPath = writeInstallerScript();
    if (scriptPath.isEmpty())
        return failed(QStringLiteral("无法创建 Windows 更新辅助程序。"));

    const QString expectedRoot = asset.fileName.chopped(4);
    // The values travel as arguments only; the script text is the same for every update.
    const QStringList arguments = {QDir::toNativeSeparators(scriptPath),
                                   QString::number(QCoreApplication::applicationPid()),
                                   QDir::toNativeSeparators(package.absoluteFilePath()),
                                   QDir::toNativeSeparators(programFolder),
                                   executable.fileName(),
                                   expectedRoot,
                                   QDir::toNativeSeparators(QDir(stateFolder).absolutePath())};
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sh"));
    if (shell.isEmpty() || !QProcess::startDetached(shell, arguments, tempFolder)) {
        QFile::remove(scriptPath);
        return failed(QStringLiteral("无法启动 Windows 更新辅助程序。"));
    }
    return {true, true, QStringLiteral("软件将关闭，完成文件替换后自动重新启动。")};
}
