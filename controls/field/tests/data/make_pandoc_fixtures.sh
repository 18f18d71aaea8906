#!/bin/sh
# Remakes the HTML fixture a real converter writes from pandoc_source.md; run it
# where pandoc is installed (it is too large for the dependency installer).
set -e
cd "$(dirname "$0")"
pandoc -s -t html -o pandoc.html pandoc_source.md
