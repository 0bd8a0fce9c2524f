#!/usr/bin/env bash
# Regenerates the English-keyed catalogue template locale/tessarine.pot from
# the texts passed through _() in the given source folders (default: ui).
# Needs xgettext (Debian package gettext); the template is committed.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=("${@:-ui}")
mkdir -p locale
find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort >/tmp/tessarine-pot-files.$$
xgettext --language=C++ --keyword=_ --from-code=UTF-8 --sort-by-file \
    --package-name=Tessarine --package-version=0.1 --msgid-bugs-address= \
    --files-from=/tmp/tessarine-pot-files.$$ --output=locale/tessarine.pot
rm -f /tmp/tessarine-pot-files.$$
echo "locale/tessarine.pot: $(grep -c '^msgid "[^"]' locale/tessarine.pot) texts"
