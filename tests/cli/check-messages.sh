#!/usr/bin/env bash
# Every message of the batch tool exists in both languages: each text the
# sources mark for translation has a Chinese entry that is neither empty nor
# fuzzy, the catalogue holds no entry the sources no longer use, and the
# format directives agree.
#   check-messages.sh SOURCE_DIR
set -euo pipefail
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
po="$src/cli/po/zh.po"
(cd "$src" && find cli -name '*.cpp' -o -name '*.h' | sort |
    xgettext --from-code=UTF-8 -k -kTr -kLANCHOU_N_ --language=C++ -o "$work/all.pot" -f -)
status=0
msgcmp "$po" "$work/all.pot" || { echo "messages without a Chinese entry (above)"; status=1; }
msgcmp --use-untranslated "$work/all.pot" "$po" >/dev/null 2>&1 ||
    { msgcmp --use-untranslated "$work/all.pot" "$po" || true; echo "Chinese entries no source uses"; status=1; }
untranslated=$(msgattrib --untranslated --no-obsolete "$po" | grep -c '^msgid' || true)
fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$po" | grep -c '^msgid' || true)
[ "$untranslated" -eq 0 ] || { echo "untranslated entries: $untranslated"; status=1; }
[ "$fuzzy" -eq 0 ] || { echo "fuzzy entries: $fuzzy"; status=1; }
msgfmt --check -o /dev/null "$po" || status=1
exit $status
