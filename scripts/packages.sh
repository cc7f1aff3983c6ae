# Debian packages the build and the tests need; sourced by the set-up scripts.
VELMORIX_BUILD_PACKAGES="cmake ninja-build g++ ccache mold pkg-config \
    qt6-base-dev qt6-base-dev-tools libqt6serialport6-dev qt6-svg-dev libgl-dev \
    qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n \
    libarchive-dev libarchive-tools fonts-noto-cjk"
VELMORIX_TEST_PACKAGES="$VELMORIX_BUILD_PACKAGES tshark openssl python3 xauth xvfb"

velmorix_install() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "请以 root 身份运行（需要 apt-get 安装依赖）。" >&2
        exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    # tshark asks whether non-root users may capture; the tests never capture.
    echo "wireshark-common wireshark-common/install-setuid boolean false" | debconf-set-selections 2>/dev/null || true
    apt-get update -qq
    # shellcheck disable=SC2086
    apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}
