#!/usr/bin/env bash
# The message catalogue is complete: po/ombrix.pot holds exactly what the
# sources mark today (compared without its date line), and every translation
# po/LANG.po, merged with that template, has no untranslated and no fuzzy
# entry.
set -uo pipefail
src=${1:-$(dirname "$0")/..}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0

"$src/scripts/update-pot" "$tmp/ombrix.pot"
undated() { grep -v '^"POT-Creation-Date: ' "$1"; }
if ! diff -u <(undated "$src/po/ombrix.pot") <(undated "$tmp/ombrix.pot") >"$tmp/pot.diff"; then
  echo "po/ombrix.pot is out of date with the sources (run scripts/update-pot, then scripts/update-po):"
  cat "$tmp/pot.diff"
  status=1
fi

shopt -s nullglob
translations=("$src"/po/*.po)
if ((${#translations[@]} == 0)); then
  echo "no translation in po/"
  status=1
fi
for po in "${translations[@]}"; do
  name=po/${po##*/}
  msgmerge --quiet -o "$tmp/merged.po" "$po" "$tmp/ombrix.pot" || { status=1; continue; }
  stats=$(LC_ALL=C msgfmt --statistics -o /dev/null "$tmp/merged.po" 2>&1)
  if [[ $stats == *fuzzy* || $stats == *untranslated* ]]; then
    echo "$name: $stats"
    for kind in --untranslated --only-fuzzy; do
      msgattrib "$kind" --no-obsolete --no-wrap "$tmp/merged.po" | grep '^msgid "..*"$' | sed "s|^|  $kind |"
    done
    status=1
  else
    echo "$name: $stats"
  fi
done
exit $status
