#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class DdDevicePage;
class HomePage;

namespace FluentQt {
class BodyLabel;
class IndeterminateProgressRing;
class PushButton;
class SubtitleLabel;
} // namespace FluentQt

// The page of one dedicated DD device. It stays a light placeholder until it is first shown;
// only then is the DD package parsed into its workspace, so a large library starts quickly.
// A failed build shows the error and a retry button; the property "ddWorkspaceLoaded" turns
// true once the workspace exists.
class LazyDdWorkspacePage : public QWidget
{
public:
    LazyDdWorkspacePage(const QString &packagePath, HomePage *homePage, const QString &displayName,
                        std::function<void()> onManagementRequested,
                        std::function<void(const QString &)> onIdentitySummary,
                        std::function<void(const QString &)> onLoadFailed, QWidget *parent);

    void ensureWorkspaceLoaded();
    void loadWorkspace();
    void setDisplayName(const QString &name);

    DdDevicePage *workspaceWidget() const { return workspace; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString packagePath;
    QPointer<HomePage> homePage;
    QString displayName;
    std::function<void()> onManagementRequested;
    std::function<void(const QString &)> onIdentitySummary;
    std::function<void(const QString &)> onLoadFailed;
    DdDevicePage *workspace = nullptr;
    bool loading = false;
    QWidget *placeholder = nullptr;
    FluentQt::IndeterminateProgressRing *progressRing = nullptr;
    FluentQt::SubtitleLabel *titleLabel = nullptr;
    FluentQt::BodyLabel *messageLabel = nullptr;
    FluentQt::PushButton *retryButton = nullptr;
};
