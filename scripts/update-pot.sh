#!/usr/bin/env bash
# Regenerates the English-keyed catalogue template locale/tessarine.pot from
# the texts passed through _(), Translate() or TranslatedFormat() in the given source folders
# (default: every folder of the program).
# Needs xgettext (Debian package gettext); the template is committed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [[ $# -gt 0 ]]; then folders=("$@"); else folders=(app ui view render document presets environment output); fi
for f in "${!folders[@]}"; do [[ -d "${folders[$f]}" ]] || unset 'folders[f]'; done
mkdir -p locale
find "${folders[@]}" \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort >/tmp/tessarine-pot-files.$$
xgettext --language=C++ --keyword=_ --keyword=Translate --keyword=TranslatedFormat --from-code=UTF-8 --sort-by-file \
    --package-name=Tessarine --package-version=0.1 --msgid-bugs-address=support@tessarine.invalid \
    --files-from=/tmp/tessarine-pot-files.$$ --output=locale/tessarine.pot
rm -f /tmp/tessarine-pot-files.$$
echo "locale/tessarine.pot: $(grep -c '^msgid "[^"]' locale/tessarine.pot) texts"
