// Update feed document: the bytes as the body of the feed reply. An accepted feed holds only
// packages the download and the installer can trust; a refused one leaves the output alone.
#include "fuzz/fuzzsupport.h"

#include "update/updatemanifest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    UpdateManifest manifest;
    manifest.version = QStringLiteral("untouched");
    QString error;
    if (!parseUpdateManifest(fuzzBytes(data, size), &manifest, &error)) {
        fuzzCheck(!error.isEmpty(), "refusal without a message");
        fuzzCheck(manifest.version == QLatin1String("untouched") && manifest.assets.isEmpty(),
                  "refused feed changed the output");
        return 0;
    }
    bool ok = false;
    parseVersion(manifest.version, &ok);
    fuzzCheck(ok && error.isEmpty(), "accepted feed with a bad version or an error");
    fuzzCheck(!manifest.assets.isEmpty() && manifest.assets.size() <= 16, "accepted feed with a bad asset count");
    for (const UpdateAsset &asset : std::as_const(manifest.assets)) {
        fuzzCheck(asset.size >= 1 && asset.size <= Q_INT64_C(4294967296), "asset size out of range");
        fuzzCheck(asset.sha256.size() == 64, "asset digest of the wrong length");
        fuzzCheck(!asset.fileName.contains(QLatin1Char('/')) && asset.fileName.startsWith(QLatin1String("VelmorixStudio-")),
                  "asset file name with a folder");
        fuzzCheck(asset.url.scheme() == QLatin1String("https") && !asset.url.host().isEmpty(), "asset url not https");
    }
    UpdateAsset chosen;
    if (selectPlatformPackage(manifest, &chosen, &error))
        fuzzCheck(chosen.os == QLatin1String("linux") && chosen.packageType == QLatin1String("zip"),
                  "platform package of another platform");
    return 0;
}
