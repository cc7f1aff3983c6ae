#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class DdDevicePage;
class DdImportControl;
class DdWorkspaceOpening;
class HomePage;

namespace FluentQt {
class BodyLabel;
class IndeterminateProgressRing;
class PushButton;
class SubtitleLabel;
} // namespace FluentQt

// The page of one dedicated DD device. It stays a light placeholder until it is first shown;
// only then is the DD package opened, on a worker thread while the placeholder shows its progress
// ring, and the workspace built from it: a large library starts quickly, and a large package
// leaves the window answering. A failed build shows the error and a retry button; the property
// "ddWorkspaceLoaded" turns true once the workspace exists.
class LazyDdWorkspacePage : public QWidget
{
public:
    LazyDdWorkspacePage(const QString &packagePath, HomePage *homePage, const QString &displayName,
                        std::function<void()> onManagementRequested,
                        std::function<void(const QString &)> onIdentitySummary,
                        std::function<void(const QString &)> onLoadFailed, QWidget *parent);
    // An opening still running is cancelled and awaited: a window closed meanwhile goes at once.
    ~LazyDdWorkspacePage() override;

    void ensureWorkspaceLoaded();
    void setDisplayName(const QString &name);

    DdDevicePage *workspaceWidget() const { return workspace; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    friend class LazyDdWorkspacePageTestAccess;

    void finishOpening();

    QString packagePath;
    QPointer<HomePage> homePage;
    QString displayName;
    std::function<void()> onManagementRequested;
    std::function<void(const QString &)> onIdentitySummary;
    std::function<void(const QString &)> onLoadFailed;
    DdDevicePage *workspace = nullptr;
    // A child of the page while the package opens.
    DdWorkspaceOpening *opening = nullptr;
    QWidget *placeholder = nullptr;
    FluentQt::IndeterminateProgressRing *progressRing = nullptr;
    FluentQt::SubtitleLabel *titleLabel = nullptr;
    FluentQt::BodyLabel *messageLabel = nullptr;
    FluentQt::PushButton *retryButton = nullptr;
    // Tests watch or hold an opening through its control.
    std::function<std::unique_ptr<DdImportControl>()> makeControl;
};
