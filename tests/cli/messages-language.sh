#!/usr/bin/env bash
# The batch tool speaks one language at a time: Chinese under a zh locale
# (generated on this system or not), English otherwise.
#   messages-language.sh path/to/lanchou-batch
set -euo pipefail
tool=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work" XDG_RUNTIME_DIR="$work"
unset LANGUAGE LC_ALL LC_MESSAGES
printf 'name,BasicSalary\na,"1,5"\nb,1E999\n' > "$work/in.csv"
check() {  # locale, expected text on stderr
    local err
    err=$(LANG=$1 "$tool" "$work/in.csv" -o "$work/out.csv" 2>&1 >/dev/null || true)
    if ! grep -qF -- "$2" <<<"$err"; then
        echo "LANG=$1: expected \"$2\" in:"; echo "$err"; exit 1
    fi
    for other in "${@:3}"; do
        if grep -qF -- "$other" <<<"$err"; then
            echo "LANG=$1: \"$other\" must not appear in:"; echo "$err"; exit 1
        fi
    done
}
check C '“1,5” (BasicSalary) read as 1 (a comma ends the number)' '读作' '超出'
check C 'the number in BasicSalary is beyond what can be computed' '读作'
check C.UTF-8 '1 employees computed, 1 refused, 1 warnings' '计算'
check zh_CN.UTF-8 'in.csv:2：B2“1,5”（BasicSalary）读作 1（逗号使数字在此结束）' 'read as'
check zh_CN.UTF-8 '“基本薪资”中的数字超出了可以计算的范围' 'beyond'
check zh_TW.UTF-8 '计算 1 名员工，拒绝 1 名，警告 1 条' 'employees computed'
usage=$(LANG=zh_CN.UTF-8 "$tool" --bogus 2>&1 || true)
grep -qF '未知选项 --bogus' <<<"$usage" || { echo "$usage"; exit 1; }
echo ok
