#!/bin/sh
# Writes the office-layer fixtures into $1: workbook.xlsx and document.docx by openpyxl and
# python-docx, the checker's workbooks, and under lo/ the same workbooks saved by LibreOffice (skipped when
# LibreOffice is absent). One LibreOffice call, with a private profile.
set -e
out="$1"
here="$(cd "$(dirname "$0")" && pwd)"
rm -rf "$out.tmp"
mkdir -p "$out.tmp/lo"
/usr/bin/python3 "$here/office_check.py" make-fixtures "$out.tmp"
if command -v soffice >/dev/null 2>&1; then
    profile="$(mktemp -d /tmp/dravonel-lo-XXXXXX)"
    soffice "-env:UserInstallation=file://$profile" --headless --convert-to xlsx \
        --outdir "$out.tmp/lo" "$out.tmp/workbook.xlsx" "$out.tmp/checker-numbers.xlsx" \
        "$out.tmp/checker-formulas.xlsx" >/dev/null 2>&1 || true
    rm -rf "$profile"
fi
rm -rf "$out"
mv "$out.tmp" "$out"
