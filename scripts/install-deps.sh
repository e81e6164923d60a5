#!/usr/bin/env bash
# Installs the Debian packages the build, the viewer and the tests need; does nothing when they
# are all there already, so it is safe to run again.
set -euo pipefail

packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev
    libicu-dev zlib1g-dev libfontconfig-dev libgtest-dev libgmock-dev
    fonts-dejavu-core fonts-dejavu-extra
    # Fixed-pitch faces for the charsets DejaVu Sans Mono does not cover: Hebrew and the Arabic
    # letters of Persian and Urdu, Chinese, Japanese and Korean, Thai.
    fonts-freefont-ttf fonts-noto-cjk fonts-tlwg-mono
    # The screen fonts ANSI art was drawn in: IBM's code-page fonts, which the build gathers the
    # IBM faces' glyphs from (it asks about keymaps when installed; noninteractive, it takes the
    # defaults and asks nothing); the IBM PC's VGA, EGA and 8x8 ROM fonts, which stand in for the
    # characters those lack; and the Amiga's Workbench face.
    console-data fonts-pc fonts-amiga
    # The manual pages, and the Debian package with its checks.
    scdoc man-db bsdextrautils
    dpkg-dev debhelper fakeroot lintian
    clang clang-format libclang-rt-14-dev
    xvfb xauth xdotool x11-utils imagemagick
    dbus at-spi2-core python3-pyatspi
    # The reference renderer the pictures are checked against, pixel for pixel.
    ansilove python3-pil
    xdg-utils shared-mime-info desktop-file-utils appstream libglib2.0-bin libfile-mimeinfo-perl
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
