#pragma once

#include "update/updateasset.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVersionNumber>

// The update feed document: the newest stable release and one package per platform.
struct UpdateManifest
{
    QString version;
    QDateTime publishedAt; // UTC
    QUrl releaseNotesUrl;
    QList<UpdateAsset> assets;
};

// Every error pointer may be null. On failure nothing is written to the output object.
bool parseUpdateManifest(const QByteArray &json, UpdateManifest *manifest, QString *error);
bool parseUpdateAsset(const QJsonValue &value, const QString &version, UpdateAsset *asset, QString *error);

// x86_64/amd64/x64 -> x64, arm64/aarch64 -> arm64; anything else trimmed and lower-cased.
QString normalizeArchitecture(const QString &name);

// major.minor.patch without leading zeros; a component that does not fit an int is invalid.
QVersionNumber parseVersion(const QString &text, bool *ok = nullptr);
// Sign of a against b; 0 with ok cleared when either side is invalid.
int compareVersions(const QString &a, const QString &b, bool *ok = nullptr);

// The first asset for the platform, trying the package types in the order given.
bool findUpdateAsset(const UpdateManifest &manifest, const QString &os, const QString &architecture,
                     const QStringList &packageTypes, UpdateAsset *asset, QString *error);
// The portable zip for this machine.
bool selectPlatformPackage(const UpdateManifest &manifest, UpdateAsset *asset, QString *error);
